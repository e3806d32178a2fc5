// Every picture the game's scenes and data assets name is a readable PNG in
// content, so no image element falls back to a plain rectangle.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/flow/Emojis.h"
#include "game/scenes/GameContent.h"
#include "game/ui/FingerSwipeAnim.h"
#include "platform/core/Engine.h"
#include "platform/maths/Random.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

using SpritesTest = EngineFixture;

TEST_F(SpritesTest, EveryNamedSpriteIsAPictureInContent) {
  Random::Seed(1);
  RegisterGameContent();
  Engine& engine = Engine::Get();
  engine.LoadSceneNow("0-Splash");
  // 180 frames of 1/60 make three seconds of game time, enough to get past the splash so that the
  // menu and race panels exist when their images are collected.
  for (int i = 0; i < 3 * 60; ++i) engine.Frame(1 / 60.0f);

  // A set, so a picture used by many images is looked up once.
  std::set<std::string> names;
  for (const auto& image : engine.FindAll<Image>(true))
    if (!image->sprite.name.empty()) names.insert(image->sprite.name);
  ASSERT_GE(names.size(), 8u) << "the menu and race panels show their pictures";
  // Unlike the image names above, the hand and emoji names go in without a check for empty, so an
  // unset one is looked up too.
  for (const auto& hand : engine.FindAll<FingerSwipeAnim>(true)) {
    names.insert(hand->fingerUp.name);
    names.insert(hand->fingerTouching.name);
  }
  Emojis::Unload();
  const Emojis& emojis = Emojis::Instance();
  names.insert(emojis.dead.name);
  for (const auto& s : emojis.positive) names.insert(s.name);
  for (const auto& s : emojis.negative) names.insert(s.name);

  SpriteAtlas atlas;
  for (const std::string& name : names) {
    const SpriteAtlas::Entry& e = atlas.Find(name);
    EXPECT_TRUE(e.found) << name;
    EXPECT_GE(e.width, 32) << name;
    // A nine-slice border leaves a middle to stretch.
    EXPECT_LT(e.border[0] + e.border[2], static_cast<float>(e.width)) << name;
    // Borders 0 and 2 use up width, 1 and 3 height. The comparison is strict: a picture 32 high
    // with borders of 16 and 16 would fail.
    EXPECT_LT(e.border[1] + e.border[3], static_cast<float>(e.height)) << name;
  }
  EXPECT_TRUE(atlas.Find("UI/ButtonPlay").sliced());
  EXPECT_FALSE(atlas.Find("UI/Coin").sliced());
}

TEST_F(SpritesTest, AMissingSpriteIsNotFoundAndPixelsArePremultiplied) {
  SpriteAtlas atlas;
  EXPECT_FALSE(atlas.Find("UI/NoSuchPicture").found);
  const SpriteAtlas::Entry& e = atlas.Add("Test/HalfRed", 1, 1, {255, 0, 0, 128});
  ASSERT_TRUE(e.found);
  // Four bytes per pixel, in rows as wide as the whole atlas and not the picture.
  const std::size_t at = (static_cast<std::size_t>(e.y) * SpriteAtlas::kWidth + e.x) * 4;
  // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128; unmultiplied it would still read 255.
  EXPECT_EQ(atlas.pixels()[at], 128);
  EXPECT_EQ(atlas.pixels()[at + 3], 128);
}

}  // namespace
}  // namespace hop
