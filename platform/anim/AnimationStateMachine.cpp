/*
 * Plays an AnimationGraph: the graph stays constant, while values_ holds the parameters and
 * layers_ the playing state of each layer, both indexed as in the graph. A new machine joins a
 * list shared by all machines, which AdvanceAll walks in the animation stage. Each layer then
 * moves its time on and either tests its transitions or continues a cross-fade. The setters just
 * write values, so their effect on the playing state shows at a later advance, whereas Play
 * changes the state at once.
 */
#include "platform/anim/AnimationStateMachine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"

namespace hop {
namespace {

// Every machine made, while it lives; the animation stage drops the dead.
std::vector<Handle<AnimationStateMachine>>& Machines() {
  // Built on first use, so the list is ready however early the first machine is made.
  static std::vector<Handle<AnimationStateMachine>> machines;
  return machines;
}

// A state's time stays at or above 0; a state that does not loop stops at
// its end.
float KeepInState(float time, const AnimationGraph::State& state) {
  // With a negative speed a looping state stops at 0 too; it does not wrap round to its end.
  time = std::max(time, 0.0f);
  return state.loop ? time : std::min(time, state.length);
}

// Whether a step from normalized time `before` to `now` has reached exit
// time `exit`. In a looping state an exit time below 1 comes round in every
// loop: it counts while the loop is past it, or when the step went over it.
bool ExitReached(float before, float now, float exit, bool loop) {
  // From 1 upwards the exit time counts whole plays: 2.5 is reached after two and a half loops and
  // stays reached.
  if (!loop || exit >= 1) return now >= exit;
  if (now < exit) return false;
  if (now - std::floor(now) >= exit) return true;
  // Catches a step that jumped over the end of a loop. With exit 0.9, going from 0.8 to 1.1
  // compares floor(0.2) = 0 with floor(-0.1) = -1 and counts; going from 1.1 to 1.3 compares 0
  // with 0 and does not.
  return std::floor(now - exit) > std::floor(before - exit);
}

}  // namespace

AnimationStateMachine::AnimationStateMachine() {
  // The initializer of a static runs once, so the first machine adds the hook for all of them. A
  // hook per machine would advance each one several times a frame.
  static const bool staged = [] {
    Engine::Get().AddStageHook(FrameStage::Animation, &AnimationStateMachine::AdvanceAll);
    return true;
  }();
  (void)staged;
  Machines().emplace_back(this);
}

AnimationStateMachine::AnimationStateMachine(std::shared_ptr<const AnimationGraph> graph)
    : AnimationStateMachine() {
  SetGraph(std::move(graph));
}

// Starts afresh: parameters return to their defaults, layers to their default states, and warnings
// already given can appear again. With a null graph the machine stays empty, so Advance does
// nothing and the layer queries throw.
void AnimationStateMachine::SetGraph(std::shared_ptr<const AnimationGraph> graph) {
  graph_ = std::move(graph);
  values_.clear();
  layers_.clear();
  warned_.clear();
  if (!graph_) return;
  for (const auto& p : graph_->parameters())
    values_.push_back(p.type == AnimationParameterType::Trigger ? 0 : p.defaultValue);
  for (const auto& layer : graph_->layers()) layers_.push_back({.current = layer.defaultState});
}

void AnimationStateMachine::AdvanceAll(float dt) {
  auto& machines = Machines();
  // Dead handles go first because the loop below dereferences each one. A machine that is not
  // running stays in the list and is passed over.
  std::erase_if(machines, [](const Handle<AnimationStateMachine>& m) { return !m; });
  for (const auto& machine : machines)
    if (machine->IsRunning()) machine->Advance(dt);
}

void AnimationStateMachine::Advance(float dt) {
  if (!graph_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) AdvanceLayer(graph_->layers()[i], layers_[i], dt * speed);
}

void AnimationStateMachine::AdvanceLayer(const AnimationGraph::Layer& layer, LayerState& run, float dt) {
  const auto& current = layer.states[run.current];
  // Taken before the time moves, as ExitReached needs both ends of the step.
  const float before = run.time / current.length;
  run.time = KeepInState(run.time + dt * StateSpeed(current), current);
  // Transitions are tested only outside a cross-fade, so a running fade is not interrupted by
  // another one. A trigger set meanwhile stays set until the fade is over.
  if (run.next < 0) {
    TryTransitions(layer, run, before);
    return;
  }
  const auto& next = layer.states[run.next];
  run.nextTime = KeepInState(run.nextTime + dt * StateSpeed(next), next);
  // The fade follows the machine's speed but not the speed of either state. A negative step does
  // not rewind it.
  run.fadeElapsed += std::max(dt, 0.0f);
  if (run.fadeElapsed >= run.fadeDuration) {
    // The new state keeps the time it gained while fading in, so its motion goes on without a
    // jump.
    run.current = run.next;
    run.time = run.nextTime;
    run.next = -1;
  }
}

// Takes the first transition that fits and ignores the rest, so the order of the list decides
// between several.
bool AnimationStateMachine::TryTransitions(const AnimationGraph::Layer& layer, LayerState& run,
                                           float before) {
  const auto& current = layer.states[run.current];
  const float now = run.time / current.length;
  for (const auto& t : layer.transitions) {
    // An any-state transition is passed over when it leads to the state already playing, unless
    // toSelf is set; another one when it starts from a different state.
    if (t.from == AnimationGraph::kAnyState ? t.to == run.current && !t.toSelf : t.from != run.current)
      continue;
    if (t.exitTime && !ExitReached(before, now, *t.exitTime, current.loop)) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are used up here, once the transition is certain. One that failed on another
    // condition or its exit time leaves them set.
    for (const auto& c : t.conditions)
      if (c.test == AnimationGraph::Test::Set) values_[c.parameter] = 0;
    if (t.duration > 0) {
      run.next = t.to;
      run.nextTime = 0;
      run.fadeElapsed = 0;
      run.fadeDuration = t.duration;
    } else {
      run.current = t.to;
      run.time = 0;
    }
    return true;
  }
  return false;
}

// True for an empty list, which leaves the decision to the exit time alone.
bool AnimationStateMachine::ConditionsHold(const AnimationGraph::Transition& t) const {
  return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimationGraph::Condition& c) {
    const float value = values_[c.parameter];
    switch (c.test) {
      case AnimationGraph::Test::Equals:
        // Exact comparison works because both sides are stored as exactly 0 or 1.
        return value == c.value;
      case AnimationGraph::Test::Greater:
        return value > c.value;
      case AnimationGraph::Test::Less:
        return value < c.value;
      case AnimationGraph::Test::Set:
        return value != 0;
    }
    return false;
  });
}

