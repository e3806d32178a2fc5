// Plays an animation graph on a scene object, without drawing: per layer the
// state playing, its time, and the cross-fade into the next state. It
// advances at the animation stage of every frame while it runs (enabled, on
// an active object), by the frame time times `speed`. Each step, per layer:
// the states' times move on; a cross-fade that has lasted its duration ends
// (the next state becomes the current one); otherwise the first transition
// whose exit time and conditions hold fires, and the triggers it tested are
// consumed. Triggers stay set until a transition consumes them or they are
// reset. No transition fires during a cross-fade.
//
// Parameters and states unknown to the graph, or of another type, log one
// warning per name and are otherwise ignored. A layer index outside the graph
// throws IndexOutOfRangeError.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimationGraph.h"
#include "platform/anim/AnimationStateInfo.h"
#include "platform/core/Object.h"

namespace hop {

class AnimationStateMachine : public Behaviour {
 public:
  float speed = 1;

  AnimationStateMachine();
  explicit AnimationStateMachine(std::shared_ptr<const AnimationGraph> graph);

  // Starts over: parameters at their defaults, each layer in its default state.
  void SetGraph(std::shared_ptr<const AnimationGraph> graph);
  const std::shared_ptr<const AnimationGraph>& graph() const { return graph_; }

  void SetBool(AnimationName name, bool value);
  bool GetBool(AnimationName name) const;
  void SetFloat(AnimationName name, float value);
  float GetFloat(AnimationName name) const;
  void SetTrigger(AnimationName name);
  void ResetTrigger(AnimationName name);

  AnimationStateInfo CurrentStateInfo(int layer) const;
  // The state being cross-faded into; a default record when there is none.
  AnimationStateInfo NextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Restarts the named state on the layer from `normalizedTime` (a time that
  // is not a finite number counts as 0), ending any cross-fade.
  void Play(AnimationName state, int layer = 0, float normalizedTime = 0);

 private:
  struct LayerState {
    int current = 0;
    float time = 0;  // seconds into the current state
    int next = -1;
    float nextTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
  };

  static void AdvanceAll(float dt);
  void Advance(float dt);
  void AdvanceLayer(const AnimationGraph::Layer& layer, LayerState& run, float dt);
  bool TryTransitions(const AnimationGraph::Layer& layer, LayerState& run, float before);
  bool ConditionsHold(const AnimationGraph::Transition& t) const;
  float StateSpeed(const AnimationGraph::State& state) const;
  const AnimationGraph::Layer& LayerAt(int layer) const;
  AnimationStateInfo Info(const AnimationGraph::State& state, float time) const;
  // Index of the parameter of that type, or -1 after a warning.
  int Parameter(AnimationName name, AnimationParameterType type, const char* use) const;
  void WarnOnce(std::int32_t id, const std::string& text) const;

  std::shared_ptr<const AnimationGraph> graph_;
  std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
  std::vector<LayerState> layers_;
  mutable std::vector<std::int32_t> warned_;
};

}  // namespace hop
