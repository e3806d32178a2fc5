#include "game/common/BrivantUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "game/common/MathUtil.h"
#include "platform/core/Errors.h"
#include "platform/core/HtmlColor.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/Unicode.h"
#include "platform/net/WebRequest.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace hop {
namespace {

// Lower bound tested first, as the studio's Clamp does.
float ClampLowFirst(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number with "." as the decimal mark, surrounding white space
// allowed; anything else (including out-of-range values) throws ParseError.
float ParseInvariantFloat(std::string_view text) {
  std::string_view number = Trim(text);
  std::istringstream in{std::string(number)};
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  if (number.empty() || in.fail() || in.peek() != std::char_traits<char>::eof())
    throw ParseError("'" + std::string(text) + "' is not a decimal number");
  return value;
}

std::string TwoDigits(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", value);
  return text;
}

std::string ToHex(std::span<const std::uint8_t> bytes, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 0xF];
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads `count` hexadecimal digits at text[at]; throws ParseError when any is not one.
unsigned ReadHex(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size())
    throw ParseError("escape in '" + std::string(text) + "' needs " + std::to_string(count) + " hex digits");
  unsigned value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int digit = HexDigit(text[at + i]);
    if (digit < 0)
      throw ParseError("'" + std::string(text.substr(at, count)) + "' in '" + std::string(text) +
                       "' is not a hexadecimal number");
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// Appends UTF-16 code units, pairing surrogates into one character. A lone
// surrogate is not a character and throws ParseError.
class Utf16Writer {
 public:
  explicit Utf16Writer(std::string& out) : out_(out) {}
  void Put(unsigned unit) {
    if (high_ != 0) {
      if (unit < 0xDC00 || unit > 0xDFFF) throw ParseError("unpaired surrogate \\u" + Hex(high_));
      Unicode::AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      throw ParseError("unpaired surrogate \\u" + Hex(unit));
    } else {
      Unicode::AppendUtf8(out_, unit);
    }
  }
  // Ordinary text between escapes.
  void Append(std::string_view text) {
    if (text.empty()) return;
    Finish();
    out_ += text;
  }
  void Finish() {
    if (high_ != 0) throw ParseError("unpaired surrogate \\u" + Hex(high_));
  }

 private:
  static std::string Hex(unsigned unit) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unit);
    return text;
  }
  std::string& out_;
  unsigned high_ = 0;
};

// Step 1 of DecodeString: a backslash, u or U, then four letters or digits.
std::string ReplaceUnicodeEscapes(std::string_view text) {
  std::string out;
  Utf16Writer writer(out);
  std::size_t copied = 0;
  for (std::size_t i = 0; i + 6 <= text.size(); ++i) {
    if (text[i] != '\\' || (text[i + 1] != 'u' && text[i + 1] != 'U')) continue;
    if (!std::all_of(text.begin() + static_cast<long>(i) + 2, text.begin() + static_cast<long>(i) + 6,
                     IsAsciiAlnum))
      continue;
    writer.Append(text.substr(copied, i - copied));
    writer.Put(ReadHex(text, i + 2, 4));
    i += 5;
    copied = i + 1;
  }
  writer.Append(text.substr(copied));
  writer.Finish();
  return out;
}

bool IsWordCharacter(char c) { return IsAsciiAlnum(c) || c == '_'; }

// Step 2 of DecodeString: backslash escapes as regular-expression text uses them.
std::string Unescape(std::string_view text) {
  std::string out;
  Utf16Writer writer(out);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = text.find('\\', i);
    if (next == std::string_view::npos) next = text.size();
    writer.Append(text.substr(i, next - i));
    if (next == text.size()) break;
    if (next + 1 >= text.size()) throw ParseError("'" + std::string(text) + "' ends with a lone backslash");
    const char c = text[next + 1];
    i = next + 2;
    switch (c) {
      case 'a':
        writer.Put(0x07);
        break;
      case 'b':
        writer.Put(0x08);
        break;
      case 'e':
        writer.Put(0x1B);
        break;
      case 'f':
        writer.Put(0x0C);
        break;
      case 'n':
        writer.Put(0x0A);
        break;
      case 'r':
        writer.Put(0x0D);
        break;
      case 't':
        writer.Put(0x09);
        break;
      case 'v':
        writer.Put(0x0B);
        break;
      case 'x':
        writer.Put(ReadHex(text, i, 2)), i += 2;
        break;
      case 'u':
        writer.Put(ReadHex(text, i, 4)), i += 4;
        break;
      case 'c': {
        // \cX: the control character of letter X.
        if (i >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i])))
          throw ParseError("'\\c' in '" + std::string(text) + "' needs a letter");
        writer.Put(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(text[i])) - '@'));
        ++i;
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          // Up to three octal digits, kept to one byte.
          unsigned value = static_cast<unsigned>(c - '0');
          for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k, ++i)
            value = value * 8 + static_cast<unsigned>(text[i] - '0');
          writer.Put(value & 0xFF);
        } else if (IsWordCharacter(c)) {
          throw ParseError("unrecognised escape '\\" + std::string(1, c) + "' in '" + std::string(text) +
                           "'");
        } else {
          // Any other escaped character stands for itself (\\, \., \", a UTF-8 lead byte...).
          writer.Append(text.substr(next + 1, 1));
        }
    }
  }
  writer.Finish();
  return out;
}

