/*
 * Parses and checks an animation graph, turning names into indices that the state machine can use
 * without looking them up again. FromJson reads the parameters first and then each layer; within a
 * layer the states come before the default state and the transitions, because the later parts
 * refer to the earlier ones by name. A failed check throws through Fail, so the caller gets a
 * whole graph or none. The result is shared as const, and what changes during play is kept by the
 * machine that plays it.
 */
#include "platform/anim/AnimationGraph.h"

#include <algorithm>
#include <cmath>

namespace hop {
namespace {

// Callers rely on this not returning: StateNamed, for one, returns its index right after the
// check.
[[noreturn]] void Fail(const JsonFields& fields, const char* field, const std::string& problem) {
  throw ContentError(fields.where() + ": field '" + field + "' " + problem);
}

// A NaN would slip through the range checks made later, since a comparison such as length <= 0 is
// false for it.
float ReadFinite(const JsonFields& fields, const char* field) {
  const float value = fields.Read<float>(field);
  if (!std::isfinite(value)) Fail(fields, field, "must be a finite number");
  return value;
}

// The layer must already hold its states, as the name is looked up among those read so far.
int StateNamed(const JsonFields& fields, const char* field, const AnimationGraph& graph,
               const AnimationGraph::Layer& layer) {
  const std::string name = fields.Read<std::string>(field);
  const int index = graph.FindState(layer, name);
  if (index < 0) Fail(fields, field, "names no state '" + name + "'");
  return index;
}

}  // namespace

std::shared_ptr<const AnimationGraph> AnimationGraph::Load(const std::string& resourceName) {
  return FromJson(Resources::LoadJson(resourceName), Resources::PathOf(resourceName));
}

std::shared_ptr<const AnimationGraph> AnimationGraph::FromJson(const Json& json, const std::string& where) {
  const JsonFields fields(json, where);
  auto graph = std::make_shared<AnimationGraph>();
  // Read before the layers, since speed parameters and conditions are resolved against this list.
  // A graph may have no parameters.
  if (fields.Has("parameters")) graph->ReadParameters(fields);
  const std::size_t layers = fields.Count("layers");
  if (layers == 0) Fail(fields, "layers", "needs at least one layer");
  for (std::size_t i = 0; i < layers; ++i)
    graph->layers_.push_back(graph->ReadLayer(fields.Element("layers", i)));
  return graph;
}

void AnimationGraph::ReadParameters(const JsonFields& fields) {
  for (std::size_t i = 0; i < fields.Count("parameters"); ++i) {
    const JsonFields p = fields.Element("parameters", i);
    Parameter parameter;
    parameter.name = p.Read<std::string>("name");
    parameter.id = AnimationName(parameter.name).id();
    // Compares hashes, not text, so two different names with the same hash are refused as well;
    // lookups could not tell them apart.
    if (FindParameter(AnimationName(parameter.id)) >= 0)
      Fail(p, "name", "repeats the parameter '" + parameter.name + "'");
    const std::string type = p.Read<std::string>("type");
    if (type == "bool") {
      parameter.type = AnimationParameterType::Bool;
      // Kept as 0 or 1 so that parameters of different types fit in one array of floats during
      // play.
      parameter.defaultValue = p.Has("default") && p.Read<bool>("default") ? 1.0f : 0.0f;
    } else if (type == "float") {
      parameter.type = AnimationParameterType::Float;
      if (p.Has("default")) parameter.defaultValue = ReadFinite(p, "default");
    } else if (type == "trigger") {
      // No default is read for a trigger: it starts unset.
      parameter.type = AnimationParameterType::Trigger;
    } else {
      Fail(p, "type", "must be \"bool\", \"float\" or \"trigger\", not \"" + type + "\"");
    }
    parameters_.push_back(std::move(parameter));
  }
}

AnimationGraph::Layer AnimationGraph::ReadLayer(const JsonFields& fields) const {
  Layer layer;
  fields.Maybe("name", layer.name);
  const std::size_t states = fields.Count("states");
  if (states == 0) Fail(fields, "states", "needs at least one state");
  for (std::size_t i = 0; i < states; ++i) {
    const JsonFields s = fields.Element("states", i);
    State state;
    state.name = s.Read<std::string>("name");
    if (state.name == "*") Fail(s, "name", "cannot be \"*\", which stands for any state");
    state.nameId = AnimationName(state.name).id();
    if (FindState(layer, AnimationName(state.nameId)) >= 0)
      Fail(s, "name", "repeats the state '" + state.name + "'");
    s.Maybe("tag", state.tag);
    state.tagId = AnimationName(state.tag).id();
    state.length = ReadFinite(s, "length");
    // Playing time is divided by the length to get normalized time, so 0 cannot be allowed.
    if (state.length <= 0) Fail(s, "length", "must be above 0 seconds");
    s.Maybe("loop", state.loop);
    if (s.Has("speed")) state.speed = ReadFinite(s, "speed");
    if (s.Has("speedParameter")) {
      state.speedParameter = ParameterNamed(s, "speedParameter");
      if (parameters_[state.speedParameter].type != AnimationParameterType::Float)
        Fail(s, "speedParameter", "must name a float parameter");
    }
    layer.states.push_back(std::move(state));
  }
  // Without a default the first state in the file is used. The lookup has to follow the loop
  // above, which fills the states.
  layer.defaultState = fields.Has("defaultState") ? StateNamed(fields, "defaultState", *this, layer) : 0;
  if (fields.Has("transitions"))
    for (std::size_t i = 0; i < fields.Count("transitions"); ++i)
      layer.transitions.push_back(ReadTransition(fields.Element("transitions", i), layer));
  // The state machine takes the first transition that fits, so this order gives any-state ones
  // precedence. Being stable, it keeps file order within each group: A, *, B becomes *, A, B.
  std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                        [](const Transition& t) { return t.from == kAnyState; });
  return layer;
}

