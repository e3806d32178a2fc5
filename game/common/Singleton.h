// Scene-wide single components found on demand. A concrete class derives
// from Singleton<Itself>; Instance finds the live one in the loaded scenes.
// The quitting flag is shared by all of them (set once, at application quit).
#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace hop {

class SingletonBase : public Behaviour {
 public:
  static bool Quitting() { return quitting_; }
  void OnQuit() override { quitting_ = true; }

 protected:
  static inline bool quitting_ = false;
  // For tests that simulate a fresh process.
 public:
  static void ResetQuittingForTests() { quitting_ = false; }
};

template <class T>
class Singleton : public SingletonBase {
 public:
  // Authored: register at creation, survive scene loads, remove duplicates.
  bool _persistent = false;

  static Handle<T> Instance() {
    const std::string name = TypeName(typeid(T));
    if (Quitting()) {
      Log::Warning("[Singleton<" + name +
                   ">] Instance will not be returned because the application is quitting.");
      return {};
    }
    if (_instance) return _instance;
    _instance = FindInstance();
    if (_instance) return _instance;
    Log::Info("[Singleton<" + name +
              ">] An instance is needed in the scene and no existing instances were found, returning null");
    return {};
  }

  void OnCreated() override {
    if (_persistent) {
      // A live instance other than this one: this is a later duplicate. (An
      // earlier Instance() call may already have registered this very one.)
      if (_instance && _instance.Raw() != this) {
        Engine::Get().DestroyImmediate(object());
        return;
      }
      _instance = FindInstance();
      Engine::Get().MarkSurvivor(object());
    }
    OnAwake();
  }

 protected:
  virtual void OnAwake() {}

 private:
  static Handle<T> FindInstance() {
    auto found = Engine::Get().FindAll<T>();
    if (found.empty()) return {};
    if (found.size() == 1) {
      _instance = found.front();
      return _instance;
    }
    const std::string name = TypeName(typeid(T));
    Log::Warning("[Singleton<" + name + ">] There should never be more than one Singleton of type " + name +
                 " in the scene, but " + std::to_string(found.size()) +
                 " were found. The first instance found will be used, and all others will be destroyed.");
    for (std::size_t i = 1; i < found.size(); ++i) Engine::Get().Destroy(*found[i]);
    return found.front();
  }

  static inline Handle<T> _instance;
};

}  // namespace hop