// Digits and decimal exponent of the shortest "%e" form that reads back as value.
struct ShortestDigits {
  std::string digits;  // no leading zeros, no dot
  int exponent;        // value = 0.d1d2... * 10^(exponent)
};

ShortestDigits Shortest(float value) {
  char text[32];
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // text is "d.ddde[+-]XX" (no sign: the value is positive here).
  std::string mantissa(text, std::strchr(text, 'e'));
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  return {mantissa, std::atoi(std::strchr(text, 'e') + 1) + 1};
}

}  // namespace

// --- Angles and rotations ---

float BrivantUtils::SimplifyAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

Vector3 BrivantUtils::SimplifyEuler(const Vector3& euler) {
  return {SimplifyAngle(euler.x), SimplifyAngle(euler.y), SimplifyAngle(euler.z)};
}

Quaternion BrivantUtils::ClampRotation(const Vector3& rot, const Vector3& clamp) {
  const Vector3 simple = SimplifyEuler(rot);
  return Quat::Euler({ClampLowFirst(simple.x, -clamp.x, clamp.x), ClampLowFirst(simple.y, -clamp.y, clamp.y),
                      ClampLowFirst(simple.z, -clamp.z, clamp.z)});
}

// --- Colours and text ---

std::string BrivantUtils::RGBToHex(const Color& color, bool includeAlpha) {
  auto byte = [](float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
  };
  std::vector<std::uint8_t> bytes{byte(color.r), byte(color.g), byte(color.b)};
  if (includeAlpha) bytes.push_back(byte(color.a));
  return ToHex(bytes, true);
}

Color BrivantUtils::HexToColor(std::string_view text) {
  return ParseHtmlColor(text).value_or(Color{0, 0, 0, 0});
}

Color BrivantUtils::GetColorWithAlpha(const Color& color, float alpha) {
  return {color.r, color.g, color.b, alpha};
}

std::vector<std::string> BrivantUtils::GetLinesFromFile(const std::string& resourceName) {
  const std::string text = Resources::LoadTextFile(resourceName, "txt");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(newLine, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + newLine.size();
  }
  return lines;
}

Vector2 BrivantUtils::StringToVector2(std::string_view text) {
  std::string_view inner = text;
  if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')')
    inner = inner.substr(1, inner.size() - 2);
  const std::size_t comma = inner.find(',');
  if (comma == std::string_view::npos)
    throw ParseError("'" + std::string(text) + "' is not a 2D vector: it needs two numbers separated by ','");
  std::string_view second = inner.substr(comma + 1);
  second = second.substr(0, second.find(','));
  return {ParseInvariantFloat(inner.substr(0, comma)), ParseInvariantFloat(second)};
}

