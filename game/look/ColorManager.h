// The palette switcher: applies a palette by writing its twelve colours as
// global shader properties, so every material that reads them changes at
// once, and picks palettes from a shuffle bag so none repeats before all
// have been shown.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "game/common/RandomBag.h"
#include "game/common/Singleton.h"
#include "game/look/ColorPalette.h"

namespace hop {

class ColorManager : public Singleton<ColorManager> {
 public:
  // The palette applied last; may be authored.
  std::shared_ptr<ColorPalette> currentPalette;
  std::vector<std::shared_ptr<ColorPalette>> palettes;

  // Writes the palette's colours; none is ignored.
  void ChangeColors(const std::shared_ptr<ColorPalette>& palette);
  // The next palette of the bag; before the bag exists, any palette.
  void ChangeRandomPalette();
  // Re-applies the current palette after its values were edited, picking
  // one first when there is none.
  void OnEdited();

  void OnStarted() override;

 private:
  std::optional<RandomBag<std::shared_ptr<ColorPalette>>> palettesBag;
};

}  // namespace hop
