// Content loaded by name from the content folder: data assets are JSON
// files (content/<name>.json), other text resources keep their own extension
// (content/<name>.txt). A missing or malformed file gives a ContentError
// whose message names the file and the field.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/maths/Math.h"

namespace hop {

using Json = nlohmann::json;

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace Resources {
void SetContentDir(std::string dir);
// Where the game finds its content without --content: the "content" folder
// installed beside the executable (or in ../share/hoprace/ from it), else the
// source tree's content/ this build was made from (the browser build's
// embedded /content).
std::string InstalledContentDir(const std::string& argv0);
const std::string& ContentDir();
// Path of a resource name: "<content>/<name>.json".
std::string PathOf(const std::string& name);
// Path of a resource with another extension: "<content>/<name>.<extension>".
std::string PathOf(const std::string& name, const std::string& extension);
// The text of content/<name>.json; ContentError when missing.
std::string LoadText(const std::string& name);
// The text of content/<name>.<extension>, byte for byte, except that bytes
// that are not valid UTF-8 read as U+FFFD (with a warning); ContentError when
// missing.
std::string LoadTextFile(const std::string& name, const std::string& extension);
// The bytes of content/<name>.<extension> as they are (fonts, pictures);
// ContentError when missing.
std::vector<std::uint8_t> LoadBytes(const std::string& name, const std::string& extension);
// Content files are read only when they are regular files of at most this
// many bytes (the largest is well under 1 MiB): a folder, FIFO or device in a
// file's place, or a file without end, is a ContentError naming the file.
inline constexpr std::size_t kMaxContentBytes = 16 * 1024 * 1024;
// The bytes of the file at `path`, read as content files are (a regular file
// of at most `limit` bytes); ContentError naming the file otherwise.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t limit = kMaxContentBytes);
// Parsed content/<name>.json; ContentError when missing or malformed.
Json LoadJson(const std::string& name);
// Parses JSON text from `where` (a file path, for messages). Text nested
// deeper than kMaxJsonDepth is refused before it is parsed: everything that
// walks a JSON value recurses over its nesting.
inline constexpr int kMaxJsonDepth = 64;
// The offset of the first [ or { (outside strings) that opens a level deeper
// than `maxDepth`; nothing when the text stays within it.
std::optional<std::size_t> NestedTooDeep(std::string_view text, int maxDepth);
Json ParseJson(const std::string& text, const std::string& where);
}  // namespace Resources

// At most this many entries of one list are read: more than any level or
// state machine needs, few enough that a typo (1e6 coins) cannot stall or
// exhaust the game.
inline constexpr std::size_t kMaxListEntries = 10000;

// A number read from content: finite and within what a float holds.
float ReadFloat(const Json& value);

// Reads fields of one JSON object, turning every problem into a ContentError
// that names the file and the field path. It refers to the object: keep the
// JSON value alive while reading.
class JsonFields {
 public:
  JsonFields(const Json& object, std::string where);

  const Json& json() const { return object_; }
  const std::string& where() const { return where_; }
  bool Has(const char* field) const { return object_.contains(field); }

  // Required field.
  template <class T>
  void Get(const char* field, T& out) const {
    out = Read<T>(field);
  }
  // Optional field: left as it is when absent.
  template <class T>
  void Maybe(const char* field, T& out) const {
    if (Has(field)) out = Read<T>(field);
  }
  // Number fields within [min, max] (NaN and infinity never are).
  template <class T>
  void Get(const char* field, T& out, T min, T max) const {
    out = ReadIn<T>(field, min, max);
  }
  template <class T>
  void Maybe(const char* field, T& out, T min, T max) const {
    if (Has(field)) out = ReadIn<T>(field, min, max);
  }
  template <class T>
  T ReadIn(const char* field, T min, T max) const {
    const T value = Read<T>(field);
    if (!(value >= min && value <= max))
      throw ContentError(where_ + ": field '" + field + "' must be from " + Number(min) + " to " +
                         Number(max));
    return value;
  }
  template <class T>
  T Read(const char* field) const {
    if (!Has(field)) throw ContentError(where_ + ": field '" + field + "' is missing");
    try {
      return Convert<T>(object_.at(field), field);
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      throw ContentError(where_ + ": field '" + field + "' has the wrong type (" + e.what() + ")");
    }
  }
  // A nested object.
  JsonFields Object(const char* field) const;
  // Entry `index` of an array field, as an object.
  JsonFields Element(const char* field, std::size_t index) const;
  std::size_t Count(const char* field) const;

