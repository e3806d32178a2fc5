// An animation state machine asset: parameters, and per layer its states and
// the transitions between them. Read from JSON (content/Animations/<name>.json
// by resource name "Animations/<name>"):
//
//   {"parameters": [{"name": "walking", "type": "bool"},
//                   {"name": "speed", "type": "float", "default": 1},
//                   {"name": "restart", "type": "trigger"}],
//    "layers": [{"defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1, "loop": true},
//                           {"name": "Jump", "tag": "Jump", "length": 0.6, "loop": true,
//                            "speed": 1, "speedParameter": "speed"}],
//                "transitions": [
//                  {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "walking", "equals": true}],
//                   "duration": 0.1},
//                  {"from": "Jump", "to": "Idle", "exitTime": 0.95,
//                   "conditions": [{"parameter": "walking", "equals": false}]},
//                  {"from": "*", "to": "Idle", "conditions": [{"parameter": "restart"}]}]}]}
//
// A state's playback speed is its "speed" (default 1) times its speed
// parameter's value when it names one. A condition tests a bool ("equals"), a
// float ("greater" or "less", strictly) or a trigger (set). "from": "*" is
// any state; such a transition does not go to the state already playing
// unless it says "toSelf": true. "exitTime" (normalized) holds a transition
// until the state has played that far (for a looping state below 1: that far
// into any loop). "duration" is the cross-fade in seconds. A transition needs
// conditions or an exit time. Any problem is a ContentError naming the file
// and the field.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationName.h"
#include "platform/core/Resources.h"

namespace hop {

enum class AnimationParameterType { Bool, Float, Trigger };

class AnimationGraph {
 public:
  static constexpr int kAnyState = -1;

  struct Parameter {
    std::string name;
    std::int32_t id = 0;
    AnimationParameterType type = AnimationParameterType::Bool;
    float defaultValue = 0;  // a bool's default as 0 or 1
  };
  struct State {
    std::string name, tag;
    std::int32_t nameId = 0, tagId = 0;
    float length = 1;
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;  // index into parameters(), or none
  };
  enum class Test { Equals, Greater, Less, Set };
  struct Condition {
    int parameter = 0;  // index into parameters()
    Test test = Test::Set;
    float value = 0;  // for Equals: 0 or 1
  };
  struct Transition {
    int from = kAnyState;  // state index
    int to = 0;
    bool toSelf = false;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0;
  };
  struct Layer {
    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;  // any-state ones first, each group in file order
    int defaultState = 0;
  };

  // content/<resourceName>.json.
  static std::shared_ptr<const AnimationGraph> Load(const std::string& resourceName);
  // `where` names the source in errors.
  static std::shared_ptr<const AnimationGraph> FromJson(const Json& json, const std::string& where);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  // Index of the parameter or of the layer's state with that name; -1 if none.
  int FindParameter(AnimationName name) const;
  int FindState(const Layer& layer, AnimationName name) const;
  // "walking, speed, restart", for messages.
  std::string ParameterNames() const;

 private:
  void ReadParameters(const JsonFields& fields);
  Layer ReadLayer(const JsonFields& fields) const;
  Transition ReadTransition(const JsonFields& fields, const Layer& layer) const;
  Condition ReadCondition(const JsonFields& fields) const;
  int ParameterNamed(const JsonFields& fields, const char* field) const;

  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

}  // namespace hop
