/*
 * Holds one process-wide flag, false until SetEnabled changes it.
 */
#include "game/flow/DevMode.h"

namespace hop::DevMode {

namespace {
bool on = false;
}  // namespace

bool enabled() { return on; }
void SetEnabled(bool enable) { on = enable; }

}  // namespace hop::DevMode
