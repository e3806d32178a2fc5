#include "game/input/DebugMenu.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "game/common/BrivantUtils.h"
#include "game/flow/GameParameters.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace hop {

namespace {

float Stored(const char* key, float assetValue, float formerDefault) {
  if (auto stored = Settings::FindFloat(key)) {
    // Earlier builds stored the shipped value for every player at first
    // launch; such a value is no choice of the player's, so it is dropped
    // and this build's value reaches them.
    if (*stored != formerDefault) return *stored;
    Settings::DeleteKey(key);
    return assetValue;
  }
  if (Settings::HasKey(key)) {
    Log::Warning(std::string("Setting '") + key + "' is not a number; the parameters asset's value is used");
    Settings::DeleteKey(key);
  }
  return assetValue;
}

}  // namespace

std::optional<float> DebugMenu::ParseNumber(const std::string& text) {
  std::istringstream in(text);
  // The classic locale keeps "." as the decimal mark even where the global locale uses a comma.
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  if (in.fail()) return std::nullopt;
  in >> std::ws;
  // With trailing spaces skipped, "1.5 " has reached the end and passes, while "1.5x" stops at the
  // x and is refused.
  if (!in.eof() || !std::isfinite(value)) return std::nullopt;
  return value;
}

void DebugMenu::Show(float value, float& parameter, Slider& slider, TextField& field) {
  parameter = value;
  // The slider may clamp the value to its range; its echo would then write
  // the clamped value to the asset while the field and the store keep the
  // given one.
  slider.SetValueWithoutNotify(value);
  field.SetText(BrivantUtils::FloatToString(value));
}

void DebugMenu::Apply(float value, float& parameter, Slider& slider, TextField& field, const char* key) {
  Show(value, parameter, slider, field);
  Settings::SetFloat(key, value);
}

float DebugMenu::speedDrag() const {
  return Stored(kSpeedDragKey, GameParameters::Instance().speedDrag, kFormerSpeedDrag);
}

void DebugMenu::SetSpeedDrag(float value) {
  Apply(value, GameParameters::Instance().speedDrag, *speedDragSlider, *speedDragInputField, kSpeedDragKey);
}

float DebugMenu::maxDragForce() const {
  return Stored(kMaxDragForceKey, GameParameters::Instance().maxDragForce, kFormerMaxDragForce);
}

void DebugMenu::SetMaxDragForce(float value) {
  Apply(value, GameParameters::Instance().maxDragForce, *maxDragForceSlider, *maxDragForceInputField,
        kMaxDragForceKey);
}

void DebugMenu::OnSpeedDragChange(const std::string& text) {
  if (auto value = ParseNumber(text)) SetSpeedDrag(*value);
}

void DebugMenu::OnSpeedDragChange(float value) { SetSpeedDrag(value); }

void DebugMenu::OnMaxDragForceChange(const std::string& text) {
  if (auto value = ParseNumber(text)) SetMaxDragForce(*value);
}

void DebugMenu::OnMaxDragForceChange(float value) { SetMaxDragForce(value); }

void DebugMenu::OnStarted() {
  // Shown and applied, but stored only once the player changes them.
  Show(speedDrag(), GameParameters::Instance().speedDrag, *speedDragSlider, *speedDragInputField);
  Show(maxDragForce(), GameParameters::Instance().maxDragForce, *maxDragForceSlider, *maxDragForceInputField);
}

}  // namespace hop
