// One of the main menu's switches (sound, music, haptics,
// motion, ghost): a button whose
// caption says the switch's name and state ("SOUND\nON", in the player's
// language) and whose colour is bright when on, dim when off. A tap flips
// the switch; the look follows every change of any switch (OnChangeSound)
// and of the language.
#pragma once
#include "game/sound/SoundSettings.h"
#include "platform/core/Object.h"

namespace hop {

class Button;
class Image;
class Text;

class SoundSwitch : public Behaviour {
 public:
  static constexpr Color kOn{0.36f, 0.84f, 0.52f, 1};
  static constexpr Color kOff{0.55f, 0.55f, 0.6f, 0.6f};

  SoundSettings::Switch which = SoundSettings::Switch::Sound;
  Handle<Button> button;
  Handle<Image> picture;
  Handle<Text> caption;

  void OnCreated() override;
  void OnDestroyed() override;
  // Shows the switch's current state.
  void Refresh();
  // The caption for a state.
  static std::string CaptionOf(SoundSettings::Switch which, bool on);

 private:
  void Flip() { SoundSettings::Toggle(which); }
};

}  // namespace hop
