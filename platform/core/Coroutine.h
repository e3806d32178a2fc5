// One spelling of the coroutine support for g++ (std) and emscripten's
// libc++ (std::experimental).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace hop::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hop::coro
#else
#include <experimental/coroutine>
namespace hop::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hop::coro
#endif
