/*
 * Drives the game step by step over scenes that own objects, which own components. Frame and
 * PlayFrame turn real time into calls of Step, which moves the clock, walks the running components
 * in creation order, resumes sequences and delayed calls, and leaves requested destroys and list
 * tidying to its end. Scene, activity and enable changes lead to RefreshComponent, which compares
 * a component's flags with its surroundings and calls the hooks that follow. Those hooks may
 * create or destroy nearly anything, so loops here use handles, indices, ids or copied lists, and
 * entries are mostly marked first and removed later in CompactLists.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"

namespace hop {

namespace detail {
long long TicksNow() { return Engine::Get().timeTicks(); }
long long TicksOf(double seconds) { return Engine::TicksOf(seconds); }
long long FrameNow() { return Engine::Get().frameCount(); }
long long FixedStepsNow() { return Engine::Get().fixedStepCount(); }
}  // namespace detail

long long Engine::TicksOf(double seconds) {
  // Finite and within about a million years; anything else waits "forever".
  constexpr double kLimit = 3.0e13;
  if (!(seconds < kLimit)) return static_cast<long long>(kLimit * kTicksPerSecond);
  if (!(seconds > -kLimit)) return -static_cast<long long>(kLimit * kTicksPerSecond);
  // Rounding, not truncating, absorbs float error: 0.02f is slightly under 0.02, about 19999.9996
  // ticks, and becomes 20000 where truncation would give 19999.
  return std::llround(seconds * kTicksPerSecond);
}

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

// ---- Scenes and objects ----

SceneObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  // A parent decides the scene: the object joins the parent's scene even when the call was made on
  // another one.
  Scene& home = parent ? parent->object().scene() : *this;
  std::unique_ptr<SceneObject> owned(new SceneObject(std::move(objectName)));
  SceneObject& object = *owned;
  // The scene must be set before the first component is added, because RefreshComponent reads it
  // through the object.
  object.scene_ = &home;
  home.objects_.push_back(std::move(owned));
  object.transform_ = &object.AddComponent<Transform>();
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent()) roots.push_back(o.get());
  return roots;
}

// Names are not checked for duplicates, so loading a name twice gives two scenes, and FindScene
// returns the earlier. Scenes are held by pointer, so the returned reference survives growth of
// the list.
Scene& Engine::NewScene(const std::string& name) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scenes_.push_back(std::move(scene));
  return *scenes_.back();
}

// Made on first need and marked active, but not set as activeScene_, so new objects do not land
// here by default.
Scene& Engine::SurvivorScene() {
  if (Scene* s = FindScene(kSurvivorScene)) return *s;
  Scene& s = NewScene(kSurvivorScene);
  s.active_ = true;
  return s;
}

// With no active scene, as after the last ordinary one is unloaded, an empty one is made, so
// callers can rely on getting a scene.
Scene& Engine::ActiveScene() {
  if (activeScene_) return *activeScene_;
  Scene& s = NewScene("Untitled");
  s.active_ = true;
  activeScene_ = &s;
  return s;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

Scene* Engine::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

std::vector<std::string> Engine::LoadedSceneNames() const {
  std::vector<std::string> names;
  for (auto& s : scenes_)
    if (s->active_) names.push_back(s->name_);
  return names;
}

Scene* Engine::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
    return nullptr;
  }
  Scene& scene = NewScene(name);
  // While the count is above zero, attached components are only recorded. Their created and
  // enabled hooks wait for ActivateScene, when the whole scene exists and objects can find one
  // another. It is a count because builds can nest.
  ++building_;
  try {
    it->second(scene);
  } catch (const std::exception& e) {
    // A failed build is not rolled back: whatever the builder made before the exception is
    // activated below, and the scene is still returned.
    Log::Error("Scene '" + name + "' failed while building: " + e.what());
  }
  --building_;
  ActivateScene(scene);
  return &scene;
}

std::shared_ptr<SceneOperation> Engine::LoadSceneAsync(const std::string& name) {
  if (!builders_.count(name)) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->scene = name;
  operations_.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> Engine::UnloadSceneAsync(const std::string& name) {
  if (!FindScene(name)) {
    Log::Error("Scene '" + name + "' cannot be unloaded: it is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->scene = name;
  op->unload = true;
  operations_.push_back(op);
  return op;
}

void Engine::AdvanceSceneOperations() {
  // Loading and unloading run game code that may request further operations and grow the list, so
  // a copy is walked. Operations added meanwhile get their first turn in the next step.
  const auto pending = operations_;
  for (auto& op : pending) {
    if (op->isDone) continue;
    ++op->framesRun;
    if (op->unload) {
      if (Scene* s = FindScene(op->scene)) UnloadNow(*s);
      op->progress = 1;
      op->isDone = true;
      continue;
    }
    // Loading takes two frames to reach 0.9, then waits for activation.
    op->progress = std::min(0.9f, 0.45f * static_cast<float>(op->framesRun));
    // After one step progress is 0.45, after two exactly 0.9, so an allowed load activates on its
    // second step. If activation is withheld, the cap keeps progress at 0.9 until a later step
    // finds it allowed.
    if (op->progress >= 0.9f && op->allowActivation) {
      LoadSceneNow(op->scene);
      op->progress = 1;
      op->isDone = true;
    }
  }
  std::erase_if(operations_, [](auto& op) { return op->isDone; });
}

// Gives a built scene its life: the hooks held back during the build run here. The loop goes by
// index and rereads the size, since a hook may attach components and make the list reallocate.
void Engine::ActivateScene(Scene& scene) {
  ++componentsVersion_;
  scene.active_ = true;
  activeScene_ = &scene;
  // Components are created in the order they were added.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].Raw();
    if (c && &c->object().scene() == &scene) RefreshComponent(*c);
  }
}

void Engine::UnloadNow(Scene& scene) {
  ++componentsVersion_;
  // The trees go before the scene does, because DestroyTrees follows each object's scene pointer
  // to take it out of that scene's list.
  DestroyTrees(scene.RootObjects());
  std::erase_if(scenes_, [&](auto& s) { return s.get() == &scene; });
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    // Later matches overwrite earlier ones, so the most recently made scene other than the
    // survivor scene becomes active. If there is none the pointer stays null and ActiveScene makes
    // a new scene when asked.
    for (auto& s : scenes_)
      if (s->name_ != kSurvivorScene) activeScene_ = s.get();
  }
}

// Hands ownership from one scene's list to the other's, then does the same for the children. Only
// the owning pointers move, so references to the objects stay valid.
void Engine::MoveSubtree(SceneObject& object, Scene& to) {
  Scene& from = *object.scene_;
  if (&from != &to) {
    auto it =
        std::find_if(from.objects_.begin(), from.objects_.end(), [&](auto& o) { return o.get() == &object; });
    if (it != from.objects_.end()) {
      to.objects_.push_back(std::move(*it));
      from.objects_.erase(it);
    }
    object.scene_ = &to;
  }
  for (Transform* child : object.transform().children()) MoveSubtree(child->object(), to);
}

// An object detached from its parent stays in its present scene. The refresh follows because a new
// parent can change whether the object counts as active.
void Engine::OnReparented(SceneObject& object) {
  ++componentsVersion_;
  if (Transform* p = object.transform().parent()) MoveSubtree(object, p->object().scene());
  RefreshSubtree(object);
}

void Engine::MarkSurvivor(SceneObject& object) {
  ++componentsVersion_;
  // The whole tree moves, not just the object asked for, since children have to lie in the same
  // scene as their parent.
  SceneObject& root = object.transform().root().object();
  MoveSubtree(root, SurvivorScene());
}

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

SceneObject* Engine::Instantiate(const std::string& templateName, Transform* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    Log::Error("Template '" + templateName + "' cannot be instantiated: no template of that name");
    return nullptr;
  }
  const auto slash = templateName.rfind('/');
  Scene& scene = parent ? parent->object().scene() : ActiveScene();
  ++building_;
  // The object is named after the last part of the template's path: "Characters/Character000"
  // gives "Character000", and a name without a slash is used whole.
  SceneObject& root =
      scene.CreateObject(templateName.substr(slash == std::string::npos ? 0 : slash + 1), parent);
  Handle<SceneObject> handle(root);
  try {
    it->second(root);
  } catch (const std::exception& e) {
    Log::Error("Template '" + templateName + "' failed while building: " + e.what());
  }
  --building_;
  // The builder may have destroyed its own root, in which case there is nothing to refresh or
  // return.
  if (!handle) return nullptr;
  // Inside an outer build this does nothing, and the new components wait for the outer refresh.
  // Otherwise the hooks run now and may destroy the root, so the handle is asked again for the
  // result.
  RefreshSubtree(root);
  return handle.Raw();
}

// ---- Lifecycle ----

void Engine::OnComponentAttached(Component& component) {
  ++componentsVersion_;
  components_.emplace_back(&component);
  // Slots whose type has not been asked for yet have no matcher and are skipped; Registry fills
  // such a list from components_ on first use.
  for (TypeList& list : typeLists_)
    if (list.matches && list.matches(component)) list.components.emplace_back(&component);
  // Serials start at 1 and grow with each attachment, which gives the creation order the walks
  // sort by. WalkStepping relies on 0 being below all of them.
  component.serial_ = ++nextSerial_;
  if (building_ == 0) RefreshComponent(component);
}

// Brings one component in line with its surroundings: created once, on first being active in an
// active scene, then enabled or disabled whenever the wanted state differs from live_. Calling it
// again with nothing changed runs no hook.
void Engine::RefreshComponent(Component& c) {
  Handle<Component> h(c);
  SceneObject& o = c.object();
  const bool active = o.scene_->active_ && o.activeInHierarchy() && !c.destroyPending_;
  if (active && !c.created_) {
    c.created_ = true;
    SafeCall(&c, "created", [&] { c.OnCreated(); });
    // The created hook may have destroyed the component, so it must not be touched before the
    // handle is checked.
    if (!h) return;
  }
  // Activity and enabled state are read again because the created hook may have switched the
  // object or the component off.
  const bool shouldRun = active && c.enabled_ && o.activeInHierarchy() && c.created_;
  if (shouldRun && !c.live_) {
    // Set before the hook, so that a refresh caused from inside it does not enable the component a
    // second time.
    c.live_ = true;
    if (c.steps_) ListStepping(c);
    SafeCall(&c, "enabled", [&] { c.OnEnabled(); });
  } else if (!shouldRun && c.live_) {
    c.live_ = false;
    // The entry stays in the stepping list for now, as a walk may be under way; CompactLists
    // removes it at the end of the step.
    steppingStale_ = true;
    SafeCall(&c, "disabled", [&] { c.OnDisabled(); });
  }
}

void Engine::RefreshSubtree(SceneObject& object) {
  if (building_ > 0) return;
  Handle<SceneObject> self(object);
  for (std::size_t i = 0; self && i < object.components_.size(); ++i)
    RefreshComponent(*object.components_[i]);
  if (!self) return;
  // Hooks may reparent or destroy children, so they are gathered as handles first and each is
  // checked before its turn.
  std::vector<Handle<SceneObject>> children;
  for (Transform* t : object.transform().children()) children.emplace_back(&t->object());
  for (auto& child : children)
    if (child) RefreshSubtree(*child);
}

void Engine::OnActiveChanged(SceneObject& object) {
  ++componentsVersion_;
  RefreshSubtree(object);
}
void Engine::OnEnabledChanged(Component& component) {
  ++componentsVersion_;
  if (building_ == 0) RefreshComponent(component);
}

void Engine::ListStepping(Component& c) {
  if (!c.started_) startsPending_ = true;
  // One entry per component at most: if it stopped and runs again before the list was tidied, its
  // old entry still serves.
  if (c.listed_) return;
  c.listed_ = true;
  // Inserted by serial to keep the list sorted, which both the merge and the walk's search need: 5
  // joining 3 and 9 goes between them.
  const auto at = std::upper_bound(joining_.begin(), joining_.end(), c.serial_,
                                   [](std::uint64_t serial, const Stepper& s) { return serial < s.serial; });
  joining_.insert(at, Stepper{c.serial_, Handle<Component>(c)});
}

void Engine::MergeJoining() {
  if (joining_.empty()) return;
  const auto middle = static_cast<std::ptrdiff_t>(stepping_.size());
  std::move(joining_.begin(), joining_.end(), std::back_inserter(stepping_));
  joining_.clear();
  // Both halves are already sorted by serial, so one merge restores the order: 1, 4, 8 with 2, 9
  // appended becomes 1, 2, 4, 8, 9.
  std::inplace_merge(stepping_.begin(), stepping_.begin() + middle, stepping_.end(),
                     [](const Stepper& a, const Stepper& b) { return a.serial < b.serial; });
}

template <class Visit>
void Engine::WalkStepping(Visit&& visit) {
  // Only the outermost walk may merge. A merge during a nested walk would shift entries under the
  // outer walk's index.
  if (walking_ == 0) MergeJoining();
  ++walking_;
  std::uint64_t last = 0;
  std::size_t i = 0;
  for (;;) {
    // The list holds still during a walk; what begins to run joins aside.
    const Stepper* next = i < stepping_.size() ? &stepping_[i] : nullptr;
    if (!joining_.empty()) {
      // Finds the first newcomer after the last serial visited. With 2, 5, 9 listed, if visiting 5
      // makes 3 and 7 run, 7 is visited before 9, while 3 has been passed and waits for the next
      // walk.
      const auto joined =
          std::upper_bound(joining_.begin(), joining_.end(), last,
                           [](std::uint64_t serial, const Stepper& s) { return serial < s.serial; });
      if (joined != joining_.end() && (!next || joined->serial < next->serial)) next = &*joined;
    }
    if (!next) break;
    if (next == (i < stepping_.size() ? &stepping_[i] : nullptr)) ++i;
    // The serial and the component are taken before the visit, because the visit may grow joining_
    // and leave next pointing at moved storage.
    last = next->serial;
    if (Component* c = next->component.Raw()) visit(*c);
  }
  --walking_;
}

void Engine::StartPending() {
  if (!startsPending_) return;
  // Cleared before the walk, so a component that begins to run during it raises the flag again for
  // the next step.
  startsPending_ = false;
  WalkStepping([&](Component& c) {
    if (!c.started_ && c.IsRunning()) {
      c.started_ = true;
      SafeCall(&c, "started", [&] { c.OnStarted(); });
    }
  });
}

void Engine::LogFailure(const Component* component, const char* step, const std::string& what) {
  std::string where;
  if (component && component->IsAlive()) {
    where = TypeName(typeid(*component));
    if (component->object_) where += " on '" + component->object_->name + "'";
  } else {
    where = "(destroyed component)";
  }
  Log::Error(where + ", " + step + ": " + what);
}

// ---- Destruction ----

void Engine::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.MarkDestroyPending();
  // Only queued here; FlushDestroys does the work at the end of a step, so code still running in
  // this step can finish with the object. The pending mark makes a repeated request do nothing.
  pendingObjectDestroys_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object");
    return;
  }
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  ++componentsVersion_;
  pendingComponentDestroys_.emplace_back(&component);
}

void Engine::DestroyImmediate(SceneObject& object) { DestroyNow(object); }
void Engine::DestroyImmediate(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object");
    return;
  }
  DestroyComponentNow(component);
}

namespace {
// Lists a parent before its children, so teardown hooks run from the top of the tree downwards.
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.transform().children()) CollectSubtree(child->object(), out);
}
}  // namespace

void Engine::DestroyNow(SceneObject& object) { DestroyTrees({&object}); }

// Works in two phases: first the disabled and destroyed hooks run while the objects still exist,
// then the trees are detached, marked dead and removed from their scenes. Keeping game code in the
// first phase means it does not meet a partly removed tree.
void Engine::DestroyTrees(const std::vector<SceneObject*>& roots) {
  compactPending_ = true;
  ++componentsVersion_;
  std::vector<Handle<SceneObject>> alive(roots.begin(), roots.end());
  std::vector<SceneObject*> subtree;
  for (SceneObject* root : roots) CollectSubtree(*root, subtree);
  std::vector<Handle<Component>> doomed;
  for (SceneObject* o : subtree) {
    o->MarkDestroyPending();
    for (auto& c : o->components_) doomed.emplace_back(c.get());
  }
  for (auto& h : doomed) {
    Component* c = h.Raw();
    if (!c) continue;
    c->destroyPending_ = true;
    if (c->live_) {
      c->live_ = false;
      steppingStale_ = true;
      SafeCall(c, "disabled", [&] { c->OnDisabled(); });
    }
    // The disabled hook may already have destroyed the component, hence the second look at the
    // handle. A component that was never created gets no destroyed hook.
    if (h && c->created_) SafeCall(c, "destroyed", [&] { c->OnDestroyed(); });
  }
  // A hook may have destroyed a tree already; what is left is gathered again.
  subtree.clear();
  for (auto& root : alive) {
    if (!root) continue;
    Transform& t = root->transform();
    if (Transform* p = t.parent()) {
      // A root with a parent is taken out of the parent's child list, which would otherwise keep a
      // pointer to a freed transform.
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
      t.parent_ = nullptr;
    }
    CollectSubtree(*root, subtree);
  }
  // Mark everything dead first so nothing below sees a half-destroyed tree.
  for (SceneObject* o : subtree) {
    o->MarkDead();
    for (auto& c : o->components_) c->MarkDead();
  }
  // One pass over each scene the trees lie in, so that tearing down a scene
  // costs as much as its objects, not their square. The objects marked dead
  // just now are the only dead ones a scene holds (every destroy takes its
  // dead out before it returns), so the pass only looks at each one's flag.
  std::vector<Scene*> scenes;
  for (SceneObject* o : subtree)
    if (std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end()) scenes.push_back(o->scene_);
  // Ownership is collected here, so the objects are freed only when the function returns, after
  // the scene lists have been brought in order.
  std::vector<std::unique_ptr<SceneObject>> dying;
  for (Scene* scene : scenes)
    std::erase_if(scene->objects_, [&](std::unique_ptr<SceneObject>& p) {
      if (p->IsAlive()) return false;
      p->transform_->children_.clear();
      dying.push_back(std::move(p));
      return true;
    });
}

void Engine::DestroyComponentNow(Component& component) {
  ++componentsVersion_;
  Handle<Component> h(component);
  component.destroyPending_ = true;
  if (component.live_) {
    component.live_ = false;
    steppingStale_ = true;
    SafeCall(&component, "disabled", [&] { component.OnDisabled(); });
  }
  if (h && component.created_) SafeCall(&component, "destroyed", [&] { component.OnDestroyed(); });
  if (!h) return;
  auto& list = component.object().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    // The component is moved out before its slot is erased, so its destructor runs when the
    // object's list no longer contains it.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
  compactPending_ = true;
}

void Engine::FlushDestroys() {
  // The list is taken first because destroy hooks may request more. Component destroys requested
  // during this loop wait for the next flush.
  auto components = std::move(pendingComponentDestroys_);
  pendingComponentDestroys_.clear();
  for (auto& h : components)
    if (h) DestroyComponentNow(*h);
  // Taken only after the components are done, so an object whose destroy was requested by their
  // hooks still goes in this flush. A child that already died with its parent has an empty handle
  // and is skipped.
  auto objects = std::move(pendingObjectDestroys_);
  pendingObjectDestroys_.clear();
  for (auto& h : objects)
    if (h) DestroyNow(*h);
}

void Engine::CompactLists() {
  if (steppingStale_ || compactPending_) {
    // Components that stopped running leave the stepping list (they join it
    // again when they run again); destroyed ones are gone.
    steppingStale_ = false;
    // Newcomers are merged first, so those that have already stopped again are removed as well.
    MergeJoining();
    std::erase_if(stepping_, [](const Stepper& s) {
      Component* c = s.component.Raw();
      if (c && c->live_) return false;
      // Without this, ListStepping would take the component as still listed and it would get no
      // steps after being enabled again.
      if (c) c->listed_ = false;
      return true;
    });
  }
  // Lists hold dead entries only after something was destroyed or a sequence ended.
  if (!compactPending_) return;
  compactPending_ = false;
  std::erase_if(components_, [](const Handle<Component>& h) { return !h; });
  for (TypeList& list : typeLists_)
    std::erase_if(list.components, [](const Handle<Component>& h) { return !h; });
  for (auto& s : sequences_)
    if (!s.host) s.finished = true;
  std::erase_if(sequences_, [](RunningSequence& s) {
    if (!s.finished) return false;
    // The list owns the coroutine frames; a coroutine handle does not free its frame by itself.
    s.coro.destroy();
    return true;
  });
}

// ---- Sequences and delayed calls ----

SequenceHandle Engine::StartSequence(Component& host, Sequence sequence) {
  Sequence::Coro coro = sequence.Release();
  if (!coro) return {};
  const unsigned long long id = nextSequenceId_++;
  sequences_.push_back({id, Handle<Component>(host), coro});
  Resume(sequences_.back());
  return {id};
}

void Engine::Resume(RunningSequence& sequence) {
  // The vector may grow while the routine runs: keep the id, not the reference.
  const unsigned long long id = sequence.id;
  Sequence::Coro coro = sequence.coro;
  if (sequence.finished || coro.done()) return;
  if (!sequence.host) {
    sequence.finished = compactPending_ = true;
    return;
  }
  Component* host = sequence.host.Raw();
  // A leftover wait would describe the previous suspension. If the routine suspends without
  // setting a new one, ResumeWaiting does not find it due.
  coro.promise().wait = WaitKind::None;
  coro.resume();
  auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](auto& s) { return s.id == id; });
  // The routine may have caused the list to be emptied, for instance through Reset, and then its
  // frame is gone and must not be read.
  if (it == sequences_.end()) return;
  if (auto failure = coro.promise().failure) {
    coro.promise().failure = nullptr;
    try {
      // An exception pointer cannot be read directly, so the stored failure is thrown again here
      // to get at its message.
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      LogFailure(host && it->host ? host : nullptr, "sequence", e.what());
    } catch (...) {
      LogFailure(nullptr, "sequence", "unknown failure");
    }
    it->finished = true;
    compactPending_ = true;
  } else if (coro.done()) {
    it->finished = true;
    compactPending_ = true;
  }
}

void Engine::ResumeWaiting(WaitKind kind) {
  // The count is fixed beforehand: sequences started during this pass have already run to their
  // first wait and are not looked at until the next pass.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningSequence& s = sequences_[i];
    if (s.finished) continue;
    auto& p = s.coro.promise();
    bool due = false;
    if (kind == WaitKind::FixedStep) {
      // The comparison is strict, so a wait recorded at fixed step 7 is due at step 8 and not
      // within the same one.
      due = p.wait == WaitKind::FixedStep && p.waitFixed < fixedCount_;
    } else if (p.waitFrame < frameCount_) {
      if (p.wait == WaitKind::Frame) due = true;
      // Timed waits also sit behind the frame check above, so even a wait of zero seconds lasts
      // until a later step.
      if (p.wait == WaitKind::Seconds) due = timeTicks_ >= p.wakeTicks;
      if (p.wait == WaitKind::Until) {
        try {
          due = p.until();
        } catch (const std::exception& e) {
          LogFailure(s.host.Raw(), "sequence", e.what());
          s.finished = compactPending_ = true;
          continue;
        }
      }
    }
    if (due) Resume(sequences_[i]);
  }
}

// Only marks the sequence, so a routine can stop itself while it is running. Marked ones are no
// longer resumed, and their frames are freed in CompactLists.
void Engine::StopSequence(SequenceHandle handle) {
  for (auto& s : sequences_)
    if (s.id == handle.id) s.finished = compactPending_ = true;
}

void Engine::StopAllSequences(const Component& host) {
  for (auto& s : sequences_)
    if (s.host.Raw() == &host) s.finished = compactPending_ = true;
}

std::size_t Engine::RunningSequences() const {
  return static_cast<std::size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s.finished && s.host; }));
}

void Engine::CallLater(Component& target, std::string name, float seconds) {
  // The delay becomes an absolute tick: 0.5 s asked for at tick 1500000 is due at 2000000. A zero
  // or negative delay is due the next time RunDueCalls runs.
  calls_.push_back(
      {Handle<Component>(target), std::move(name), timeTicks_ + TicksOf(seconds), nextCallOrder_++});
}

void Engine::RunDueCalls() {
  std::vector<DelayedCall> due;
  for (auto& c : calls_)
    if (c.due <= timeTicks_) due.push_back(c);
  if (due.empty()) return;
  // Due calls leave the list before any of them runs, so a call that schedules itself again with
  // no delay waits for the next step instead of looping here.
  std::erase_if(calls_, [&](const DelayedCall& c) { return c.due <= timeTicks_; });
  // Calls falling due in the same step run by due time, and by order of request when the times are
  // equal.
  std::sort(due.begin(), due.end(),
            [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& call : due) {
    // Asked for at each call's turn, since an earlier call may have destroyed this target.
    Component* target = call.target.Raw();
    if (!target) continue;
    SafeCall(target, call.name.c_str(), [&] {
      if (!target->RunNamedCall(call.name))
        throw std::runtime_error("no operation named '" + call.name + "' can be called by name");
    });
  }
}

void Engine::AddStageHook(FrameStage stage, std::function<void(float)> hook) {
  stageHooks_[stage].push_back(std::move(hook));
}

void Engine::RunStage(FrameStage stage, float dt) {
  auto it = stageHooks_.find(stage);
  if (it == stageHooks_.end()) return;
  // Each hook has its own catch, so one that fails does not keep the others of the stage from
  // running.
  for (auto& hook : it->second) {
    try {
      hook(dt);
    } catch (const std::exception& e) {
      Log::Error(std::string("engine stage failed: ") + e.what());
    }
  }
}

// ---- The frame ----

void Engine::Frame(float realSeconds) {
  if (paused_) return;
  const float dt = std::clamp(realSeconds, 0.0f, kMaxFrameTime);
  frameTime_ = dt;
  ++framesPlayed_;
  // Game time is counted in whole microseconds: summing the float steps
  // would drift, and a wait of exactly 50 steps of 0.02 s would end a step late.
  Step(dt, TicksOf(dt), true);
}

void Engine::PlayFrame(float realSeconds) {
  if (paused_) return;
  const float dt = std::clamp(realSeconds, 0.0f, kMaxFrameTime);
  frameTime_ = dt;
  ++framesPlayed_;
  // A long frame is played as several steps of at most kMaxStepTime, drawn
  // once at the end: the game behaves the same at a low frame rate as at
  // one of kMaxStepTime (trampoline landings, tweens, animation, sequences
  // and the racers' motion all see short steps, each counted as a frame).
  const long long ticks = TicksOf(dt);
  if (timeHeld_) {
    // Held time has no stretch to play out: one step, drawn.
    Step(0, 0, true);
    return;
  }
  const int steps = StepsOf(dt);
  long long done = 0;
  for (int i = 0; i < steps; ++i) {
    // Each boundary is computed from the whole, so no ticks are lost to division: 100000 ticks in
    // 3 steps end at 33333, 66666 and 100000, giving steps of 33333, 33333 and 33334.
    const long long next = ticks * (i + 1) / steps;
    Step(static_cast<float>(static_cast<double>(next - done) / kTicksPerSecond), next - done, i + 1 == steps);
    done = next;
  }
}

int Engine::StepsOf(float realSeconds) {
  const float dt = std::clamp(realSeconds, 0.0f, kMaxFrameTime);
  // The small allowance keeps float error from adding a step: 0.1 s is 3 steps even if the
  // quotient comes out slightly above 3. A frame of zero length still gets one step, and the
  // longest, a third of a second, gets 10.
  return std::max(1, static_cast<int>(std::ceil(dt / kMaxStepTime - 1e-3f)));
}

void Engine::SetClock(const Clock& clock) {
  timeTicks_ = clock.ticks;
  time_ = static_cast<double>(timeTicks_) / kTicksPerSecond;
  fixedAccumulator_ = std::clamp(clock.fixedAccumulator, 0.0f, kFixedStep);
}

void Engine::Step(float dt, long long ticks, bool draw) {
  // Clears the flag when Step is left by any path, an exception included.
  struct Stepping {
    bool& flag;
    explicit Stepping(bool& f) : flag(f) { flag = true; }
    ~Stepping() { flag = false; }
  } stepping(inStep_);
  // While time is held a step is still a frame to the interface (a touch's
  // phases, a press seen once) and none to the game: its clock, fixed steps,
  // scene loads, sequences, calls, animation and tweens stay where they are,
  // and only the components that run while held get their steps. A change
  // of the hold during a step counts from the next.
  const bool held = timeHeld_;
  if (held) dt = 0, ticks = 0;
  // To the game every step is a frame of its own, only not drawn.
  ++frameCount_;
  timeTicks_ += ticks;
  time_ = static_cast<double>(timeTicks_) / kTicksPerSecond;
  deltaTime_ = dt;

  Keyboard::BeginStep(dt);
  Input::BeginFrame();
  if (!held) {
    AdvanceSceneOperations();
    StartPending();
  }

  fixedAccumulator_ += dt;
  int steps = 0;
  // The tolerance lets a sum that falls just short of 0.02 count as a full step. Three steps of
  // 1/30 s run 1, 2 and 2 fixed steps, carrying about 0.0133, 0.0067 and 0 s over.
  while (!held && fixedAccumulator_ >= kFixedStep - 1e-6f && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
    ++fixedCount_;
    WalkStepping([&](Component& c) {
      if (c.IsRunning() && c.started_) SafeCall(&c, "fixed step", [&] { c.OnFixedStep(); });
    });
    RunStage(FrameStage::Physics, kFixedStep);
    ResumeWaiting(WaitKind::FixedStep);
  }
  // At the limit, the backlog is cut to one fixed step so it cannot pile up. A single step of 1/3
  // s runs 8 fixed steps, and of the roughly 0.173 s left only 0.02 is kept.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, kFixedStep);

  const auto runsNow = [held](const Component& c) { return c.IsRunning() && (!held || c.runsWhileTimeHeld); };
  WalkStepping([&](Component& c) {
    if (!runsNow(c)) return;
    // Catches components that began to run after StartPending, and those that run while time is
    // held, when StartPending is skipped. Their first frame step follows at once unless the
    // started hook stopped or destroyed them.
    if (!c.started_) {
      const Handle<Component> alive(c);
      c.started_ = true;
      SafeCall(&c, "started", [&] { c.OnStarted(); });
      if (!alive || !c.IsRunning()) return;
    }
    SafeCall(&c, "frame step", [&] { c.OnFrame(); });
  });

  if (!held) {
    // This pass also serves timed and conditional waits. It comes after the frame steps, so
    // sequences and then delayed calls see what the components did in this step.
    ResumeWaiting(WaitKind::Frame);
    RunDueCalls();
    RunStage(FrameStage::Animation, dt);
    RunStage(FrameStage::Tweens, dt);
  }

  WalkStepping([&](Component& c) {
    if (runsNow(c) && c.started_) SafeCall(&c, "after-frame step", [&] { c.OnAfterFrame(); });
  });

  if (draw) RunStage(FrameStage::Render, dt);
  FlushDestroys();
  // Has to follow the flush, whose destroys leave the empty handles removed here, and runs outside
  // the walks because it shifts the stepping list.
  CompactLists();
}

void Engine::HoldTime(bool held) {
  if (held == timeHeld_) return;
  timeHeld_ = held;
  onTimeHeldChanged.Notify(held);
}

void Engine::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  onFocusChanged.Notify(focused);
}

void Engine::Quit() {
  // Every component hears of the quit, disabled and inactive ones too (a
  // singleton that is switched off must still stop handing itself out).
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].Raw()) SafeCall(c, "quit", [&] { c->OnQuit(); });
  // Nothing runs after the quit: the routines waiting in sequences are
  // destroyed now rather than left to outlive the process's last frame.
  DestroyAllSequences();
  calls_.clear();
}

void Engine::DestroyAllSequences() {
  // A routine's locals may stop other sequences as they go: take the list first.
  auto sequences = std::move(sequences_);
  // A moved-from vector has no guaranteed contents, so it is cleared explicitly before routines'
  // locals can reach it.
  sequences_.clear();
  for (auto& s : sequences) s.coro.destroy();
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  onPauseChanged.Notify(paused);
}

void Engine::Reset() {
  ++componentsVersion_;
  paused_ = false;
  timeHeld_ = false;
  focused_ = true;
  DestroyAllSequences();
  calls_.clear();
  operations_.clear();
  pendingObjectDestroys_.clear();
  pendingComponentDestroys_.clear();
  while (!scenes_.empty()) UnloadNow(*scenes_.back());
  // Disabled and destroyed hooks run during the unloading above and may have started sequences or
  // delayed calls, so both are cleared a second time.
  DestroyAllSequences();
  calls_.clear();
  components_.clear();
  // Only the contents go. Each type's slot number is a static in Registry and outlives a reset, so
  // the slots and their matchers must stay.
  for (TypeList& list : typeLists_) list.components.clear();
  stepping_.clear();
  joining_.clear();
  steppingStale_ = startsPending_ = false;
  activeScene_ = nullptr;
  time_ = 0;
  timeTicks_ = 0;
  deltaTime_ = 0;
  frameTime_ = 0;
  fixedAccumulator_ = 0;
  frameCount_ = 0;
  framesPlayed_ = 0;
  fixedCount_ = 0;
  Input::Reset();
  Keyboard::Reset();
}

}  // namespace hop
