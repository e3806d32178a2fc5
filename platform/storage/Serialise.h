// A JSON serialiser of an object's public fields. A type lists its fields
// once, in declaration order, in a `Fields` function:
//
//   struct Profile {
//     std::string nickname; int coins = 0;
//     template <class V> void Fields(V& v) { v("nickname", nickname); v("coins", coins); }
//   };
//
// ToJson writes the compact form in field order ({"nickname":"x","coins":3});
// text that is not valid UTF-8 is replaced, never thrown on. FromJson
// fills the fields present in the text and throws on text that is not a
// JSON object or a field of the wrong type.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace hop {

template <class T>
std::string ToJson(T& object) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  auto write = [&](const char* name, auto& field) { out[name] = field; };
  object.Fields(write);
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <class T>
void FromJson(const std::string& text, T& object) {
  const nlohmann::json in = nlohmann::json::parse(text);
  if (!in.is_object()) throw std::runtime_error("expected a JSON object");
  auto read = [&](const char* name, auto& field) {
    if (in.contains(name)) field = in.at(name).template get<std::decay_t<decltype(field)>>();
  };
  object.Fields(read);
}

}  // namespace hop
