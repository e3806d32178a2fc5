// Editable curves: keyframes (time, value, in and out tangents), cubic
// Hermite between keys, clamped outside the first and last key.
//
// JSON: {"keys": [[time, value, inTangent, outTangent], ...]} or keys as
// objects {"time":, "value":, "in":, "out":} (tangents default to 0).
#pragma once
#include <vector>

#include "platform/core/Resources.h"

namespace hop {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);
  // A straight line from (0, from) to (1, to).
  static Curve Linear(float from, float to);
  // ContentError naming `where` and the key on a malformed curve.
  static Curve FromJson(const Json& value, const std::string& where);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

template <>
inline Curve JsonFields::Convert<Curve>(const Json& value, const char* field) const {
  return Curve::FromJson(value, where_ + ": field '" + field + "'");
}

}  // namespace hop
