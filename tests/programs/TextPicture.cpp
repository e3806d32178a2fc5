// Draws one text in the desktop window and writes the frame as PNG, for the
// tests that measure drawn glyphs: a flat dark background, the text in white
// at the given size, left-aligned in a box across the window's middle.
//   hop_text_picture OUT.png SIZE TEXT
#include "tests/programs/TextPicture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/render/DrawStyle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

int main(int argc, char** argv) {
  using namespace hop;
  if (argc != 4) {
    std::fprintf(stderr, "usage: hop_text_picture OUT.png SIZE TEXT\n");
    return 2;
  }
  App app;
  app.name = "Text picture";
  app.start = [&] {
    Engine& engine = Engine::Get();
    Scene& scene = engine.ActiveScene();
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {TextPicture::kWidth, TextPicture::kHeight};
    root.AddComponent<UiRect>();
    root.AddComponent<Image>().color = {0.1f, 0.12f, 0.2f, 1};
    SceneObject& label = scene.CreateObject("Text", &root.transform());
    UiRect& rect = label.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {TextPicture::kBox.x, TextPicture::kBox.y};
    rect.sizeDelta = {TextPicture::kBox.width, TextPicture::kBox.height};
    Text& text = label.AddComponent<Text>();
    text.text = argv[3];
    text.fontSize = static_cast<float>(std::atof(argv[2]));
    text.alignment = TextAlignment::Left;
    text.shrinkToFit = false;
  };
  app.drawStyle = [] { return std::make_unique<DrawStyle>(); };
  app.desktop.width = TextPicture::kWidth;
  app.desktop.height = TextPicture::kHeight;
  app.desktop.screenshot = argv[1];
  app.desktop.seconds = 2 / 60.0;
  switch (DesktopPlatform::Run(app).status) {
    case RunStatus::Ran:
      return 0;
    case RunStatus::ScreenshotFailed:
      return 1;
    case RunStatus::NoWindow:
      break;
  }
  return 3;
}
