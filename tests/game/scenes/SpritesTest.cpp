// Every picture the game's scenes and data assets name is a readable PNG in
// content, so no image element falls back to a plain rectangle; the atlas
// keeps sprites apart at every level of its smaller copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The atlas's smaller levels (each texel the average of four of the level
// above) never mix two sprites, nor does the filter, reading a texel's
// neighbours, reach another sprite from anywhere in a cell: a sprite drawn
// small never shows a rim of the one beside it.
TEST_F(SpritesTest, NoLevelOfTheAtlasMixesTwoSprites) {
  SpriteAtlas atlas;
  // Sizes of no power of two, enough of them for several shelves.
  std::vector<SpriteAtlas::Entry> cells;
  for (int i = 0; i < 40; ++i) {
    const int width = 13 + i * 37 % 90, height = 9 + i * 53 % 70;
    cells.push_back(atlas.Add("Test/" + std::to_string(i), width, height,
                              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)));
    ASSERT_TRUE(cells.back().found) << i;
  }
  // Which sprite each pixel of the atlas shows (-1: none).
  const int width = SpriteAtlas::kWidth, height = atlas.height();
  std::vector<int> owner(static_cast<std::size_t>(width) * height, -1);
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (int y = cells[i].y; y < cells[i].y + cells[i].height; ++y)
      for (int x = cells[i].x; x < cells[i].x + cells[i].width; ++x)
        owner[static_cast<std::size_t>(y) * width + x] = static_cast<int>(i);
  for (int level = 0; level < SpriteAtlas::kMipLevels; ++level) {
    const int size = 1 << level;  // atlas pixels per texel, each way
    // The texels the filter reads from anywhere inside [from, to) pixels.
    auto reach = [&](int from, int to, int limit) {
      return std::pair{
          std::max(0, static_cast<int>(std::floor(static_cast<float>(from) / size - 0.5f))),
          std::min(limit, static_cast<int>(std::floor(static_cast<float>(to) / size - 0.5f)) + 2)};
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const SpriteAtlas::Entry& c = cells[i];
      const auto [tx0, tx1] = reach(c.x, c.x + c.width, width / size);
      const auto [ty0, ty1] = reach(c.y, c.y + c.height, height / size);
      int others = 0;
      for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx)
          for (int y = ty * size; y < (ty + 1) * size; ++y)
            for (int x = tx * size; x < (tx + 1) * size; ++x) {
              const int o = owner[static_cast<std::size_t>(y) * width + x];
              others += o >= 0 && o != static_cast<int>(i);
            }
      EXPECT_EQ(others, 0) << "sprite " << i << " at " << c.x << "," << c.y << " (" << c.width << " x "
                           << c.height << ") reaches another at level " << level;
    }
  }
}

}  // namespace
}  // namespace hop
