/*
 * Connects the helpers to the engine's render textures, web requests, settings, input, tweens and
 * random source. The connectivity check runs in layers: the version without arguments reads
 * address and marker from the settings, the next one searches for the marker, and the fetch
 * beneath turns every standard exception into empty text. Texture rotation likewise wraps a grid
 * function that works on plain pixel arrays.
 */
#include <algorithm>
#include <exception>

#include "game/common/BrivantUtils.h"
#include "game/common/MathUtil.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/render/RenderTexture.h"
#include "platform/storage/Settings.h"
#include "platform/text/Unicode.h"

namespace hop {

// --- Textures ---

Texture BrivantUtils::ToTexture2D(RenderTexture& renderTexture) {
  // Taken before SetActive replaces it, so that the caller's active texture can be put back after
  // the copy.
  const Handle<RenderTexture> previous = RenderTexture::active();
  RenderTexture::SetActive(renderTexture);
  Texture copy(renderTexture.Width(), renderTexture.Height(), TextureFormat::RGB24);
  copy.SetPixels(RenderTexture::active()->pixels().GetPixels());
  RenderTexture::SetActive(previous);
  return copy;
}

Texture BrivantUtils::rotateTexture(const Texture& texture, bool reverse) {
  // A quarter turn swaps the sides: a 4 x 2 texture becomes 2 x 4.
  Texture rotated(texture.Height(), texture.Width(), TextureFormat::RGBA32);
  rotated.SetPixels(rotateTextureGrid(texture.GetPixels(), texture.Width(), texture.Height(), reverse));
  return rotated;
}

std::vector<Color> BrivantUtils::rotateTextureGrid(std::span<const Color> pixels, int wid, int hi,
                                                   bool reverse) {
  // Negative sizes are refused before the casts, which would turn them into huge unsigned values.
  // The exact size match keeps every index in the loops below in range.
  if (wid < 0 || hi < 0 || pixels.size() != static_cast<std::size_t>(wid) * static_cast<std::size_t>(hi))
    throw ArgumentOutOfRangeError(std::to_string(pixels.size()) + " pixels for a " + std::to_string(wid) +
                                  " x " + std::to_string(hi) + " grid");
  std::vector<Color> out(pixels.size());
  const auto w = static_cast<std::size_t>(wid), h = static_cast<std::size_t>(hi);
  // Source column c becomes an output row of h pixels. In a 3 x 2 grid, the pixel at row 0, column
  // 2 goes to index 2 * 2 + 1 = 5, or with reverse to index 0.
  for (std::size_t i = 0; i < h; ++i)
    for (std::size_t c = 0; c < w; ++c)
      out[reverse ? (w - 1 - c) * h + i : c * h + (h - 1 - i)] = pixels[i * w + c];
  return out;
}

// --- Network ---

std::string BrivantUtils::GetHtmlFromUri(const std::string& address) {
  constexpr std::size_t kCharacters = 80;
  try {
    // 80 characters take at most 4 bytes each.
    const Web::GetResponse response = Web::BlockingGet(address, {.maxBodyBytes = kCharacters * 4});
    if (!response.received || response.status < 200 || response.status > 298) return {};
    std::string text;
    std::size_t count = 0;
    // Counts decoded characters while i moves by bytes, so multi-byte characters count once.
    for (std::size_t i = 0; i < response.body.size() && count < kCharacters; ++count) {
      const Unicode::Decoded d = Unicode::DecodeAt(response.body, i);
      Unicode::AppendUtf8(text, d.code);
      i += d.length;
    }
    // Padding makes every successful answer non-empty, even for an empty body, so empty text can
    // only mean failure.
    text.append(kCharacters - count, '\0');
    return text;
  } catch (const std::exception& e) {
    // The check answers empty text for every failure; the log keeps why.
    hop::Log::Warning(std::string("GetHtmlFromUri: ") + e.what());
    return {};
  }
}

bool BrivantUtils::CheckInternet(const std::string& address, const std::string& marker) {
  const std::string html = GetHtmlFromUri(address);
  // The emptyTest comes first because an empty marker is found in any text, which would otherwise
  // turn a failed request into success.
  return !html.empty() && html.find(marker) != std::string::npos;
}

bool BrivantUtils::CheckInternet() {
  return CheckInternet(
      Settings::GetString(std::string(kCheckInternetAddressKey), std::string(kDefaultCheckInternetAddress)),
      Settings::GetString(std::string(kCheckInternetMarkerKey), std::string(kDefaultCheckInternetMarker)));
}

// --- Touch ---

bool BrivantUtils::CheckTouchHold() {
  const std::vector<Touch>& touches = Input::touches();
  // Without touches the answer is false.
  return std::any_of(touches.begin(), touches.end(), [](const Touch& touch) {
    return touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary;
  });
}

// --- Tweens ---

void BrivantUtils::StopTweener(Tween tween) { tween.Kill(); }

Vector2 BrivantUtils::ClampComponents(const Vector2& v, float min, float max) {
  return {MathUtil::Clamp(v.x, min, max), MathUtil::Clamp(v.y, min, max)};
}

float BrivantUtils::Distance2D(const Vector3& a, const Vector3& b) {
  return glm::length(Vector3(a.x, 0, a.z) - Vector3(b.x, 0, b.z));
}

// The comparison includes equality, so 100 wins on every draw and a negative percentage never
// does.
bool BrivantUtils::Lotery(float percentage) { return Random::Range(0.0f, 100.0f) <= percentage; }

}  // namespace hop
