#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/text/Unicode.h"

namespace hop {
namespace {
std::string gContentDir =
#ifdef __EMSCRIPTEN__
    "/content";
#else
    HOP_CONTENT_DIR;
#endif
}  // namespace

void Resources::SetContentDir(std::string dir) { gContentDir = std::move(dir); }
const std::string& Resources::ContentDir() { return gContentDir; }
std::string Resources::PathOf(const std::string& name) { return PathOf(name, "json"); }

std::string Resources::PathOf(const std::string& name, const std::string& extension) {
  return gContentDir + "/" + name + "." + extension;
}

std::string Resources::LoadText(const std::string& name) { return LoadTextFile(name, "json"); }

std::string Resources::LoadTextFile(const std::string& name, const std::string& extension) {
  const std::string path = PathOf(name, extension);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": the file is missing or cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Unicode::FromOutside(text.str(), path);
}

Json Resources::LoadJson(const std::string& name) {
  const std::string text = LoadText(name);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw ContentError(PathOf(name) + ": not valid JSON (" + e.what() + ")");
  }
}

JsonFields::JsonFields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
  if (!object_.is_object()) throw ContentError(where_ + ": expected a JSON object");
}

JsonFields JsonFields::Object(const char* field) const {
  if (!Has(field)) throw ContentError(where_ + ": field '" + field + "' is missing");
  const Json& value = object_.at(field);
  if (!value.is_object()) throw ContentError(where_ + ": field '" + field + "' must be an object");
  return JsonFields(value, where_ + ": " + field);
}

std::size_t JsonFields::Count(const char* field) const {
  if (!Has(field)) throw ContentError(where_ + ": field '" + field + "' is missing");
  const Json& value = object_.at(field);
  if (!value.is_array()) throw ContentError(where_ + ": field '" + field + "' must be a list");
  return value.size();
}

JsonFields JsonFields::Element(const char* field, std::size_t index) const {
  const std::size_t count = Count(field);
  if (index >= count)
    throw ContentError(where_ + ": field '" + field + "' has no entry " + std::to_string(index));
  const Json& value = object_.at(field).at(index);
  const std::string where = where_ + ": " + field + "[" + std::to_string(index) + "]";
  if (!value.is_object()) throw ContentError(where + " must be an object");
  return JsonFields(value, where);
}

Vector3 ReadVector3(const Json& v) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw ContentError("expected [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color ReadColor(const Json& v) {
  if (v.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      throw ContentError("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    auto byte = [&](std::size_t at) {
      return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    throw ContentError("expected [r, g, b] or [r, g, b, a]");
  for (auto& c : v)
    if (!c.is_number()) throw ContentError("colour components must be numbers");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

}  // namespace hop
