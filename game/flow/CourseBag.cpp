#include "game/flow/CourseBag.h"

#include <algorithm>

#include "platform/maths/Random.h"

namespace hop {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

std::size_t CourseBag::Draw(const std::vector<std::string>& tier, const std::vector<std::string>& known,
                            std::vector<std::string>& raced, std::string& last) {
  // Each name once, and only names of courses that are still there.
  std::vector<std::string> kept;
  for (const std::string& name : raced)
    if (Contains(known, name) && !Contains(kept, name)) kept.push_back(name);
  raced = std::move(kept);

  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < tier.size(); ++i)
    if (!Contains(raced, tier[i])) left.push_back(i);
  if (left.empty()) {
    // The tier's cycle is over: a new one, which does not start with the
    // course that ended the last.
    std::erase_if(raced, [&](const std::string& name) { return Contains(tier, name); });
    for (std::size_t i = 0; i < tier.size(); ++i)
      if (tier.size() == 1 || tier[i] != last) left.push_back(i);
  }
  const std::size_t pick = left[static_cast<std::size_t>(Random::Range(0, static_cast<int>(left.size())))];
  raced.push_back(tier[pick]);
  last = tier[pick];
  return pick;
}

}  // namespace hop
