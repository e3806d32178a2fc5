/*
 * Looks up one entry by its key and writes it to a text, a field's placeholder or both, whichever
 * handles are set. It listens from creation to destruction, so a disabled one still follows the
 * language.
 */
#include "game/ui/LocalizedText.h"

#include "game/common/EventsManager.h"
#include "game/common/Strings.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace hop {

void LocalizedText::OnCreated() { EventsManager::OnChangeLanguage.Subscribe(*this, &LocalizedText::Refresh); }

void LocalizedText::OnDestroyed() {
  EventsManager::OnChangeLanguage.Unsubscribe(*this, &LocalizedText::Refresh);
}

void LocalizedText::Refresh() {
  // An empty function must not be called, so it stands for an empty list.
  const std::string words = Strings::Get(key, values ? values() : std::vector<std::string>{});
  if (text) text->text = words;
  if (field) field->placeholder = words;
}

LocalizedText& LocalizedText::On(Text& text, const std::string& key) {
  LocalizedText& words = text.object().AddComponent<LocalizedText>();
  words.key = key;
  words.text = &text;
  // The key and target are set only after AddComponent, so the first words need this call; values
  // assigned later need another.
  words.Refresh();
  return words;
}

LocalizedText& LocalizedText::On(TextField& field, const std::string& key) {
  LocalizedText& words = field.object().AddComponent<LocalizedText>();
  words.key = key;
  words.field = &field;
  words.Refresh();
  return words;
}

}  // namespace hop