float AnimationStateMachine::StateSpeed(const AnimationGraph::State& state) const {
  // A state with speed 2 and a parameter value of 0.5 plays at 1; a value of 0 freezes it.
  return state.speedParameter < 0 ? state.speed : state.speed * values_[state.speedParameter];
}

void AnimationStateMachine::SetBool(AnimationName name, bool value) {
  if (int i = Parameter(name, AnimationParameterType::Bool, "SetBool"); i >= 0) values_[i] = value ? 1 : 0;
}

bool AnimationStateMachine::GetBool(AnimationName name) const {
  const int i = Parameter(name, AnimationParameterType::Bool, "GetBool");
  return i >= 0 && values_[i] != 0;
}

void AnimationStateMachine::SetFloat(AnimationName name, float value) {
  if (int i = Parameter(name, AnimationParameterType::Float, "SetFloat"); i >= 0) values_[i] = value;
}

float AnimationStateMachine::GetFloat(AnimationName name) const {
  const int i = Parameter(name, AnimationParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i] : 0;
}

// The trigger stays set across frames until a transition uses it, ResetTrigger clears it or a new
// graph is set.
void AnimationStateMachine::SetTrigger(AnimationName name) {
  if (int i = Parameter(name, AnimationParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}

void AnimationStateMachine::ResetTrigger(AnimationName name) {
  if (int i = Parameter(name, AnimationParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}

// The layer queries and Play call this before they index layers_, so a bad index throws instead of
// reading out of range.
const AnimationGraph::Layer& AnimationStateMachine::LayerAt(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size())
    throw IndexOutOfRangeError("animation layer " + std::to_string(layer) + " of " +
                               std::to_string(layers_.size()) + " on '" + name() + "'");
  return graph_->layers()[layer];
}

AnimationStateInfo AnimationStateMachine::Info(const AnimationGraph::State& state, float time) const {
  return {.exists = true,
          .nameId = state.nameId,
          .tagId = state.tagId,
          .normalizedTime = time / state.length,
          .length = state.length,
          .loop = state.loop};
}

AnimationStateInfo AnimationStateMachine::CurrentStateInfo(int layer) const {
  const auto& states = LayerAt(layer).states;
  const LayerState& run = layers_[layer];
  return Info(states[run.current], run.time);
}

AnimationStateInfo AnimationStateMachine::NextStateInfo(int layer) const {
  const auto& states = LayerAt(layer).states;
  const LayerState& run = layers_[layer];
  // With no fade running, the default record has exists false, so IsName and IsTag are false for
  // any name.
  return run.next < 0 ? AnimationStateInfo{} : Info(states[run.next], run.nextTime);
}

bool AnimationStateMachine::IsInTransition(int layer) const {
  // Called for its range check alone.
  LayerAt(layer);
  return layers_[layer].next >= 0;
}

void AnimationStateMachine::Play(AnimationName state, int layer, float normalizedTime) {
  const auto& states = LayerAt(layer).states;
  const int index = graph_->FindState(graph_->layers()[layer], state);
  if (index < 0) {
    // An unknown state leaves the layer playing as it was.
    WarnOnce(state.id(), "animation state machine on '" + name() + "': Play names no state of layer " +
                             std::to_string(layer) + " (id " + std::to_string(state.id()) + ")");
    return;
  }
  LayerState& run = layers_[layer];
  run.current = index;
  // For a state 0.6 s long, 1.5 starts a looping one at 0.9 s and holds one that does not loop at
  // its end, 0.6 s. A value that is not finite starts at 0.
  run.time =
      KeepInState(std::isfinite(normalizedTime) ? normalizedTime * states[index].length : 0, states[index]);
  // Drops a running cross-fade, so the state is cut to at once.
  run.next = -1;
}

// Gives an index only when both name and type match. On -1 the setters write nothing and the
// getters return false or 0.
int AnimationStateMachine::Parameter(AnimationName name, AnimationParameterType type, const char* use) const {
  const int index = graph_ ? graph_->FindParameter(name) : -1;
  if (index >= 0 && graph_->parameters()[index].type == type) return index;
  const std::string problem = !graph_ ? "there is no graph"
                              : index < 0
                                  ? "no parameter with id " + std::to_string(name.id()) +
                                        " (parameters: " + graph_->ParameterNames() + ")"
                                  : "parameter '" + graph_->parameters()[index].name + "' is of another type";
  WarnOnce(name.id(), "animation state machine on '" + this->name() + "': " + use + ": " + problem);
  return -1;
}

// Keyed by id alone, so a name used wrongly every frame is logged once, and a different problem
// with the same name stays silent until the next SetGraph.
void AnimationStateMachine::WarnOnce(std::int32_t id, const std::string& text) const {
  if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
  warned_.push_back(id);
  Log::Warning(text);
}

}  // namespace hop
