/*
 * Checks how InterfaceDrawList turns a laid-out scene of canvases, images, texts, fields, labels
 * and confetti into items and one shared vertex array. An item names its object and holds a range
 * of quads, six vertices to a quad, which the helpers below use to find its vertices. The
 * fixture's Collect runs a frame first, because the draw list reads the rectangles which that
 * frame lays out. Collecting again refreshes the list, so the tests look items up anew afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/InterfaceDrawList.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiTestScene.h"

namespace hop {
namespace {

// Adds a draw list to the UI test scene, along with helpers that look up its items by object name
// and read their vertices back. The expected numbers rest on a screen of 1080 x 1920 pixels.
class InterfaceDrawListTest : public UiTestScene {
 protected:
  // Lays the frame out and collects its draw list.
  const std::vector<InterfaceItem>& Collect(bool particles = true) {
    Frame();
    list.Collect(Screen::height(), particles);
    return list.items();
  }
  // Null when the object drew nothing, which several tests check for. The pointer goes into the
  // list's items, so do not keep it across a Collect.
  const InterfaceItem* ItemOf(const std::string& name) {
    for (const InterfaceItem& item : list.items())
      if (item.object && item.object->name == name) return &item;
    return nullptr;
  }
  // The names of the items' objects, in drawing order.
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const InterfaceItem& item : list.items()) out.push_back(item.object->name);
    return out;
  }
  Image& AddImage(SceneObject& parent, const std::string& name, Vector2 min, Vector2 max) {
    return AddRect(parent, name, min, max).object().AddComponent<Image>();
  }
  // The box round an item's quads.
  Rect QuadBox(const InterfaceItem& item) {
    // Starts with the box inside out, so that the first vertex sets all four sides. An item
    // without quads would leave it that way.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t v = item.firstQuad * 6; v < (item.firstQuad + item.quads) * 6; ++v) {
      const InterfaceVertex& p = list.vertices()[v];
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  QuadKind KindOf(const InterfaceItem& item, std::size_t quad = 0) {
    // The kind is stored as a number in the vertex. The first of the quad's six vertices is taken
    // to speak for the whole quad.
    return static_cast<QuadKind>(static_cast<int>(list.vertices()[(item.firstQuad + quad) * 6].kind));
  }

  InterfaceDrawList list;
};

TEST_F(InterfaceDrawListTest, CanvasesBySortOrderEachTreeDepthFirst) {
  SceneObject& front = NewObject("Front", nullptr);
  // Made first but given the highest sort order, so it has to be drawn last; this shows that
  // creation order does not decide between canvases.
  front.AddComponent<Canvas>().sortOrder = 2;
  front.AddComponent<UiRect>();
  AddImage(front, "OnFront", {0, 0}, {1, 1});
  Image& parent = AddImage(*canvasObject, "Parent", {0, 0}, {0.5f, 0.5f});
  AddImage(parent.object(), "Child", {0, 0}, {0.5f, 0.5f});
  // A nested canvas draws on its own, by its sort order, not inside its parent.
  SceneObject& nested = NewObject("Nested", canvasObject);
  nested.AddComponent<Canvas>().sortOrder = 1;
  nested.AddComponent<UiRect>();
  AddImage(nested, "OnNested", {0, 0}, {1, 1});
  AddImage(*canvasObject, "After", {0.5f, 0.5f}, {1, 1});
  AddImage(*canvasObject, "Off", {0, 0}, {1, 1}).object().SetActive(false);
  AddImage(*canvasObject, "Clear", {0, 0}, {1, 1}).color.a = 0;
  Collect();
  // Within the first canvas, "Child" follows its parent and comes before the sibling "After".
  // "Off" is inactive and "Clear" has no opacity, so neither leaves an item.
  EXPECT_EQ(Order(), (std::vector<std::string>{"Parent", "Child", "After", "OnNested", "OnFront"}));
  // Quads follow the items, one each for an image without a sprite.
  std::size_t next = 0;
  for (const InterfaceItem& item : list.items()) {
    // The ranges must follow one another without gaps or overlaps, so an item starts where the one
    // before it ended.
    EXPECT_EQ(item.firstQuad, next);
    EXPECT_EQ(item.quads, 1u);
    next += item.quads;
  }
  EXPECT_EQ(list.quads(), next);
  EXPECT_EQ(list.vertices().size(), next * 6);
}

TEST_F(InterfaceDrawListTest, ImagesArePlainOrSlicedAndFadedByTheirGroups) {
  Image& plain = AddImage(*canvasObject, "Plain", {0.1f, 0.1f}, {0.3f, 0.2f});
  plain.color = {1, 0.5f, 0, 0.8f};
  // The group sits on the canvas object, above all three images. "Plain" therefore ends at 0.8 *
  // 0.5 = 0.4.
  canvasObject->AddComponent<FadingGroup>().alpha = 0.5f;
  Image& button = AddImage(*canvasObject, "Button", {0.1f, 0.5f}, {0.9f, 0.6f});
  button.sprite.name = "UI/ButtonPlay";
  // Only 0.02 * 1080 = 21.6 pixels wide and 0.01 * 1920 = 19.2 high.
  Image& tiny = AddImage(*canvasObject, "Tiny", {0.5f, 0.9f}, {0.52f, 0.91f});
  tiny.sprite.name = "UI/Coin";
  Collect();
  const InterfaceItem& p = *ItemOf("Plain");
  EXPECT_EQ(p.kind, InterfaceItem::Kind::Image);
  EXPECT_FLOAT_EQ(p.alpha, 0.4f) << "its alpha times its group's";
  EXPECT_EQ(KindOf(p), QuadKind::Plain);
  const Rect box = QuadBox(p);
  // A tenth of 1080 pixels from the left; the width is 0.3 - 0.1 = 0.2 of the screen, or 216.
  EXPECT_FLOAT_EQ(box.x, 108);
  EXPECT_FLOAT_EQ(box.width, 216);
  EXPECT_EQ(list.vertices()[p.firstQuad * 6].rgba[3], 102) << "0.4 of 255";
  // Green is 0.5 * 255 = 127.5, rounded up. The group's fading goes into alpha and leaves the
  // colour channels alone.
  EXPECT_EQ(list.vertices()[p.firstQuad * 6].rgba[1], 128);
  // A sliced sprite: nine quads over its rectangle, its corners at their size.
  const InterfaceItem& b = *ItemOf("Button");
  // Three columns by three rows: four corners, four edges and the middle.
  EXPECT_EQ(b.quads, 9u);
  EXPECT_EQ(KindOf(b), QuadKind::Sprite);
  const Rect whole = QuadBox(b);
  EXPECT_NEAR(whole.x, b.rect.x, 1e-3f);
  EXPECT_NEAR(whole.width, b.rect.width, 1e-3f);
  const InterfaceVertex& corner = list.vertices()[b.firstQuad * 6 + 1];  // bottom-left quad's right edge
  EXPECT_NEAR(corner.x - b.rect.x, 48, 1e-3f) << "the left border keeps its 48 pixels";
  // Drawn well under its size, a sprite reads the atlas's smaller levels.
  EXPECT_EQ(KindOf(*ItemOf("Tiny")), QuadKind::SmallSprite);
}

TEST_F(InterfaceDrawListTest, TextsAreGlyphsOutlinedWhenAsked) {
  Text& plain = AddRect(*canvasObject, "Plain", {0, 0.8f}, {1, 0.9f}).object().AddComponent<Text>();
  plain.text = "HOP RACE";
  plain.fontSize = 60;
  Text& outlined = AddRect(*canvasObject, "Outlined", {0, 0.6f}, {1, 0.7f}).object().AddComponent<Text>();
  outlined.text = "GO";
  outlined.outlineWidth = 0.1f;
  // Its text is never set, so it stays empty.
  AddRect(*canvasObject, "Empty", {0, 0}, {1, 0.1f}).object().AddComponent<Text>();
  Collect();
  const InterfaceItem& p = *ItemOf("Plain");
  EXPECT_EQ(p.kind, InterfaceItem::Kind::Text);
  EXPECT_EQ(p.text, "HOP RACE");
  EXPECT_FLOAT_EQ(p.pixels, 60);
  EXPECT_EQ(p.quads, 7u) << "one glyph per letter, none for the space";
  EXPECT_EQ(KindOf(p), QuadKind::Glyph);
  const Rect ink = QuadBox(p);
  // The ink must leave more than a fifth of the box free on both sides, which text aligned to
  // either side would not do.
  EXPECT_GT(ink.x, p.rect.x + p.rect.width * 0.2f) << "centred in its box";
  EXPECT_LT(ink.xMax(), p.rect.xMax() - p.rect.width * 0.2f);
  const InterfaceItem& o = *ItemOf("Outlined");
  EXPECT_EQ(KindOf(o), QuadKind::OutlinedGlyph);
  EXPECT_GT(list.vertices()[o.firstQuad * 6].outlineWidth, 0);
  EXPECT_EQ(ItemOf("Empty"), nullptr) << "an empty text draws nothing";
  // Laid out again only when it changes; moved with its box.
  const InterfaceVertex before = list.vertices()[p.firstQuad * 6];
  plain.GetComponent<UiRect>()->anchoredPosition = {10, 0};
  Collect();
  // The item is looked up again after collecting; the text is unchanged, so its first vertex
  // should have moved by exactly the 10 pixels its box did.
  EXPECT_FLOAT_EQ(list.vertices()[ItemOf("Plain")->firstQuad * 6].x, before.x + 10);
}

TEST_F(InterfaceDrawListTest, AFieldShowsWhatItDrawsItsPlaceholderGreyed) {
  TextField& field = AddRect(*canvasObject, "Field", {0, 0.4f}, {1, 0.5f}).object().AddComponent<TextField>();
  field.placeholder = "Your name";
  Collect();
  const InterfaceItem* shown = ItemOf("Field");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->kind, InterfaceItem::Kind::Field);
  EXPECT_EQ(shown->text, "Your name") << "the placeholder drawn, not the empty text";
  EXPECT_TRUE(shown->greyed);
  EXPECT_FLOAT_EQ(shown->alpha, 0.45f);
  // Nine characters, less the space.
  EXPECT_EQ(shown->quads, 8u);
  // Being edited: what it holds in full ink, the caret drawn or not as it blinks.
  Tap({540, 864});
  // The tap lands in the middle of the field, which spans y = 768 to 960 on the full width of the
  // screen.
  ASSERT_TRUE(field.isFocused());
  TextInput::Type("Ann");
  std::vector<std::size_t> quads;
  // Collects over many frames, since the caret's state changes with time and a single frame would
  // show just one of its two states.
  for (int frame = 0; frame < 90; ++frame) {
    Collect();
    shown = ItemOf("Field");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->greyed);
    EXPECT_FLOAT_EQ(shown->alpha, 1);
    EXPECT_TRUE(shown->text == "Ann" || shown->text == "Ann|") << shown->text;
    // Neither "Ann" nor the caret character is a space, so quads and characters match: 3 without
    // the caret, 4 with it.
    EXPECT_EQ(shown->quads, shown->text.size());
    quads.push_back(shown->quads);
  }
  EXPECT_NE(std::count(quads.begin(), quads.end(), 3u), 0) << "the caret blinks off";
  EXPECT_NE(std::count(quads.begin(), quads.end(), 4u), 0) << "and on";
}

TEST_F(InterfaceDrawListTest, LabelsComeFirstAndConfettiStaysInItsPanel) {
  SceneObject& eye = NewObject("Camera", nullptr);
  // The label stands in the 3D scene, so it needs a main camera to be placed on the screen.
  eye.AddComponent<Camera>().isMain = true;
  SceneObject& racer = NewObject("Racer", nullptr);
  racer.transform().localPosition = {0, 0, 10};
  racer.AddComponent<Label3D>().text = "Ann";
  Image& panel = AddImage(*canvasObject, "Panel", {0.25f, 0.25f}, {0.75f, 0.75f});
  // Equal anchors give a rectangle of no size in the middle of the panel, a single point to emit
  // from.
  UiRect& spot = AddRect(panel.object(), "Confetti", {0.5f, 0.5f}, {0.5f, 0.5f});
  ParticleEffect& confetti = spot.object().AddComponent<ParticleEffect>();
  confetti.shape = ParticleShape::Confetti;
  // With no speed and no steady emission, the burst alone makes pieces and they do not fly off, so
  // exactly 20 can be expected near the spot.
  confetti.startSpeed = 0;
  confetti.emissionRate = 0;
  confetti.burstCount = 20;
  confetti.startSize = confetti.endSize = 10;
  // Restarted after the settings are made, so that the burst comes out with them.
  confetti.Stop();
  confetti.Play();
  Collect();
  ASSERT_EQ(confetti.particleCount(), 20u);
  ASSERT_FALSE(list.items().empty());
  // The label was created after the canvas, yet it must be the first item, so that the interface
  // is drawn over it.
  const InterfaceItem& label = list.items().front();
  EXPECT_EQ(label.kind, InterfaceItem::Kind::Label);
  EXPECT_EQ(label.text, "Ann");
  // A label's letters are one 34th of the screen's height, here 1920 / 34 or about 56.5 pixels.
  EXPECT_NEAR(label.pixels, 1920.0f / 34, 1e-3f);
  EXPECT_EQ(label.quads, 3u);
  const InterfaceItem* pieces = ItemOf("Confetti");
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->kind, InterfaceItem::Kind::Confetti);
  EXPECT_EQ(pieces->quads, 20u);
  EXPECT_EQ(KindOf(*pieces), QuadKind::Confetti);
  const Rect within = QuadBox(*pieces), bounds = ItemOf("Panel")->rect;
  EXPECT_TRUE(within.x >= bounds.x && within.xMax() <= bounds.xMax()) << "the pieces lie over their panel";
  // Without particles, none.
  Collect(false);
  // The effect still exists in the scene; it is Collect's flag that leaves it out.
  EXPECT_EQ(ItemOf("Confetti"), nullptr);
}

}  // namespace
}  // namespace hop
