// The menu's daily race button: "DAILY +N" while the day's race still pays
// its bonus (N coins), "DAILY DONE" once it has been run today or when the
// device's date is earlier than the last daily race's. A tap on an open one
// starts the day's race as the play button starts a race.
#pragma once
#include <string>

#include "platform/core/Object.h"

namespace hop {

class PanelMenu;
class Text;

class DailyButton : public Behaviour {
 public:
  Handle<Text> caption;
  Handle<PanelMenu> menu;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;
  // Shows whether the day's race is open.
  void Refresh();
  // Starts the day's race if it is open; otherwise nothing.
  void Tap();
  static std::string CaptionFor(bool open, std::int32_t bonus);
};

}  // namespace hop