float BrivantUtils::StringToFloat(std::string_view text) {
  std::string pointed(text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  return ParseInvariantFloat(pointed);
}

std::string BrivantUtils::FloatToString(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  std::string text = value < 0 ? "-" : "";
  const ShortestDigits shortest = Shortest(std::fabs(value));
  const std::string& d = shortest.digits;
  const int scale = shortest.exponent;  // digits before the decimal point
  if (scale > 9 || scale < -3) {
    // Scientific form: d.dddE+XX with at least two exponent digits.
    text += d.substr(0, 1);
    if (d.size() > 1) text += "." + d.substr(1);
    const int exponent = scale - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
  }
  if (scale <= 0) return text + "0." + std::string(static_cast<std::size_t>(-scale), '0') + d;
  if (static_cast<std::size_t>(scale) >= d.size())
    return text + d + std::string(static_cast<std::size_t>(scale) - d.size(), '0');
  return text + d.substr(0, static_cast<std::size_t>(scale)) + "." +
         d.substr(static_cast<std::size_t>(scale));
}

std::string BrivantUtils::RemoveSpecialCharacters(const std::string& text, bool removeAllSpecialCharacters) {
  auto keep = [&](char32_t c) {
    if (Unicode::IsLetter(c) || Unicode::IsDecimalDigit(c)) return true;
    if (removeAllSpecialCharacters) return false;
    return Unicode::IsWhiteSpace(c) || Unicode::IsSymbol(c) || Unicode::IsSeparator(c) ||
           Unicode::IsPunctuation(c);
  };
  std::string kept;
  bool removed = false;
  for (std::size_t i = 0; i < text.size();) {
    const Unicode::Decoded d = Unicode::DecodeAt(text, i);
    // Bytes that are no UTF-8 character are removed like unassigned code points.
    if (d.valid && keep(d.code))
      kept.append(text, i, d.length);
    else
      removed = true;
    i += d.length;
  }
  return removed ? kept : text;
}

std::string BrivantUtils::RemoveAllSpecialCharacters(const std::string& text) {
  return RemoveSpecialCharacters(text, true);
}

std::string BrivantUtils::DecodeString(std::string_view text) {
  return Unescape(ReplaceUnicodeEscapes(text));
}

std::string BrivantUtils::GenerateRandomWord(int length) {
  constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string word;
  for (int i = 0; i < length; ++i) {
    const int index = Random::Range(0, static_cast<int>(kCharacters.size()));
    const bool lower = Random::Range(0, 2) == 1;
    const auto c = static_cast<unsigned char>(kCharacters[static_cast<std::size_t>(index)]);
    word += static_cast<char>(lower ? std::tolower(c) : std::toupper(c));
  }
  return word;
}

// --- Durations and dates ---

std::string BrivantUtils::FormatTime(Duration duration) {
  using namespace std::chrono;
  const auto seconds = duration_cast<std::chrono::seconds>(duration).count() % 60;
  const auto minutes = duration_cast<std::chrono::minutes>(duration).count() % 60;
  const auto hours = duration_cast<std::chrono::hours>(duration).count() % 24;
  const auto days = duration_cast<std::chrono::hours>(duration).count() / 24;
  const double totalHours = std::chrono::duration<double, std::ratio<3600>>(duration).count();
  const double totalMinutes = std::chrono::duration<double, std::ratio<60>>(duration).count();
  const double totalSeconds = std::chrono::duration<double>(duration).count();
  auto n = [](auto value) { return std::to_string(value); };
  if (totalSeconds < 60) return n(seconds) + "s";
  if (totalMinutes < 60) return n(minutes) + "m " + n(seconds) + "s";
  if (totalHours < 24) return n(hours) + "h " + n(minutes) + "m";
  if (totalHours <= 25) return n(static_cast<long long>(std::floor(totalHours))) + "h";
  return n(days) + "d " + n(hours) + "h";
}

int BrivantUtils::CalculateGemCost(Duration duration) {
  const auto totalMinutes =
      static_cast<float>(std::chrono::duration<double, std::ratio<60>>(duration).count());
  return static_cast<int>(std::ceil(totalMinutes / 10.0f));
}

int BrivantUtils::CalculateGemCost(int minutes) {
  return static_cast<int>(std::ceil(static_cast<float>(minutes) / 10.0f));
}

std::string BrivantUtils::ToStringDate(DateTime date) {
  using namespace std::chrono;
  const sys_days dateDay = floor<days>(date);
  const year_month_day ymd(dateDay);
  const auto secondsOfDay = (date - dateDay).count();
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(ymd.year()));
  return std::string(year) + " - " + TwoDigits(static_cast<unsigned>(ymd.month())) + " - " +
         TwoDigits(static_cast<unsigned>(ymd.day())) + " " +
         TwoDigits(static_cast<unsigned>(secondsOfDay / 3600)) + ": " +
         TwoDigits(static_cast<unsigned>(secondsOfDay / 60 % 60)) + ":" +
         TwoDigits(static_cast<unsigned>(secondsOfDay % 60));
}

int BrivantUtils::DateToInt(DateTime date) {
  const std::chrono::year_month_day ymd(std::chrono::floor<std::chrono::days>(date));
  return std::stoi(std::to_string(static_cast<int>(ymd.year())) +
                   TwoDigits(static_cast<unsigned>(ymd.month())) +
                   TwoDigits(static_cast<unsigned>(ymd.day())));
}

