/*
 * Edits a line of UTF-8 text by whole code points. The static focused_ names the one field being
 * edited, so starting an edit first ends the one in progress elsewhere. Typed keys go through
 * SetText, which applies the limit and notifies on a change.
 */
#include "platform/ui/TextField.h"

#include <cmath>

#include "platform/text/Unicode.h"

namespace hop {

TextField::Look TextField::Shown(double time) const {
  // The caret shows for the first 0.6 of each second; a space takes its place for the rest, so the
  // string keeps its length.
  if (isFocused()) return {text_ + (std::fmod(time, 1.0) < 0.6 ? "|" : " "), false};
  if (text_.empty()) return {placeholder, true};
  return {text_, false};
}

namespace {
// Byte offset of the start of the last code point of a UTF-8 text.
std::size_t LastCharacterStart(const std::string& text) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    // start trails one step behind at. For "aé", three bytes long, it ends at 1, so a backspace
    // removes both bytes of the last character.
    start = at;
    at += Unicode::DecodeAt(text, at).length;
  }
  return start;
}
}  // namespace

std::string TextField::Limited(std::string text) const {
  if (characterLimit <= 0) return text;
  std::size_t at = 0;
  // The limit counts code points, not bytes: a limit of 2 keeps all three bytes of "aé".
  for (int count = 0; at < text.size() && count < characterLimit; ++count)
    at += Unicode::DecodeAt(text, at).length;
  // The min keeps resize from padding the text with zero bytes should the last step reach past its
  // end.
  text.resize(std::min(at, text.size()));
  return text;
}

void TextField::SetTextWithoutNotify(std::string text) { text_ = Limited(std::move(text)); }

void TextField::SetText(std::string text) {
  std::string next = Limited(std::move(text));
  if (next == text_) return;
  text_ = std::move(next);
  NotifySafely(*this, onValueChanged, text_);
}

bool TextField::isFocused() const { return focused_ == this; }

void TextField::ActivateEditing() {
  if (isFocused() || !IsInteractable()) return;
  // Ending the previous edit clears focused_ and closes the keyboard, so it has to come before
  // both are set for this field.
  if (auto previous = focused_) previous->DeactivateEditing();
  focused_ = Handle<TextField>(this);
  TextInput::SetKeyboardOpen(true);
}

void TextField::DeactivateEditing() {
  if (!isFocused()) return;
  // Focus is cleared before onEndEdit runs, so a listener that ends the edit again returns at once
  // instead of notifying twice.
  focused_ = nullptr;
  TextInput::SetKeyboardOpen(false);
  NotifySafely(*this, onEndEdit, text_);
}

void TextField::TakeKeys(const std::vector<TextInput::Key>& keys) {
  for (const auto& key : keys) {
    // A listener may end the editing or deactivate the field.
    if (!isFocused()) return;
    switch (key.kind) {
      case TextInput::KeyKind::Characters:
        SetText(text_ + key.characters);
        break;
      case TextInput::KeyKind::Backspace:
        if (!text_.empty()) SetText(text_.substr(0, LastCharacterStart(text_)));
        break;
      case TextInput::KeyKind::Submit:
        DeactivateEditing();
        break;
    }
  }
}

void TextField::OnDisabled() { DeactivateEditing(); }

void TextField::OnRelease(Vector2, bool over) {
  if (over) ActivateEditing();
}

}  // namespace hop
