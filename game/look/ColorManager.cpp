/*
 * Picks a palette, from the shuffle bag once OnStarted has built it and at random before that, and
 * writes its colours to the shaders. Start, random change and edit all end in ChangeColors, which
 * also records the current palette.
 */
#include "game/look/ColorManager.h"

#include "game/common/CollectionExtensions.h"
#include "platform/render/Shader.h"

namespace hop {

void ColorManager::OnStarted() {
  palettesBag.emplace(palettes);
  ChangeColors(palettesBag->NextElement());
}

void ColorManager::ChangeRandomPalette() {
  if (palettesBag)
    ChangeColors(palettesBag->NextElement());
  else
    ChangeColors(CollectionExtensions::PickRandom(palettes).value_or(nullptr));
}

void ColorManager::OnEdited() {
  if (!currentPalette) currentPalette = CollectionExtensions::PickRandom(palettes).value_or(nullptr);
  ChangeColors(currentPalette);
}

void ColorManager::ChangeColors(const std::shared_ptr<ColorPalette>& palette) {
  // Null arrives when a random pick yields nothing; the colours already shown then stay.
  if (!palette) return;
  currentPalette = palette;
  for (const ColorPalette::Role& role : ColorPalette::kRoles)
    Shader::SetGlobalColor(role.property, (*palette).*role.color);
}

}  // namespace hop
