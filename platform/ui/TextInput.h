// The platform's text-input queue: what the player typed since the last
// frame. The desktop feeds it from the keyboard, the browser from the
// on-screen keyboard, the headless bot and the tests by code. The input
// router hands it to the text field being edited once per frame; with no
// field being edited the typed keys are dropped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hop::TextInput {

enum class KeyKind { Characters, Backspace, Submit };

struct Key {
  KeyKind kind = KeyKind::Characters;
  std::string characters;  // UTF-8, for KeyKind::Characters
};

// Platform side.
void Type(std::string_view utf8);
void Backspace();
void Submit();

// Whether a field is being edited, so the platform shows its keyboard.
bool keyboardOpen();

// Engine side.
std::vector<Key> TakeKeys();
void SetKeyboardOpen(bool open);
void Reset();

}  // namespace hop::TextInput
