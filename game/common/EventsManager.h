// The studio's class-wide event bus: named listener lists that any
// component can subscribe to or raise without holding a reference to
// another component. A raise calls a snapshot of the list in subscription
// order; a failing listener stops the raise and reaches the caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/maths/Math.h"

namespace hop {

using ActionEvent = ListenerList<>;
using ActionEventBool = ListenerList<bool>;
using ActionEventBoolInt = ListenerList<bool, std::int32_t>;
using ActionEventBoolBool = ListenerList<bool, bool>;
using ActionEventBoolString = ListenerList<bool, std::string>;
using ActionEventColor = ListenerList<Color>;
using ActionEventString = ListenerList<std::string>;
using ActionEventInt = ListenerList<std::int32_t>;
using ActionEventStringInt = ListenerList<std::string, std::int32_t>;
using ActionEventIntInt = ListenerList<std::int32_t, std::int32_t>;
using ActionEventIntDoubleBool = ListenerList<std::int32_t, double, bool>;
using ActionEventFloat = ListenerList<float>;

// Each list is a static inline member, so the whole program shares one copy, whatever scene is
// loaded. A Cast method passes its arguments straight to the matching list's Notify and keeps no
// last value, so a component that subscribes late hears nothing of earlier raises and has to read
// the current state from its owner.
class EventsManager {
 public:
  // The lists are public so listeners subscribe with Subscribe/Unsubscribe on them:
  // EventsManager::OnUpdate.Subscribe(*this, &DeviceManager::Check).
  static inline ActionEvent OnUpdate;
  // The three frame lists are independent: nothing here orders them, so their order within a frame
  // is the order in which the Cast methods are called.
  static inline ActionEvent OnFixedUpdate;
  static inline ActionEvent OnLateUpdate;
  static inline ActionEvent OnChangeSound;
  static inline ActionEvent OnChangeLanguage;
  static inline ActionEvent OnFacebookNotConnected;
  static inline ActionEvent OnFacebookConnected;
  static inline ActionEvent OnChangeFriends;
  static inline ActionEvent OnChangeImageFB;
  static inline ActionEventStringInt OnChangeFriendStatus;
  static inline ActionEventBool OnMailNotification;
  static inline ActionEventBoolInt OnChangeCharacterSelected;
  static inline ActionEventString OnChangeName;
  static inline ActionEventInt OnChangePoints;
  static inline ActionEventInt OnChangeGems;
  static inline ActionEventInt OnChangeLevel;
  static inline ActionEvent OnChangeSeason;
  static inline ActionEvent OnStartGame;
  // Both values have the same type, so only their position tells them apart: current players
  // first, total second.
  static inline ActionEventIntInt OnChangeAmountPlayers;
  static inline ActionEvent OnConnect;
  static inline ActionEvent OnDisconnect;

  // Because a raise walks a snapshot, a listener added during this call is first called by the
  // next CastUpdate.
  static void CastUpdate() { OnUpdate.Notify(); }
  static void CastFixedUpdate() { OnFixedUpdate.Notify(); }
  static void CastLateUpdate() { OnLateUpdate.Notify(); }
  // No value travels with this event, so the new sound setting must be stored before the raise for
  // listeners to read it.
  static void CastChangeSound() { OnChangeSound.Notify(); }
  static void CastChangeLanguage() { OnChangeLanguage.Notify(); }
  static void CastFacebookNotConnected() { OnFacebookNotConnected.Notify(); }
  static void CastFacebookConnected() { OnFacebookConnected.Notify(); }
  static void CastChangeFriends() { OnChangeFriends.Notify(); }
  static void CastChangeImageFB() { OnChangeImageFB.Notify(); }
  static void CastChangeFriendStatus(const std::string& val, std::int32_t val2) {
    OnChangeFriendStatus.Notify(val, val2);
  }
  static void CastMailNotification(bool enable) { OnMailNotification.Notify(enable); }
  // bool and integer convert to each other silently, so swapped arguments still compile: (4, true)
  // would arrive as isKid = true, idkid = 1.
  static void CastChangeCharacterSelected(bool isKid, std::int32_t idkid) {
    OnChangeCharacterSelected.Notify(isKid, idkid);
  }
  static void CastChangeName(const std::string& name) { OnChangeName.Notify(name); }
  static void CastChangePoints(std::int32_t points) { OnChangePoints.Notify(points); }
  static void CastChangeGems(std::int32_t gems) { OnChangeGems.Notify(gems); }
  static void CastChangeLevel(std::int32_t level) { OnChangeLevel.Notify(level); }
  static void CastChangeSeason() { OnChangeSeason.Notify(); }
  static void CastStartGame() { OnStartGame.Notify(); }
  // With 3 of 8 players present the call is (3, 8), and listeners receive the pair in that order.
  static void CastChangeAmontPlayers(std::int32_t currentPlayers, std::int32_t totalPlayers) {
    OnChangeAmountPlayers.Notify(currentPlayers, totalPlayers);
  }
  static void CastConnect() { OnConnect.Notify(); }
  static void CastDisconnect() { OnDisconnect.Notify(); }

  // Empties the sound and language lists only.
  static void ClearAllEvents() {
    // The other lists, OnUpdate and OnConnect among them, keep their listeners through this call,
    // so those subscribers still have to unsubscribe themselves.
    OnChangeSound.Clear();
    OnChangeLanguage.Clear();
  }
};

}  // namespace hop
