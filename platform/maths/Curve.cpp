/*
 * Builds keyframe curves from code or JSON and evaluates them. Linear and FromJson both end in the
 * constructor that sorts the keys by time, and Evaluate depends on that order for its search and
 * its end checks.
 */
#include "platform/maths/Curve.h"

#include <algorithm>
#include <cmath>

namespace hop {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their list order and form a jump: with flat keys (0, 0),
  // (1, 2), (1, 5), (2, 5) the curve nears 2 just before time 1 and is 5 at 1.
  std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

// Both inner tangents equal the slope over a span of 1, which reduces the cubic to a line:
// Linear(2, 6) has slope 4 and gives 3 at 0.25.
Curve Curve::Linear(float from, float to) { return Curve({{0, from, 0, to - from}, {1, to, to - from, 0}}); }

Curve Curve::FromJson(const Json& value, const std::string& where) {
  const Json* keys = &value;
  if (value.is_object()) {
    if (!value.contains("keys")) throw ContentError(where + ": a curve needs 'keys'");
    keys = &value.at("keys");
  }
  if (!keys->is_array() || keys->empty())
    throw ContentError(where + ": a curve needs a non-empty list of keys");
  if (keys->size() > kMaxListEntries)
    throw ContentError(where + ": a curve has at most " + std::to_string(kMaxListEntries) + " keys");
  std::vector<CurveKey> out;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const Json& k = keys->at(i);
    const std::string at = where + ": key " + std::to_string(i);
    // Adds the key and field to the error; the index follows the JSON list, as sorting comes
    // later.
    auto number = [&](const Json& n, const char* what) {
      try {
        return ReadFloat(n);
      } catch (const ContentError& e) {
        throw ContentError(at + ": '" + what + "' " + e.what());
      }
    };
    CurveKey key;
    if (k.is_array()) {
      if (k.size() < 2 || k.size() > 4) throw ContentError(at + ": expected [time, value, in, out]");
      key.time = number(k[0], "time");
      key.value = number(k[1], "value");
      if (k.size() > 2) key.inTangent = number(k[2], "in");
      if (k.size() > 3) key.outTangent = number(k[3], "out");
    } else if (k.is_object()) {
      if (!k.contains("time") || !k.contains("value")) throw ContentError(at + ": needs 'time' and 'value'");
      key.time = number(k["time"], "time");
      key.value = number(k["value"], "value");
      if (k.contains("in")) key.inTangent = number(k["in"], "in");
      if (k.contains("out")) key.outTangent = number(k["out"], "out");
    } else {
      throw ContentError(at + ": expected a list or an object");
    }
    out.push_back(key);
  }
  return Curve(std::move(out));
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // Not above the first key, NaN included: a NaN time would otherwise fall
  // through every comparison and past the end of the keys.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The first key later than t. The checks above put t after the first key and before the last, so
  // both this key and the one before it exist.
  auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are value per unit of time, so span scales them to the 0 to 1 range of s.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace hop
