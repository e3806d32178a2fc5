// A small user-interface scene for the toolkit's tests: a portrait screen,
// a canvas with the input router, and helpers to add rectangles and to tap.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace hop {

class UiTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Input::Reset();
    TextInput::Reset();
    Log::Clear();
    Log::SetEcho(false);
    Screen::SetSize(1080, 1920);
    canvasObject = &NewObject("Canvas", nullptr);
    canvas = &canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<UiRect>();
    Engine::Get().ActiveScene().CreateObject("Input").AddComponent<UiInput>();
  }
  void TearDown() override {
    Engine::Get().Reset();
    Input::Reset();
    TextInput::Reset();
  }

  SceneObject& NewObject(const std::string& name, SceneObject* parent) {
    return Engine::Get().ActiveScene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  // A rectangle covering the given fraction of its parent.
  UiRect& AddRect(SceneObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    UiRect& rect = NewObject(name, &parent).AddComponent<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    return rect;
  }
  void Frame() { Engine::Get().Frame(1 / 60.0f); }
  void Tap(Vector2 p) {
    Input::FingerDown(0, p);
    Frame();
    Input::FingerUp(0);
    Frame();
  }

  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace hop
