// Keeps its scene object alive across scene loads and unloads.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class DontDestroyOnLoad : public Behaviour {
 public:
  void OnCreated() override;
};

}  // namespace hop
