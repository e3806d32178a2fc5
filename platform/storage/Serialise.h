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
// JSON object or a field of the wrong type. A number too large for an
// integer field reads as the nearest value the field can hold (never wraps).
#pragma once
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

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
    using Field = std::decay_t<decltype(field)>;
    if (!in.contains(name)) return;
    const nlohmann::json& value = in.at(name);
    if constexpr (std::is_integral_v<Field> && !std::is_same_v<Field, bool>) {
      if (value.is_number_float()) {
        const double lowest = static_cast<double>(std::numeric_limits<Field>::lowest());
        const double highest = static_cast<double>(std::numeric_limits<Field>::max());
        const double number = std::clamp(value.template get<double>(), lowest, highest);
        field = number >= highest ? std::numeric_limits<Field>::max() : static_cast<Field>(number);
        return;
      }
      if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        const auto highest = static_cast<std::uint64_t>(std::numeric_limits<Field>::max());
        field = number > highest ? std::numeric_limits<Field>::max() : static_cast<Field>(number);
        return;
      }
      if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        if constexpr (std::is_signed_v<Field>) {
          field = static_cast<Field>(std::clamp<std::int64_t>(number, std::numeric_limits<Field>::lowest(),
                                                              std::numeric_limits<Field>::max()));
        } else {
          field =
              number < 0
                  ? Field{0}
                  : static_cast<Field>(std::min<std::uint64_t>(number, std::numeric_limits<Field>::max()));
        }
        return;
      }
    }
    field = value.template get<Field>();
  };
  object.Fields(read);
}

}  // namespace hop
