// The studio's general utility library: class-wide helpers shared across its
// games (angles, colours and their text, number and text parsing, text
// cleaning, durations and dates, digests, 2D geometry, ballistics, rigid-body
// resets, textures, the touch check, tweens, the connectivity check, binary
// serialisation) and the inert log and message operations. Every operation
// keeps no state.
//
// The definitions are split by topic:
//   BrivantUtils.cpp          colours and their text, number and text parsing, text cleaning, digests
//   BrivantUtilsTime.cpp      durations and dates
//   BrivantUtilsGeometry.cpp  angles and rotations, 2D geometry, ballistics, terrain, rigid-body resets
//   BrivantUtilsServices.cpp  textures, the connectivity check, the touch check, tweens
#pragma once
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/Md5.h"
#include "platform/maths/Math.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"

namespace hop {

class KinematicBody;
class RenderTexture;

// A text that is not a number, a vector or a valid escape sequence.
struct ParseError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Bytes that do not hold an object of the requested type.
struct SerialisationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BrivantUtils {
 public:
  using Duration = std::chrono::nanoseconds;
  // A calendar date and time of day, without a time zone.
  using DateTime = std::chrono::sys_seconds;
  using Bytes = std::vector<std::uint8_t>;

  static constexpr std::string_view newLine = "\r\n";

  // Settings keys of the connectivity check, and their defaults: a public
  // page that declares this page type within its first 80 characters.
  static constexpr std::string_view kCheckInternetAddressKey = "checkInternetAddress";
  static constexpr std::string_view kCheckInternetMarkerKey = "checkInternetMarker";
  static constexpr std::string_view kDefaultCheckInternetAddress = "https://www.google.com/";
  static constexpr std::string_view kDefaultCheckInternetMarker = "schema.org/WebPage";

  // --- Gameplay helpers ---
  // Each component clamped with MathUtil::Clamp.
  static Vector2 ClampComponents(const Vector2& v, float min, float max);
  // Distance on the horizontal plane, heights ignored.
  static float Distance2D(const Vector3& a, const Vector3& b);
  // A percentage lottery (0-100 scale): one real draw r in [0, 100], wins
  // when r <= percentage.
  static bool Lotery(float percentage);

  // --- Angles and rotations (degrees) ---
  // One step toward (-180, 180]: angle - 360 above 180, otherwise unchanged.
  static float SimplifyAngle(float angle);
  static Vector3 SimplifyEuler(const Vector3& euler);
  // Each simplified component limited to [-limit, +limit], as a rotation.
  static Quaternion ClampRotation(const Vector3& rot, const Vector3& clamp);

  // --- Colours and text ---
  // "RRGGBB" or "RRGGBBAA" in upper-case hexadecimal, no prefix.
  static std::string RGBToHex(const Color& color, bool includeAlpha);
  // Web-style colour text ("#RRGGBB", "#RRGGBBAA", "#RGB", names); text that
  // is no colour gives transparent black (0, 0, 0, 0).
  static Color HexToColor(std::string_view text);
  static Color GetColorWithAlpha(const Color& color, float alpha);
  // The text resource of that name (content/<name>.txt) split at every
  // newLine, empty entries dropped; lines ended by a lone line feed stay
  // joined. A missing resource throws ContentError.
  static std::vector<std::string> GetLinesFromFile(const std::string& resourceName);
  // "(x, y)" or "x, y" with decimal points; throws ParseError otherwise.
  static Vector2 StringToVector2(std::string_view text);
  // A decimal number with "." or "," as the decimal mark; throws ParseError.
  static float StringToFloat(std::string_view text);
  // The shortest text that reads back as the same float ("3.25", "1E+10").
  static std::string FloatToString(float value);
  // With the flag: keeps letters and decimal digits only. Without: also keeps
  // white space, symbols, separators and punctuation, and drops control and
  // format characters, marks, other numbers and unassigned code points.
  static std::string RemoveSpecialCharacters(const std::string& text, bool removeAllSpecialCharacters);
  static std::string RemoveAllSpecialCharacters(const std::string& text);
  // Turns "\uXXXX" into its character, then resolves the other backslash
  // escapes (\n, \t, \\, \xHH, ...). A bad escape throws ParseError.
  static std::string DecodeString(std::string_view text);
  // Letters and digits drawn from the shared random source, mixed case.
  static std::string GenerateRandomWord(int length);

  // --- Durations and dates ---
  // "59s", "1m 0s", "1h 1m", "24h", "1d 1h".
  static std::string FormatTime(Duration duration);
  // Total minutes / 10, rounded up.
  static int CalculateGemCost(Duration duration);
  static int CalculateGemCost(int minutes);
  // "yyyy - MM - dd HH: mm:ss", e.g. "2021 - 03 - 05 14: 07:09".
  static std::string ToStringDate(DateTime date);
  // The digits of year, month and day as one number: 20210305.
  static int DateToInt(DateTime date);
  // Seven-day blocks counted from the day of the year equal to the day of
  // the month of the month's first Monday (not a calendar week number).
  static int GetYearWeek(DateTime date);
  // Whether both dates fall in one calendar week, Monday to Sunday.
  static bool DatesAreInTheSameWeek(DateTime a, DateTime b);

