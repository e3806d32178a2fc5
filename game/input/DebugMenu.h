// The drag tuning panel: a slider and a text field for each of the two
// drag-steering gains (speedDrag, maxDragForce). A change applies to the
// parameters asset at once, shows in both controls and is kept in the
// settings store, whose values replace the asset's at every start. Values
// the player never changed are not stored, so a build with other gains
// reaches them.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace hop {

class Slider;
class TextField;

class DebugMenu : public Behaviour {
 public:
  static constexpr const char* kSpeedDragKey = "speedDrag";
  static constexpr const char* kMaxDragForceKey = "maxDragForce";
  // The gains earlier builds stored for every player at first launch: a
  // stored value equal to one of these counts as never set.
  static constexpr float kFormerSpeedDrag = 600;
  static constexpr float kFormerMaxDragForce = 40;

  Handle<Slider> speedDragSlider;
  Handle<TextField> speedDragInputField;
  Handle<Slider> maxDragForceSlider;
  Handle<TextField> maxDragForceInputField;

  // The stored value, or the asset's when none is stored (or the stored one
  // is not a number, which is logged, or equals the former default, which
  // is removed from the store).
  float speedDrag() const;
  // Applies a value: asset, slider, text field and settings store.
  void SetSpeedDrag(float value);
  float maxDragForce() const;
  void SetMaxDragForce(float value);

  // From the text field: a text that is not a number changes nothing.
  void OnSpeedDragChange(const std::string& text);
  // From the slider.
  void OnSpeedDragChange(float value);
  void OnMaxDragForceChange(const std::string& text);
  void OnMaxDragForceChange(float value);

  // The stored values (or the asset's) are applied and shown; nothing is stored.
  void OnStarted() override;

  // A finite decimal number with "." as the decimal mark, spaces around
  // allowed; nothing for any other text.
  static std::optional<float> ParseNumber(const std::string& text);

 private:
  static void Show(float value, float& parameter, Slider& slider, TextField& field);
  static void Apply(float value, float& parameter, Slider& slider, TextField& field, const char* key);
};

}  // namespace hop
