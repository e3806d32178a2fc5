// Reaction pictures (content/Emojis.json): one for a racer that fell and
// shuffle bags of positive and negative ones.
#pragma once
#include <vector>

#include "game/common/RandomBag.h"
#include "platform/core/Resources.h"
#include "platform/ui/Sprite.h"

namespace hop {

class Emojis : public DataAsset<Emojis> {
 public:
  static constexpr const char* kResourceName = "Emojis";

  Sprite dead;
  std::vector<Sprite> positive;
  std::vector<Sprite> negative;

  // The next picture of the matching bag; none repeats until the bag has
  // given all of them.
  static const Sprite& GetRandomPositive();
  static const Sprite& GetRandomNegative();

  void ReadFrom(const JsonFields& fields);
  // Builds both bags once the asset is read.
  void OnLoaded() override;

 private:
  static inline RandomBag<Sprite> positiveBag;
  static inline RandomBag<Sprite> negativeBag;
};

}  // namespace hop
