#include "platform/web/WebKeyboard.h"

#include "platform/ui/TextInput.h"

// The page's side of these, in JavaScript: platform/web/js/keyboard.js.
extern "C" void hop_keyboard_install();
// The next queued key: its kind (0 when none, 1 characters, 2 backspace,
// 3 submit), its text copied to buffer.
extern "C" int hop_keyboard_take(char* buffer, int size);
extern "C" void hop_keyboard_show(int open);
extern "C" int hop_keyboard_focused();

namespace hop::WebKeyboard {
namespace {

bool gShown = false;

}  // namespace

void Install() { hop_keyboard_install(); }

void TakeKeys() {
  char buffer[256];
  while (const int kind = hop_keyboard_take(buffer, sizeof buffer)) {
    if (kind == 1)
      TextInput::Type(buffer);
    else if (kind == 2)
      TextInput::Backspace();
    else
      TextInput::Submit();
  }
}

void Show(bool open) { hop_keyboard_show(open ? 1 : 0); }

void Follow() {
  const bool open = TextInput::keyboardOpen();
  if (open != gShown || (open && !hop_keyboard_focused())) {
    hop_keyboard_show(open ? 1 : 0);
    gShown = open;
  }
}

}  // namespace hop::WebKeyboard
