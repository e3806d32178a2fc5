/*
 * Keeps one process-wide problem text, empty until set; each set replaces it.
 */
#include "game/flow/ContentFailure.h"

namespace hop {
namespace {
std::string gProblem;
}  // namespace

const std::string& ContentFailure() { return gProblem; }
void SetContentFailure(std::string problem) { gProblem = std::move(problem); }

}  // namespace hop
