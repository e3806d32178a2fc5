// The main menu: the profile's coins and level, the editable nickname, the
// three goals with their progress, and the play button that starts the first
// race behind the loading panel.
#pragma once
#include "game/ui/PanelTransitions.h"

namespace hop {

class LinkNotice;
class Text;
class TextField;

class PanelMenu : public PanelTransitions {
 public:
  Handle<Text> textCoins;
  Handle<Text> textLevel;
  Handle<Text> textGoals;  // the three goals, one a line, with their progress
  Handle<TextField> inputName;
  // The menu's level block: shown while the menu is up, hidden when a race starts.
  Handle<SceneObject> levelMenu;
  // What the menu says about a challenge link the game was opened with.
  Handle<LinkNotice> linkNotice;

  // Fills the texts and the name field from the profile, and tells of a
  // challenge link.
  void Setup();
  // Takes the nickname from the name field, whatever it holds, and saves the profile.
  void ChangeName();
  // Starts the first race: shows the loading panel and sets the race up when
  // that show ends. Further taps before the menu is set up again do nothing,
  // so a double tap sets up one race.
  void Play();

 private:
  // Runs when the loading panel's show has ended.
  void StartRace();
  bool playStarted_ = false;
};

}  // namespace hop
