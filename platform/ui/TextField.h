// A one-line text input field. A tap starts editing it; while it is edited
// the typed characters are appended (up to characterLimit characters, 0 for
// no limit), a backspace removes the last character, and a submit, a tap
// elsewhere or the field going inactive ends the editing. Every change of the
// text notifies onValueChanged; the end of an edit notifies onEndEdit. It is
// drawn with a caret while edited and its placeholder greyed while empty.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

namespace hop {

class TextField : public Control {
 public:
  int characterLimit = 0;
  // Shown greyed while the field is empty and not being edited.
  std::string placeholder;
  ListenerList<std::string> onValueChanged;
  ListenerList<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to characterLimit); notifies only when it changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const;

  // What the field shows at game time `time`: its text, with a caret
  // blinking at its end while it is edited; when it is empty and not edited,
  // its placeholder, greyed.
  struct Look {
    std::string text;
    bool greyed = false;
  };
  Look Shown(double time) const;
  void ActivateEditing();
  void DeactivateEditing();
  // The field being edited, if any.
  static Handle<TextField> focused() { return focused_; }

  // Applies typed keys to this field while it is being edited.
  void TakeKeys(const std::vector<TextInput::Key>& keys);

  void OnDisabled() override;

 protected:
  void OnRelease(Vector2 screenPoint, bool over) override;

 private:
  std::string Limited(std::string text) const;
  static inline Handle<TextField> focused_;
  std::string text_;
};

}  // namespace hop
