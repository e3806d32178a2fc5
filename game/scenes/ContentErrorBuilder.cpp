/*
 * Builds a self-contained error panel and breaks its message into short lines. The canvas comes
 * first, then the backdrop panel, and the title, card and hint are placed on that panel. WrapText
 * counts characters and measures no glyphs, so the line width constant has to suit the text size
 * and card width chosen here.
 */
#include "game/scenes/ContentErrorBuilder.h"

#include "game/scenes/UiBuilder.h"
#include "game/ui/PanelTransitions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hop {

using namespace UiBuilder;

namespace {
constexpr Color kBackdrop{0.55f, 0.12f, 0.2f, 1};
constexpr Color kCard{1, 1, 1, 0.96f};
constexpr std::size_t kLineWidth = 26;
}  // namespace

std::string WrapText(const std::string& text, std::size_t width) {
  std::string out, line;
  auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    // The next word, with the slash or space that ends it.
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '/') ++end;
    const bool slash = end < text.size() && text[end] == '/';
    std::string word = text.substr(i, end - i + (slash ? 1 : 0));
    i = end + 1;
    while (word.size() > width) {  // a word longer than a line is cut
      if (!line.empty()) flush();
      line = word.substr(0, width);
      word.erase(0, width);
      flush();
    }
    // A slash already parts two words, so a joining space is counted only after other text. At
    // width 5, "ab/cd ef" first gives "ab/cd" (3 + 0 + 2 = 5, which fits); "ef" would make 5 + 1 +
    // 2 = 8 and starts a new line.
    const std::size_t joined = line.size() + (line.empty() || line.back() == '/' ? 0 : 1) + word.size();
    if (!line.empty() && joined > width) flush();
    if (!line.empty() && line.back() != '/') line += ' ';
    line += word;
  }
  if (!line.empty()) flush();
  return out;
}

void BuildContentErrorScreen(Scene& scene, const std::string& problem) {
  SceneObject& root = scene.CreateObject("ContentErrorCanvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = 1000;
  canvas.expand = true;  // as the game's own canvas: the reference area fits a landscape window too
  root.AddComponent<UiRect>();

  SceneObject& o = AddElement(scene, &root, "PanelContentError", kFill);
  AddPicture(o, "", kBackdrop);
  PanelTransitions& panel = MakePanel<PanelTransitions>(o, Transition::None, Transition::None, 0);
  // Marked as showing directly, since nothing here runs a transition to open it.
  panel.isShowing = true;
  AddText(scene, o, "Title", Centred({0.5f, 0.86f}, {960, 130}), "Hop Race cannot start", 84);
  SceneObject& card = AddElement(scene, &o, "Card", {{0.06f, 0.28f}, {0.94f, 0.76f}, {0, 0}, {0, 0}});
  AddPicture(card, "UI/Card", kCard);  // rounded, as the game's other cards
  AddText(scene, card, "Problem", {{0.04f, 0.04f}, {0.96f, 0.96f}, {0, 0}, {0, 0}},
          WrapText(problem, kLineWidth), 56, kInk);
  AddText(scene, o, "Hint", Centred({0.5f, 0.17f}, {960, 200}),
          "Fix the file named above\nand start the game again.", 52);
}

}  // namespace hop
