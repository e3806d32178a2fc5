// The phone's keyboard in a page: a hidden text field the backend focuses
// while an interface field is edited (platform/web/js/keyboard.js). What is
// typed into it is queued in the page and fed to TextInput each frame.
#pragma once

namespace hop::WebKeyboard {

// Puts the hidden field on the page (once).
void Install();
// Types what the page queued since the last frame.
void TakeKeys();
// Brings the keyboard up (within a gesture, as phones require) or down.
void Show(bool open);
// After a frame: the keyboard follows the field being edited.
void Follow();

}  // namespace hop::WebKeyboard
