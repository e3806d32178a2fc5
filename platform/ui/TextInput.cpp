/*
 * Collects key events in one program-wide queue until the engine takes them, and holds the flag
 * that says whether a keyboard is wanted.
 */
#include "platform/ui/TextInput.h"

#include "platform/text/Unicode.h"

namespace hop::TextInput {
namespace {
std::vector<Key> gKeys;
bool gKeyboardOpen = false;
}  // namespace

void Type(std::string_view utf8) {
  if (!utf8.empty()) gKeys.push_back({KeyKind::Characters, Unicode::FromOutside(utf8, "Typed text")});
}
void Backspace() { gKeys.push_back({KeyKind::Backspace, {}}); }
void Submit() { gKeys.push_back({KeyKind::Submit, {}}); }

bool keyboardOpen() { return gKeyboardOpen; }

std::vector<Key> TakeKeys() {
  std::vector<Key> keys;
  // The swap leaves the queue empty, so each key is handed over once, in the order typed.
  keys.swap(gKeys);
  return keys;
}
void SetKeyboardOpen(bool open) { gKeyboardOpen = open; }
void Reset() {
  gKeys.clear();
  gKeyboardOpen = false;
}

}  // namespace hop::TextInput
