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

class EventsManager {
 public:
  // The lists are public so listeners subscribe with Add/Remove on them:
  // EventsManager::OnUpdate.Add(this, &DeviceManager::Check).
  static inline ActionEvent OnUpdate;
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
  static inline ActionEventIntInt OnChangeAmountPlayers;
  static inline ActionEvent OnConnect;
  static inline ActionEvent OnDisconnect;

  static void CastUpdate() { OnUpdate.Invoke(); }
  static void CastFixedUpdate() { OnFixedUpdate.Invoke(); }
  static void CastLateUpdate() { OnLateUpdate.Invoke(); }
  static void CastChangeSound() { OnChangeSound.Invoke(); }
  static void CastChangeLanguage() { OnChangeLanguage.Invoke(); }
  static void CastFacebookNotConnected() { OnFacebookNotConnected.Invoke(); }
  static void CastFacebookConnected() { OnFacebookConnected.Invoke(); }
  static void CastChangeFriends() { OnChangeFriends.Invoke(); }
  static void CastChangeImageFB() { OnChangeImageFB.Invoke(); }
  static void CastChangeFriendStatus(const std::string& val, std::int32_t val2) {
    OnChangeFriendStatus.Invoke(val, val2);
  }
  static void CastMailNotification(bool enable) { OnMailNotification.Invoke(enable); }
  static void CastChangeCharacterSelected(bool isKid, std::int32_t idkid) {
    OnChangeCharacterSelected.Invoke(isKid, idkid);
  }
  static void CastChangeName(const std::string& name) { OnChangeName.Invoke(name); }
  static void CastChangePoints(std::int32_t points) { OnChangePoints.Invoke(points); }
  static void CastChangeGems(std::int32_t gems) { OnChangeGems.Invoke(gems); }
  static void CastChangeLevel(std::int32_t level) { OnChangeLevel.Invoke(level); }
  static void CastChangeSeason() { OnChangeSeason.Invoke(); }
  static void CastStartGame() { OnStartGame.Invoke(); }
  static void CastChangeAmontPlayers(std::int32_t currentPlayers, std::int32_t totalPlayers) {
    OnChangeAmountPlayers.Invoke(currentPlayers, totalPlayers);
  }
  static void CastConnect() { OnConnect.Invoke(); }
  static void CastDisconnect() { OnDisconnect.Invoke(); }

  // Empties the sound and language lists only.
  static void ClearAllEvents() {
    OnChangeSound.Clear();
    OnChangeLanguage.Clear();
  }
};

}  // namespace hop
