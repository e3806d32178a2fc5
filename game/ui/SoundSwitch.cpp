/*
 * Keeps one settings button in step with its switch. A tap only toggles the setting; Refresh
 * redraws caption and colour when the sound or language event fires.
 */
#include "game/ui/SoundSwitch.h"

#include "game/common/EventsManager.h"
#include "game/common/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

std::string SoundSwitch::CaptionOf(SoundSettings::Switch which, bool on) {
  return SoundSettings::LabelOf(which) + "\n" + Strings::Get(on ? "switch.on" : "switch.off");
}

void SoundSwitch::OnCreated() {
  button->onClick.Subscribe(*this, &SoundSwitch::Flip);
  EventsManager::OnChangeSound.Subscribe(*this, &SoundSwitch::Refresh);
  EventsManager::OnChangeLanguage.Subscribe(*this, &SoundSwitch::Refresh);
  // No event may have fired yet, so the first look is set here.
  Refresh();
}

void SoundSwitch::OnDestroyed() {
  EventsManager::OnChangeSound.Unsubscribe(*this, &SoundSwitch::Refresh);
  EventsManager::OnChangeLanguage.Unsubscribe(*this, &SoundSwitch::Refresh);
  // The button may already be gone when this object is destroyed, hence the test.
  if (button) button->onClick.Unsubscribe(*this, &SoundSwitch::Flip);
}

void SoundSwitch::Refresh() {
  const bool on = SoundSettings::IsOn(which);
  if (caption) caption->text = CaptionOf(which, on);
  if (picture) picture->color = on ? kOn : kOff;
}

}  // namespace hop
