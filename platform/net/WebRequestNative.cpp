// Native (desktop and headless) backend of the blocking web GET, on libcurl.
// The browser build uses platform/web/WebRequestWeb.cpp instead.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/net/WebRequest.h"

namespace hop::Web {
namespace {

struct BodySink {
  std::string* body;
  std::size_t limit;
  bool full = false;
};

// Called by curl for each chunk of the body. With a limit of 10 and 8 bytes held, a chunk of 5 has
// room for 2: those are kept, `full` is set and returning 0 ends the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto* sink = static_cast<BodySink*>(context);
  const std::size_t bytes = size * count;
  // Cannot wrap below zero, because no append goes past the limit.
  const std::size_t room = sink->limit - sink->body->size();
  sink->body->append(data, std::min(bytes, room));
  if (bytes < room) return bytes;
  // Enough of the body: stop the transfer (curl reports a write error).
  sink->full = true;
  // An exact fit is accepted in full; a later chunk then finds no room and stops the transfer.
  return bytes == room ? bytes : 0;
}

}  // namespace

GetResponse detail::PlatformGet(const std::string& address, const GetOptions& options) {
  GetResponse response;
  static std::once_flag globalInit;
  // Global set-up has to come before the first handle and must not run twice at once when threads
  // make their first requests together.
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    response.error = "could not start a web request";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  BodySink sink{&response.body, options.maxBodyBytes};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 16L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, options.timeoutSeconds);
  // Keeps curl's timeouts from using signals, which are process-wide and unsuited to threaded
  // programs.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  const CURLcode result = curl_easy_perform(handle);
  // A write error with `full` set is WriteBody's own stop, so the shortened body counts as a
  // success.
  if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && sink.full)) {
    response.error = errorText[0] ? errorText : curl_easy_strerror(result);
    response.body.clear();
    return response;
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // An HTTP error status such as 404 still counts as received; callers must look at `status`.
  response.received = true;
  response.status = static_cast<int>(status);
  return response;
}

}  // namespace hop::Web
#endif