int BrivantUtils::GetYearWeek(DateTime date) {
  using namespace std::chrono;
  const sys_days dateDay = floor<days>(date);
  const year_month_day ymd(dateDay);
  const int dayOfYear = static_cast<int>((dateDay - sys_days(ymd.year() / January / 1)).count()) + 1;
  // Days 1 to 7 of the month always hold one Monday.
  unsigned firstMonday = 1;
  while (weekday(sys_days(ymd.year() / ymd.month() / std::chrono::day(firstMonday))) != Monday) ++firstMonday;
  const int week = (dayOfYear - static_cast<int>(firstMonday)) / 7;
  Log("WEEK: " + std::to_string(week) +
      " DAY: " + std::to_string((dayOfYear - static_cast<int>(firstMonday)) % 7));
  return week;
}

// The same calendar week, Monday to Sunday: GetYearWeek's blocks do not start
// on Mondays outside January and repeat every year, so they cannot tell.
bool BrivantUtils::DatesAreInTheSameWeek(DateTime a, DateTime b) {
  using namespace std::chrono;
  const auto monday = [](DateTime date) {
    const sys_days day = floor<days>(date);
    return day - (weekday(day) - Monday);
  };
  return monday(a) == monday(b);
}

// --- Digests and identifiers ---

std::string BrivantUtils::Md5Sum(std::string_view text) {
  Md5 engine;
  return GetMd5Hash(engine, text);
}

std::string BrivantUtils::GetMd5Hash(Md5& engine, std::string_view text) {
  engine.Update(text);
  return ToHex(engine.Final(), false);
}

std::string BrivantUtils::GetAndroidAdMobID() { return {}; }

// --- Geometry ---

Vector3 BrivantUtils::GetWorldPos(const Vector2& screenPosition) {
  const Camera& camera = Camera::main().Get();
  // Two points of the pixel's line: on the near and on the far plane.
  const Vector3 origin = camera.ScreenToWorldPoint({screenPosition, camera.nearPlane});
  const Vector3 direction =
      Vec::Normalized(camera.ScreenToWorldPoint({screenPosition, camera.farPlane}) - origin);
  return origin + direction * (-origin.z / direction.z);
}

Vector3 BrivantUtils::FindPointInRadius(const Vector3& centre, float radius, float t) {
  const float radians = glm::radians(t);
  return centre + radius * Vector3(std::cos(radians), std::sin(radians), 0);
}

Vector2 BrivantUtils::GetProjectionPointRay(const Vector2& point, const Vector2& origin, const Vector2& end) {
  const Vector2 d = end - origin;
  return origin + d * (glm::dot(point - origin, d) / glm::dot(d, d));
}

Vector2 BrivantUtils::GetProjectionPointSegment(const Vector2& point, const Vector2& origin,
                                                const Vector2& end) {
  const Vector2 d = end - origin;
  const float s = glm::dot(point - origin, d);
  const float length2 = glm::dot(d, d);
  if (s <= 0) return origin;
  if (s >= length2) return end;
  return origin + d * (s / length2);
}

bool BrivantUtils::IsLeft(const Vector2& a, const Vector2& b) { return a.y * b.x - a.x * b.y < 0; }

float BrivantUtils::DistanceLerp(const Vector3& a, const Vector3& b, float step) {
  return glm::distance(a, b) / step;
}

float BrivantUtils::InverseLerp(const Vector3& a, const Vector3& b, const Vector3& value) {
  const Vector3 ab = b - a;
  return glm::dot(value - a, ab) / glm::dot(ab, ab);
}

float BrivantUtils::FloatDistance(float a, float b) { return std::fabs(a - b); }

float BrivantUtils::CalculateSurfaceArea(std::span<const Vector3> vertices, std::span<const int> triangles) {
  double sum = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector3& a = At(vertices, triangles[i]);
    const Vector3& b = At(vertices, triangles[i + 1]);
    const Vector3& c = At(vertices, triangles[i + 2]);
    sum += glm::length(glm::cross(b - a, c - a));
  }
  return static_cast<float>(sum * 0.5);
}

Vector2 BrivantUtils::RoundVector(const Vector2& v) {
  auto roundHalfEven = [](float x) {
    const float below = std::floor(x);
    const float fraction = x - below;
    if (fraction > 0.5f) return below + 1;
    if (fraction < 0.5f) return below;
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
  };
  return {roundHalfEven(v.x), roundHalfEven(v.y)};
}

