// The engine: scenes, the frame, failures, sequences and delayed calls.
//
// The platform calls Engine::Frame once per frame with the real time since
// the last one. Each frame: touches are taken, components start, fixed steps
// run (with the physics stage and sequences waiting for a fixed step), frame
// steps run in creation order, sequences and delayed calls resume, the
// animation and tween stages advance, after-frame steps run, rendering is
// drawn and pending destroys happen. Every call into game code runs inside a
// catch: a failure ends that call, goes to the error log, and the frame goes
// on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hop {

// Stages other engine modules hook into the frame.
enum class FrameStage { Physics, Animation, Tweens, Render };

class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  // A frame longer than this is played in equal steps no longer than it.
  static constexpr float kMaxStepTime = 1.0f / 30.0f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static constexpr const char* kSurvivorScene = "DontDestroyOnLoad";

  static Engine& Get();
  // Destroys every scene, sequence and pending call and resets time; the
  // registered builders, templates and stage hooks stay. For tests and
  // restarts.
  void Reset();

  // One frame of `realSeconds` (capped at kMaxFrameTime), in one step.
  void Frame(float realSeconds);
  // The same in equal steps of at most kMaxStepTime, drawn once: how the
  // platforms play their frames, so a low frame rate plays like a higher one.
  void PlayFrame(float realSeconds);
  // The steps PlayFrame plays a frame of `realSeconds` in.
  static int StepsOf(float realSeconds);

  // Time.
  double time() const { return time_; }
  // Game time in whole ticks (microseconds), the unit timed waits count in;
  // rounding to it absorbs the error of float durations such as 0.02f.
  static constexpr double kTicksPerSecond = 1e6;
  long long timeTicks() const { return timeTicks_; }
  static long long TicksOf(double seconds);
  float deltaTime() const { return deltaTime_; }
  // The whole of the last frame, all its steps (deltaTime is one step's).
  float frameTime() const { return frameTime_; }
  // Steps played (a played frame of several steps counts each).
  long long frameCount() const { return frameCount_; }
  long long fixedStepCount() const { return fixedCount_; }
  // Frames played (each Frame or PlayFrame call once, however many steps).
  long long framesPlayed() const { return framesPlayed_; }
  // Inside a frame's step (not between frames).
  bool stepping() const { return inStep_; }
  // The clock as a recorded race needs it to start again where it started:
  // game time in ticks and the part of a fixed step not yet run. Setting it
  // moves game time only; waits already counting keep their due ticks.
  struct Clock {
    long long ticks = 0;
    float fixedAccumulator = 0;
  };
  Clock clock() const { return {timeTicks_, fixedAccumulator_}; }
  void SetClock(const Clock& clock);

  // Scenes.
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasSceneBuilder(const std::string& name) const { return builders_.count(name) > 0; }
  // Builds and activates a scene at once. Unknown name: error log, null.
  Scene* LoadSceneNow(const std::string& name);
  // Starts an additive load; the scene activates once its progress reaches
  // 0.9 and activation is allowed. Unknown name: error log, null.
  std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
  Scene* FindScene(const std::string& name) const;
  std::vector<std::string> LoadedSceneNames() const;
  // The scene new objects go to when none is given (the last one loaded).
  Scene& ActiveScene();
  // Keeps an object (a root, or the root it is under) alive across scene
  // loads and unloads by moving it into the survivor scene.
  void MarkSurvivor(SceneObject& object);

  // Templates: named object builders ("Characters/Character000").
  using TemplateBuilder = std::function<void(SceneObject& root)>;
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  // Builds a template under `parent` (or as a root of the active scene).
  // Unknown name: error log, null.
  SceneObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);

  // Destruction.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);

  // Every component of type T in the loaded scenes, in creation order;
  // without includeInactive only enabled ones on active objects.
  // The components of each type asked for are kept in a list of their own
  // from the first call on, so a call costs as many components as are of T.
  template <class T>
  std::vector<Handle<T>> FindAll(bool includeInactive = false) const {
    std::vector<Handle<T>> out;
    ForEachComponent<T>([&](T& t) { out.emplace_back(&t); }, includeInactive);
    return out;
  }
  // Calls `visit` with each component FindAll would list, in the same order,
  // without making the list (for passes run every frame). `visit` must not
  // add or destroy components.
  template <class T, class F>
  void ForEachComponent(F&& visit, bool includeInactive = false) const {
    for (const auto& h : Registry<T>())
      if (auto* c = h.Raw(); c && !c->destroyPending_ && (includeInactive || c->IsActiveAndEnabled()))
        visit(*Cast<T>(c));
  }
  // Changes whenever what FindAll lists may have changed (a component added,
  // destroyed, enabled or disabled, an object activated, deactivated or
  // moved under another, a scene loaded or unloaded); a list made from
  // FindAll is still what it would give while this number stays.
  std::uint64_t componentsVersion() const { return componentsVersion_; }
  template <class T>
  Handle<T> FindFirst(bool includeInactive = false) const {
    auto all = FindAll<T>(includeInactive);
    return all.empty() ? Handle<T>() : all.front();
  }

  // Sequences and delayed calls (components use their own shortcuts).
  SequenceHandle StartSequence(Component& host, Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences(const Component& host);
  std::size_t RunningSequences() const;
  void CallLater(Component& target, std::string name, float seconds);

  // Hooks of other engine modules (physics, animation, tweens, rendering),
  // called at their place in the frame with the step's time.
  void AddStageHook(FrameStage stage, std::function<void(float)> hook);

  // Runs `call` as a step of game code: a failure is logged with the
  // component and step, and does not propagate.
  template <class F>
  void SafeCall(const Component* component, const char* step, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      LogFailure(component, step, e.what());
    } catch (...) {
      LogFailure(component, step, "unknown failure");
    }
  }
  void LogFailure(const Component* component, const char* step, const std::string& what);

  // The application is quitting: every component's quit hook runs (enabled
  // or not), then every sequence and delayed call is dropped.
  void Quit();

  // The application is paused (its page or window is hidden) or resumed.
  // While paused, Frame does nothing: no game time passes, no component,
  // sequence, tween or render stage runs. Each change is told once to
  // onPauseChanged with the new value, so whatever plays on by itself
  // (sound) can stop and go on with the game.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  ListenerList<bool> onPauseChanged;

  // The game holds its time (the player paused it): frames go on, so the
  // interface still routes touches, hears keys and draws, but no game time
  // passes, and no fixed step, sequence, delayed call, animation or tween
  // advances; only components marked runsWhileTimeHeld get their frame and
  // after-frame steps (with a zero deltaTime). Letting go carries on from
  // the same moment, so a held stretch changes nothing of what follows.
  // Each change is told once to onTimeHeldChanged (sound holds with it).
  void HoldTime(bool held);
  bool timeHeld() const { return timeHeld_; }
  ListenerList<bool> onTimeHeldChanged;
  // The window or page gained or lost the keyboard's focus (the desktop's
  // window switched away from), told to onFocusChanged once per change.
  void SetFocused(bool focused);
  bool focused() const { return focused_; }
  ListenerList<bool> onFocusChanged;

  // Engine-internal, called by objects and components.
  void OnComponentAttached(Component& component);
  void OnActiveChanged(SceneObject& object);
  void OnEnabledChanged(Component& component);
  void OnReparented(SceneObject& object);

 private:
  Engine() = default;
  struct RunningSequence {
    unsigned long long id;
    Handle<Component> host;
    Sequence::Coro coro;
    bool finished = false;
  };
  struct DelayedCall {
    Handle<Component> target;
    std::string name;
    long long due;  // in ticks
    unsigned long long order;
  };

  // The components of one type (a class and those derived from it), in
  // creation order, kept as they are attached from its first use on.
  struct TypeList {
    bool (*matches)(const Component&);
    std::vector<Handle<Component>> components;
  };
  static std::size_t NextTypeSlot() {
    static std::size_t slots = 0;
    return slots++;
  }
  template <class T>
  const std::vector<Handle<Component>>& Registry() const {
    static const std::size_t slot = NextTypeSlot();
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    TypeList& list = typeLists_[slot];
    if (!list.matches) {
      list.matches = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
      for (const auto& h : components_)
        if (const Component* c = h.Raw(); c && list.matches(*c)) list.components.push_back(h);
    }
    return list.components;
  }
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }

  void AdvanceSceneOperations();
  void ActivateScene(Scene& scene);
  void UnloadNow(Scene& scene);
  void RefreshSubtree(SceneObject& object);
  void RefreshComponent(Component& component);
  void MoveSubtree(SceneObject& object, Scene& to);
  void Resume(RunningSequence& sequence);
  void ResumeWaiting(WaitKind kind);
  void RunDueCalls();
  void RunStage(FrameStage stage, float dt);
  void DestroyNow(SceneObject& object);
  // Destroys several trees at once (a scene's roots): hooks first, then one
  // pass over each scene's objects.
  void DestroyTrees(const std::vector<SceneObject*>& roots);
  void DestroyComponentNow(Component& component);
  void FlushDestroys();
  void DestroyAllSequences();
  void CompactLists();
  // One step of a frame: `dt` seconds, `ticks` of game time; drawn when `draw`.
  void Step(float dt, long long ticks, bool draw);
  // A stepping component began to run.
  void ListStepping(Component& component);
  void MergeJoining();
  // Calls visit(Component&) for each listed stepping component in creation
  // order, with those that begin to run during the walk in their place when
  // the walk has not passed it yet (as a walk over every component would).
  template <class Visit>
  void WalkStepping(Visit&& visit);
  void StartPending();
  Scene& SurvivorScene();
  Scene& NewScene(const std::string& name);

  long long timeTicks_ = 0;
  double time_ = 0;
  bool paused_ = false;
  bool timeHeld_ = false;
  bool focused_ = true;
  float deltaTime_ = 0;
  float frameTime_ = 0;
  float fixedAccumulator_ = 0;
  long long frameCount_ = 0;
  long long framesPlayed_ = 0;
  bool inStep_ = false;
  std::map<std::string, SceneBuilder> builders_;
  std::map<std::string, TemplateBuilder> templates_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::vector<std::shared_ptr<SceneOperation>> operations_;
  std::vector<Handle<Component>> components_;
  mutable std::vector<TypeList> typeLists_;
  // The components with per-frame hooks that run (and some that ran since
  // the list was last tidied), in creation order; the frame walks only
  // these, so inactive objects' components cost it nothing.
  struct Stepper {
    std::uint64_t serial;
    Handle<Component> component;
  };
  std::vector<Stepper> stepping_;
  // Stepping components that began to run since the list was last merged,
  // in creation order; a walk meets them in their place.
  std::vector<Stepper> joining_;
  int walking_ = 0;
  std::uint64_t nextSerial_ = 0;
  bool steppingStale_ = false;  // a listed component stopped running or went
  bool startsPending_ = false;  // a stepping component began to run, not yet started
  std::vector<RunningSequence> sequences_;
  unsigned long long nextSequenceId_ = 1;
  std::vector<DelayedCall> calls_;
  unsigned long long nextCallOrder_ = 0;
  std::vector<Handle<SceneObject>> pendingObjectDestroys_;
  std::vector<Handle<Component>> pendingComponentDestroys_;
  std::map<FrameStage, std::vector<std::function<void(float)>>> stageHooks_;
  long long fixedCount_ = 0;
  std::uint64_t componentsVersion_ = 0;
  int building_ = 0;             // while > 0, attached components wait to be created
  bool compactPending_ = false;  // something was destroyed or a sequence ended
};

inline void Destroy(SceneObject& object) { Engine::Get().Destroy(object); }
inline void Destroy(Component& component) { Engine::Get().Destroy(component); }
inline void DestroyImmediate(SceneObject& object) { Engine::Get().DestroyImmediate(object); }
inline void DestroyImmediate(Component& component) { Engine::Get().DestroyImmediate(component); }

}  // namespace hop

// The frame's clock, for game code (needs the Engine above).
#include "platform/core/Time.h"