 private:
  template <class T>
  T Convert(const Json& value, const char* field) const;
  template <class T>
  static std::string Number(T value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }

  const Json& object_;
  std::string where_;
};

Vector3 ReadVector3(const Json& value);
Color ReadColor(const Json& value);

template <class T>
T JsonFields::Convert(const Json& value, const char* field) const {
  if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
    try {
      if constexpr (std::is_same_v<T, Vector3>)
        return ReadVector3(value);
      else
        return ReadColor(value);
    } catch (const std::exception& e) {
      throw ContentError(where_ + ": field '" + field + "': " + e.what());
    }
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    if (!value.is_number()) throw ContentError(where_ + ": field '" + field + "' must be a number");
    try {
      return static_cast<T>(ReadFloat(value));
    } catch (const ContentError& e) {
      throw ContentError(where_ + ": field '" + field + "' " + e.what());
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw ContentError(where_ + ": field '" + field + "' must be true or false");
    return value.get<T>();
  } else if constexpr (std::is_integral_v<T>) {
    // Checked before converting: 2^63 must not wrap to 0.
    bool fits = false;
    if (value.is_number_unsigned()) {
      fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    } else if (value.is_number_integer()) {
      const std::int64_t v = value.get<std::int64_t>();
      fits = v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
             (v < 0 ||
              static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
    }
    if (!fits)
      throw ContentError(where_ + ": field '" + field + "' must be an integer from " +
                         Number(+std::numeric_limits<T>::min()) + " to " +
                         Number(+std::numeric_limits<T>::max()));
    return value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                      : static_cast<T>(value.get<std::int64_t>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) throw ContentError(where_ + ": field '" + field + "' must be a text");
    return value.get<T>();
  } else {
    return value.get<T>();
  }
}

// Base of the data assets loaded by name on first read of Instance(). The
// asset is cached; an absent (destroyed) cached asset is loaded again. A
// missing or malformed file logs one error naming the file and the field,
// and the asset keeps its built-in defaults for the rest of the run.
template <class T>
class DataAsset : public Tracked {
 public:
  static T& Instance() {
    if (!_instance || !_instance->IsAlive()) {
      auto asset = std::make_unique<T>();
      try {
        const Json json = Resources::LoadJson(T::kResourceName);
        JsonFields fields(json, Resources::PathOf(T::kResourceName));
        asset->ReadFrom(fields);
        asset->OnLoaded();
        loadError_.clear();
      } catch (const std::exception& e) {
        Log::Error(e.what());
        loadError_ = e.what();
        asset = std::make_unique<T>();
        asset->OnLoaded();
      }
      _instance = std::move(asset);
      ++loads_;
    }
    return *_instance;
  }
  // How many times the asset was read from its file (for tests).
  static int LoadCount() { return loads_; }
  // Why the last load fell back to the defaults; empty when it succeeded.
  static const std::string& LoadError() { return loadError_; }
  // Forgets the cached asset so the next Instance() loads it again.
  static void Unload() { _instance.reset(); }

  // Runs once the asset is read (or left at its defaults).
  virtual void OnLoaded() {}

 private:
  static inline std::unique_ptr<T> _instance;
  static inline int loads_ = 0;
  static inline std::string loadError_;
};

}  // namespace hop