float BrivantUtils::RoundFloatDecimals(float r, float decimals) {
  return std::floor(r * decimals) / decimals;
}

Vector2 BrivantUtils::RoundVector2(const Vector2& v, float decimals) {
  return {RoundFloatDecimals(v.x, decimals), RoundFloatDecimals(v.y, decimals)};
}

Vector3 BrivantUtils::RoundVector3(const Vector3& v, float decimals) {
  return {RoundFloatDecimals(v.x, decimals), RoundFloatDecimals(v.y, decimals),
          RoundFloatDecimals(v.z, decimals)};
}

// --- Ballistics ---

Vector3 BrivantUtils::CalculateVelocityToPosition(const Vector3& source, const Vector3& target, float angle,
                                                  float gravityY) {
  Vector3 d(target.x - source.x, 0, target.z - source.z);
  const float m = glm::length(d);
  d.y = m * std::tan(angle);
  const float cosine = std::cos(angle);
  const float v2 = m * m * gravityY / (cosine * cosine * -2 * (m * std::tan(angle) - (target.y - source.y)));
  const float v = std::sqrt(ClampLowFirst(v2, 0, std::numeric_limits<float>::max()));
  return Vec::Normalized(d) * v;
}

Vector3 BrivantUtils::CalculatePositionAtTime(const Vector3& v, float time, float gravityY) {
  return {v.x * time, 0.5f * gravityY * time * time + v.y * time, v.z * time};
}

// The launch velocity already points along the launch angle (as
// CalculateVelocityToPosition returns it), so only gravity changes it.
Vector3 BrivantUtils::CalculateVelocityAtTime(const Vector3& v, float time, float /*angle*/, float gravityY) {
  return {v.x, v.y + gravityY * time, v.z};
}

// --- Terrain ---

std::vector<float> BrivantUtils::GetTextureMix(const Vector3&) { return {}; }

int BrivantUtils::GetMainTexture(const Vector3& worldPos) { return GetMainTexture(GetTextureMix(worldPos)); }

int BrivantUtils::GetMainTexture(std::span<const float> weights) {
  int best = 0;
  float bestWeight = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > bestWeight) {
      bestWeight = weights[i];
      best = static_cast<int>(i);
    }
  }
  return best;
}

// --- Rigid bodies ---

void BrivantUtils::ResetToPos(KinematicBody& body, const Vector3& position) {
  Reset(body);
  body.SetPosition(position);
}

void BrivantUtils::Reset(KinematicBody& body) {
  body.velocity = Vector3(0);
  body.angularVelocity = Vector3(0);
  body.SetRotation(Quat::Identity());
}

// --- Textures ---

Texture BrivantUtils::ToTexture2D(RenderTexture& renderTexture) {
  const Handle<RenderTexture> previous = RenderTexture::active();
  RenderTexture::SetActive(renderTexture);
  Texture copy(renderTexture.Width(), renderTexture.Height(), TextureFormat::RGB24);
  copy.SetPixels(RenderTexture::active()->pixels().GetPixels());
  RenderTexture::SetActive(previous);
  return copy;
}

Texture BrivantUtils::rotateTexture(const Texture& texture, bool reverse) {
  Texture rotated(texture.Height(), texture.Width(), TextureFormat::RGBA32);
  rotated.SetPixels(rotateTextureGrid(texture.GetPixels(), texture.Width(), texture.Height(), reverse));
  return rotated;
}

std::vector<Color> BrivantUtils::rotateTextureGrid(std::span<const Color> pixels, int wid, int hi,
                                                   bool reverse) {
  if (wid < 0 || hi < 0 || pixels.size() != static_cast<std::size_t>(wid) * static_cast<std::size_t>(hi))
    throw ArgumentOutOfRangeError(std::to_string(pixels.size()) + " pixels for a " + std::to_string(wid) +
                                  " x " + std::to_string(hi) + " grid");
  std::vector<Color> out(pixels.size());
  const auto w = static_cast<std::size_t>(wid), h = static_cast<std::size_t>(hi);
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
    for (std::size_t i = 0; i < response.body.size() && count < kCharacters; ++count) {
      const Unicode::Decoded d = Unicode::DecodeAt(response.body, i);
      Unicode::AppendUtf8(text, d.code);
      i += d.length;
    }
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

bool BrivantUtils::Lotery(float percentage) { return Random::Range(0.0f, 100.0f) <= percentage; }

}  // namespace hop
