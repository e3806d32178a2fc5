// Fuzz targets of the content and storage readers: one binary, the target
// chosen by HOP_FUZZ_TARGET. Each target feeds the bytes to a reader the game
// uses; a crash, a sanitizer report or a leak is a finding, a refused input
// (ContentError, a logged warning) is the reader doing its job.
//
// Adding a target is one line in kTargets: its name, the folders of its seed
// inputs (relative to the source tree) and the call.
//
//   HOP_FUZZ_TARGET=level build/fuzz/hop_fuzz -max_total_time=30 CORPUS_DIR SEED_DIR
//   HOP_FUZZ_TARGET=list build/fuzz/hop_fuzz      (prints "name seed-folder..." per target)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/look/ColorPalette.h"
#include "game/scenes/LevelBuilder.h"
#include "platform/anim/AnimationGraph.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

// Reads `text` as one JSON object of the asset's fields.
template <class Asset>
void ReadAsset(const std::string& text, Asset& asset) {
  const Json json = Resources::ParseJson(text, "fuzz.json");
  asset.ReadFrom(JsonFields(json, "fuzz.json"));
}

void ReadSettings(const std::string& text) {
  auto backend = std::make_unique<MemorySettings>();
  backend->record = text;
  Settings::Use(std::move(backend));
  Settings::GetString("PLAYER");
  Settings::GetFloat("speedDrag");
}

void ReadProfile(const std::string& text) {
  Settings::Use(std::make_unique<MemorySettings>());
  Settings::SetString(PlayerDirector::kRecordKey, text);
  PlayerDirector profile;
  profile.LoadPlayer();
}

void ReadLevel(const std::string& text) {
  Engine& engine = Engine::Get();
  engine.Reset();
  Transform& parent = engine.ActiveScene().CreateObject("Levels").transform();
  if (LevelManager* level = LevelBuilder::Build("Fuzz", text, parent, 4)) level->object().SetActive(true);
  engine.Reset();
}

void ReadAnimation(const std::string& text) {
  AnimationGraph::FromJson(Resources::ParseJson(text, "fuzz.json"), "fuzz.json");
}

void ReadPalette(const std::string& text) {
  ColorPalette palette;
  ReadAsset(text, palette);
}

void ReadTuning(const std::string& text) {
  GameParameters parameters;
  ReadAsset(text, parameters);
}

void ReadLayers(const std::string& text) {
  LayerManager layers;
  ReadAsset(text, layers);
}

// A sound file: decoded whole, and as a looping music stream for a few seconds.
void ReadSound(const std::string& bytes) {
  const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size());
  try {
    DecodeSound(data, "fuzz.ogg");
  } catch (const SoundError&) {
  }
  if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0) return;
  VorbisStream stream(std::make_shared<const std::vector<unsigned char>>(data.begin(), data.end()),
                      "fuzz.ogg");
  std::vector<std::int16_t> out(static_cast<std::size_t>(stream.channels()) * 4096);
  for (int i = 0; i < 16; ++i) stream.Read(out);
}

// A model file: any failure but a ContentError naming the file is a finding.
void ReadModel(const std::string& bytes) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  try {
    Model::FromGlb(data, "fuzz.glb");
  } catch (const ContentError&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the model reader let through: %s\n", e.what());
    std::abort();
  }
}

void ReadImage(const std::string& bytes) {
  Texture texture(2, 2);
  texture.LoadImage(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// A font file: checked, then every kind of text the game draws laid out
// through it (outlines, metrics and kerning pairs).
void ReadFont(const std::string& bytes) {
  std::unique_ptr<Font> font;
  try {
    font = std::make_unique<Font>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  } catch (const std::runtime_error&) {
    return;
  }
  font->Place("Level 12 NEXT AV To Wa \u00e9\u00df\u0416\u03a9 0123456789 !?%", {{0, 0, 400, 100}});
}

struct Target {
  const char* name;
  const char* seeds;  // folders or files, separated by spaces
  void (*run)(const std::string& bytes);
};

constexpr Target kTargets[] = {
    {"settings", "fuzz/seeds/settings", ReadSettings},
    {"profile", "fuzz/seeds/profile", ReadProfile},
    {"level", "content/Levels", ReadLevel},
    {"animation", "content/Animations", ReadAnimation},
    {"palette", "content/Palettes", ReadPalette},
    {"tuning", "content/GameParameters.json", ReadTuning},
    {"layers", "content/LayerManager.json", ReadLayers},
    {"sound", "content/Sounds", ReadSound},
    {"model", "content/Models fuzz/seeds/model", ReadModel},
    {"image", "content/UI fuzz/seeds/image", ReadImage},
    {"font", "content/Fonts fuzz/seeds/font", ReadFont},
};

const Target* gTarget = nullptr;

}  // namespace
}  // namespace hop

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace hop;
  const char* name = std::getenv("HOP_FUZZ_TARGET");
  if (name && std::strcmp(name, "list") == 0) {
    for (const Target& t : kTargets) std::printf("%s %s\n", t.name, t.seeds);
    std::exit(0);
  }
  for (const Target& t : kTargets)
    if (name && std::strcmp(name, t.name) == 0) gTarget = &t;
  if (!gTarget) {
    std::fprintf(stderr, "HOP_FUZZ_TARGET must name a target (HOP_FUZZ_TARGET=list lists them)\n");
    std::exit(2);
  }
  Log::SetEcho(false);
  Resources::SetContentDir(HOP_CONTENT_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    hop::gTarget->run(bytes);
  } catch (const std::exception&) {
    // Refused input: the readers report bad content by throwing.
  }
  hop::Log::Clear();
  return 0;
}