  // --- Digests and identifiers ---
  // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string Md5Sum(std::string_view text);
  static std::string GetMd5Hash(Md5& engine, std::string_view text);
  // The Android device identifier. No target of this game runs on Android,
  // so it answers empty text.
  static std::string GetAndroidAdMobID();

  // --- Geometry ---
  // Where the main camera's line through a screen point (pixels from the
  // bottom-left) crosses the plane z = 0. No main camera throws
  // NullReferenceError.
  static Vector3 GetWorldPos(const Vector2& screenPosition);
  // The point at t degrees on the circle around centre in the x-y plane.
  static Vector3 FindPointInRadius(const Vector3& centre, float radius, float t);
  // Foot of the perpendicular from point on the line through origin and end.
  static Vector2 GetProjectionPointRay(const Vector2& point, const Vector2& origin, const Vector2& end);
  // The same, kept within the segment from origin to end.
  static Vector2 GetProjectionPointSegment(const Vector2& point, const Vector2& origin, const Vector2& end);
  // True when b points counter-clockwise of a.
  static bool IsLeft(const Vector2& a, const Vector2& b);
  static float DistanceLerp(const Vector3& a, const Vector3& b, float step);
  // Where value projects on the line from a (0) to b (1), not limited.
  static float InverseLerp(const Vector3& a, const Vector3& b, const Vector3& value);
  static float FloatDistance(float a, float b);
  // Area of a triangle list (consecutive index triples into vertices).
  static float CalculateSurfaceArea(std::span<const Vector3> vertices, std::span<const int> triangles);
  // Each component to the nearest integer, halves to even.
  static Vector2 RoundVector(const Vector2& v);
  // floor(r * decimals) / decimals: decimals is a scale (100 keeps two places).
  static float RoundFloatDecimals(float r, float decimals);
  static Vector2 RoundVector2(const Vector2& v, float decimals);
  static Vector3 RoundVector3(const Vector3& v, float decimals);

  // --- Ballistics (angles in radians; gravityY < 0 when gravity points down) ---
  // Launch velocity at angle above the horizontal that carries a projectile
  // from source through target; zero when the target is out of reach.
  static Vector3 CalculateVelocityToPosition(const Vector3& source, const Vector3& target, float angle,
                                             float gravityY);
  // Offset from the launch point after time.
  static Vector3 CalculatePositionAtTime(const Vector3& v, float time, float gravityY);
  // Velocity after time of a launch with velocity v (already along the
  // launch angle, which is kept for callers and not applied again).
  static Vector3 CalculateVelocityAtTime(const Vector3& v, float time, float angle, float gravityY);

  // --- Terrain ---
  // The splat weights at a world position. Our engine has no terrain, so
  // this answers an empty array.
  static std::vector<float> GetTextureMix(const Vector3& worldPos);
  // Index of the largest weight at the position (first on ties, 0 if none).
  static int GetMainTexture(const Vector3& worldPos);
  static int GetMainTexture(std::span<const float> weights);

  // --- Rigid bodies ---
  // Stops the body (velocity and angular velocity zero), places it at
  // position with no rotation, and drops its pending moves.
  static void ResetToPos(KinematicBody& body, const Vector3& position);
  // Stops the body and clears its rotation (dropping a pending turn); its
  // position stays.
  static void Reset(KinematicBody& body);

  // --- Textures ---
  // An RGB24 copy of the render texture's pixels (alpha dropped), read with
  // it as the active render texture; the active one is restored afterwards.
  static Texture ToTexture2D(RenderTexture& renderTexture);
  // A quarter turn: counter-clockwise without reverse, clockwise with it.
  static Texture rotateTexture(const Texture& texture, bool reverse);
  static std::vector<Color> rotateTextureGrid(std::span<const Color> pixels, int wid, int hi, bool reverse);

  // --- Network (BLOCKING: for tools and start-up, never the frame loop) ---
  // For a status of 200 to 298: the first 80 characters of the body, padded
  // with U+0000 characters to 80. Anything else, or any failure: empty text.
  static std::string GetHtmlFromUri(const std::string& address);
  // Whether the page at address answers with marker in its first 80 characters.
  static bool CheckInternet(const std::string& address, const std::string& marker);
  // The same with the address and marker from the settings store (keys above).
  static bool CheckInternet();

  // --- Touch ---
  // True while any current touch is moved or stationary.
  static bool CheckTouchHold();

  // --- Tweens ---
  // Stops the tween where it is, skipping its completion; nothing for none.
  static void StopTweener(Tween tween);

  // --- Binary serialisation (CBOR; T must convert to and from JSON) ---
  template <class T>
  static std::optional<Bytes> ToByteArray(const T* object) {
    if (object == nullptr) return std::nullopt;
    return nlohmann::json::to_cbor(nlohmann::json(*object));
  }
  template <class T>
  static std::optional<T> FromByteArray(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    try {
      return nlohmann::json::from_cbor(*bytes).get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw SerialisationError(std::string("bytes do not hold the requested object: ") + e.what());
    }
  }

  // --- Inert operations: they do nothing ---
  static void Log(std::string_view) {}
  static void Log(std::string_view, const Color&) {}
  static void LogError(std::string_view) {}
  static void DrawLine(const Vector3&, const Vector3&, const Color&, float) {}
  static void ShowMessage(std::string_view, std::string_view) {}
  static void ShowNoAdAvailable() {}
};

}  // namespace hop
