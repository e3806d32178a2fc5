// A text that says one entry of the player's language (Strings), and says
// it anew whenever the language changes (with its values as they are then).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class Text;
class TextField;

class LocalizedText : public Behaviour {
 public:
  std::string key;
  // The values of the entry's {0}, {1}, ... as they are now; none for an
  // entry without.
  std::function<std::vector<std::string>()> values;
  Handle<Text> text;        // its text, or
  Handle<TextField> field;  // the placeholder of a field

  void OnCreated() override;
  void OnDestroyed() override;
  void Refresh();

  // Puts one on the text's object, saying `key` at once.
  static LocalizedText& On(Text& text, const std::string& key);
  static LocalizedText& On(TextField& field, const std::string& key);
};

}  // namespace hop
