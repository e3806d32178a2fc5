// Listener lists: the ordered callback lists every notification uses.
//
// Subscribing appends; the same listener may be subscribed several times and
// is then called once per subscription. Unsubscribing removes the most
// recently added equal entry, where two listeners are equal when they name
// the same operation on the same receiver. Notifying calls every entry in
// subscription order on a snapshot taken at its start, so changes made by a
// listener apply from the next notification on. A listener whose receiver
// (a scene object or component) has been destroyed fails with a
// null-reference failure instead of touching freed memory.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"

namespace hop {

template <class... Args>
class ListenerList {
 public:
  using Function = std::function<void(Args...)>;
  using Id = unsigned long long;

  // A free callback; equal to no other listener, removed by its id.
  Id Subscribe(Function call) { return Append(nullptr, {}, nullptr, std::move(call)); }

  // An operation on a receiver, e.g. Subscribe(*this, &Panel::OnChange).
  template <class R, class M>
  Id Subscribe(R& receiver, M R::*operation) {
    auto op = std::make_shared<M R::*>(operation);
    return Append(&receiver, op, &SameOperation<R, M>, Bind(receiver, operation));
  }

  template <class R, class M>
  void Unsubscribe(R& receiver, M R::*operation) {
    if (!entries_) return;
    const auto op = operation;
    for (auto it = entries_->rbegin(); it != entries_->rend(); ++it)
      if (it->receiver == &receiver && it->same == &SameOperation<R, M> &&
          it->same(it->operation.get(), &op)) {
        const auto at = std::next(it).base() - entries_->begin();
        Entries& entries = Writable();
        entries.erase(entries.begin() + at);
        return;
      }
  }

  void Unsubscribe(Id id) {
    if (!entries_) return;
    const auto found =
        std::find_if(entries_->begin(), entries_->end(), [id](const Entry& e) { return e.id == id; });
    if (found == entries_->end()) return;
    std::erase_if(Writable(), [id](const Entry& e) { return e.id == id; });
  }

  void Clear() { entries_.reset(); }
  std::size_t size() const { return entries_ ? entries_->size() : 0; }
  bool empty() const { return size() == 0; }

  // Calls every listener; a failure stops the notification and propagates.
  void Notify(Args... args) const {
    const Snapshot calls = entries_;
    if (calls)
      for (const Entry& e : *calls) e.call(args...);
  }

  // Calls every listener through `guard(call)`, e.g. the engine's SafeCall,
  // so that one failing listener does not keep the others from running.
  template <class Guard>
  void NotifyEach(Guard&& guard, Args... args) const {
    const Snapshot calls = entries_;
    if (calls)
      for (const Entry& e : *calls) guard([&] { e.call(args...); });
  }

 private:
  using SameFn = bool (*)(const void*, const void*);
  struct Entry {
    Id id;
    const void* receiver;
    std::shared_ptr<const void> operation;
    SameFn same;
    Function call;
  };

  template <class R, class M>
  static bool SameOperation(const void* a, const void* b) {
    using Operation = M R::*;
    return *static_cast<const Operation*>(a) == *static_cast<const Operation*>(b);
  }

  template <class R, class M>
  static Function Bind(R& receiver, M R::*operation) {
    if constexpr (std::is_base_of_v<Tracked, R>) {
      return [life = receiver.life(), target = &receiver, operation](Args... args) {
        if (!life->alive) throw NullReferenceError(TypeName(typeid(R)) + " listener is destroyed");
        (target->*operation)(args...);
      };
    } else {
      return [target = &receiver, operation](Args... args) { (target->*operation)(args...); };
    }
  }

  Id Append(const void* receiver, std::shared_ptr<const void> op, SameFn same, Function call) {
    Writable().push_back(Entry{nextId_, receiver, std::move(op), same, std::move(call)});
    return nextId_++;
  }

  // The entries a notification in progress walks are never changed: a change
  // while one holds them is made on a copy. So a notification costs no copy
  // of its listeners, only a change during one does.
  using Entries = std::vector<Entry>;
  using Snapshot = std::shared_ptr<const Entries>;
  Entries& Writable() {
    if (!entries_)
      entries_ = std::make_shared<Entries>();
    else if (entries_.use_count() > 1)
      entries_ = std::make_shared<Entries>(*entries_);
    return *entries_;
  }

  std::shared_ptr<Entries> entries_;
  Id nextId_ = 1;
};

}  // namespace hop
