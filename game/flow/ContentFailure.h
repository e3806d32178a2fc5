// Why the game cannot run on its content, naming the file and the field; empty
// while the content is sound. Set when the game scene finds broken content it
// cannot run without; the start-up sequence and the entry points read it.
#pragma once
#include <string>

namespace hop {

const std::string& ContentFailure();
void SetContentFailure(std::string problem);

}  // namespace hop