AnimationGraph::Transition AnimationGraph::ReadTransition(const JsonFields& fields,
                                                          const Layer& layer) const {
  Transition t;
  t.from = fields.Read<std::string>("from") == "*" ? kAnyState : StateNamed(fields, "from", *this, layer);
  t.to = StateNamed(fields, "to", *this, layer);
  fields.Maybe("toSelf", t.toSelf);
  if (fields.Has("conditions"))
    for (std::size_t i = 0; i < fields.Count("conditions"); ++i)
      t.conditions.push_back(ReadCondition(fields.Element("conditions", i)));
  if (fields.Has("exitTime")) {
    t.exitTime = ReadFinite(fields, "exitTime");
    if (*t.exitTime < 0) Fail(fields, "exitTime", "cannot be below 0");
    // The any-state test comes first because -1 cannot index the states. An any-state transition
    // may name an exit time above 1, as the state it leaves is not known here.
    if (t.from != kAnyState && !layer.states[t.from].loop && *t.exitTime > 1)
      Fail(fields, "exitTime", "is never reached: a state that does not loop stops at 1");
  }
  // An empty list of conditions counts as fulfilled, so without an exit time the transition would
  // be taken as soon as it was tested.
  if (t.conditions.empty() && !t.exitTime)
    Fail(fields, "conditions", "are needed when there is no exit time");
  if (fields.Has("duration")) t.duration = ReadFinite(fields, "duration");
  // A duration of 0 is allowed and means a cut with no cross-fade.
  if (t.duration < 0) Fail(fields, "duration", "cannot be below 0");
  return t;
}

AnimationGraph::Condition AnimationGraph::ReadCondition(const JsonFields& fields) const {
  Condition c;
  c.parameter = ParameterNamed(fields, "parameter");
  // The declared type of the parameter decides which keys are read, so a condition does not state
  // its own type.
  switch (parameters_[c.parameter].type) {
    case AnimationParameterType::Bool:
      c.test = Test::Equals;
      c.value = fields.Read<bool>("equals") ? 1.0f : 0.0f;
      break;
    case AnimationParameterType::Float:
      // The two answers are equal when both keys are there or neither is; exactly one is wanted.
      if (fields.Has("greater") == fields.Has("less"))
        Fail(fields, "parameter", "is a float: the condition needs one of 'greater' or 'less'");
      c.test = fields.Has("greater") ? Test::Greater : Test::Less;
      c.value = ReadFinite(fields, c.test == Test::Greater ? "greater" : "less");
      break;
    case AnimationParameterType::Trigger:
      c.test = Test::Set;
      break;
  }
  return c;
}

int AnimationGraph::ParameterNamed(const JsonFields& fields, const char* field) const {
  const std::string name = fields.Read<std::string>(field);
  const int index = FindParameter(name);
  if (index < 0)
    Fail(fields, field, "names no parameter '" + name + "' (parameters: " + ParameterNames() + ")");
  return index;
}

// At most one entry can match, since ReadParameters refuses a repeated id.
int AnimationGraph::FindParameter(AnimationName name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].id == name.id()) return static_cast<int>(i);
  return -1;
}

// Also works on a layer still being filled, which is how ReadLayer finds a repeated state name.
int AnimationGraph::FindState(const Layer& layer, AnimationName name) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].nameId == name.id()) return static_cast<int>(i);
  return -1;
}

std::string AnimationGraph::ParameterNames() const {
  std::string names;
  for (const Parameter& p : parameters_) names += (names.empty() ? "" : ", ") + p.name;
  return names.empty() ? "none" : names;
}

}  // namespace hop
