// Models from glTF binaries: the game's own files read with their parts,
// normals and materials; an unreadable file is an error naming it and an
// empty model; stretching keeps the rounded ends at their size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Model.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    Model::ClearCache();
    Resources::SetContentDir(HOP_SOURCE_DIR "/content");
  }
  void TearDown() override {
    Model::ClearCache();
    Resources::SetContentDir(HOP_SOURCE_DIR "/content");
  }
};

TEST_F(ModelTest, TheGamesModelsHaveTrianglesNormalsAndSeveralMaterials) {
  struct Case {
    const char* name;
    const char* material;  // one material it must have
  };
  const Case cases[] = {
      {"Models/Character000", "Racer"}, {"Models/Coin", "Gold"},        {"Models/Trampoline", "_Color2"},
      {"Models/Exit", "Chequer dark"},  {"Models/Floor", "_Color"},     {"Models/Rail", "_EdgeColor"},
      {"Models/Obstacle", "Hazard"},    {"Models/CoinBig", "Gold rim"}, {"Models/Block", "_GradColor"},
  };
  for (const Case& c : cases) {
    const auto model = Model::Load(c.name);
    ASSERT_FALSE(model->empty()) << c.name;
    EXPECT_GE(model->parts.size(), 2u) << c.name;
    bool found = false;
    for (const ModelPart& part : model->parts) {
      found = found || part.material == c.material;
      EXPECT_EQ(part.mesh.normals.size(), part.mesh.vertices.size()) << c.name;
      EXPECT_EQ(part.mesh.triangles.size() % 3, 0u) << c.name;
      EXPECT_GE(part.mesh.triangles.size(), 3u) << c.name;
      for (const Vector3& n : part.mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << c.name;
    }
    EXPECT_TRUE(found) << c.name << " has no material " << c.material;
    EXPECT_GT(model->bounds.size().x, 0) << c.name;
  }
  EXPECT_EQ(Log::ErrorCount(), 0u);
  // The racer stands on the ground and looks along +z: its eyes are in front.
  const auto racer = Model::Load("Models/Character000");
  EXPECT_NEAR(racer->bounds.min.y, 0, 0.05f);
  for (const ModelPart& part : racer->parts)
    if (part.material == "Eye black") {
      EXPECT_GT(part.mesh.bounds.center().z, 0.3f);
    }
}

// Each model carries a coarser copy for where it is small on the screen:
// the same parts in the same order and materials, fewer triangles, a
// detail too small to see from afar (the coin's stamp) left out, and stretched
// with its model.
TEST_F(ModelTest, EveryModelHasAFarCopyOfItsPartsWithFewerTriangles) {
  auto triangles = [](const std::vector<ModelPart>& parts) {
    std::size_t n = 0;
    for (const ModelPart& p : parts) n += p.mesh.triangles.size() / 3;
    return n;
  };
  for (const char* name : {"Models/Character000", "Models/Coin", "Models/CoinBig", "Models/Trampoline",
                           "Models/Exit", "Models/Floor", "Models/Rail", "Models/Obstacle", "Models/Block"}) {
    const auto model = Model::Load(name);
    ASSERT_EQ(model->farParts.size(), model->parts.size()) << name;
    for (std::size_t i = 0; i < model->parts.size(); ++i)
      EXPECT_EQ(model->farParts[i].material, model->parts[i].material) << name;
    EXPECT_LE(triangles(model->farParts), triangles(model->parts)) << name;
    EXPECT_GT(triangles(model->farParts), 0u) << name;
  }
  // The round ones are cut much more coarsely (the slabs are bevelled boxes either way).
  for (const char* name :
       {"Models/Character000", "Models/Coin", "Models/Trampoline", "Models/Exit", "Models/Obstacle"}) {
    const auto model = Model::Load(name);
    EXPECT_LT(triangles(model->farParts), triangles(model->parts) * 3 / 4) << name;
  }
  const auto coin = Model::Load("Models/Coin");
  for (std::size_t i = 0; i < coin->parts.size(); ++i)
    if (coin->parts[i].material == "Gold stamp") {
      EXPECT_FALSE(coin->parts[i].mesh.triangles.empty());
      EXPECT_TRUE(coin->farParts[i].mesh.triangles.empty());
    }
  const auto rail = Model::Load("Models/Rail")->Fitted(Vector3(1, 1, 30));
  for (const ModelPart& part : rail->farParts)
    for (const Vector3& v : part.mesh.vertices) EXPECT_LE(std::abs(v.z), 15 + 1e-3f);
  float reach = 0;
  for (const ModelPart& part : rail->farParts)
    for (const Vector3& v : part.mesh.vertices) reach = std::max(reach, std::abs(v.z));
  EXPECT_NEAR(reach, 15, 1e-3f);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(ModelTest, AnUnreadableModelIsAnErrorNamingTheFileAndDrawsNothing) {
  const fs::path dir = fs::temp_directory_path() / ("hop-models-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Models");
  std::ofstream(dir / "Models" / "Broken.glb", std::ios::binary) << "glTF but not really";
  Resources::SetContentDir(dir.string());
  for (const char* name : {"Models/Broken", "Models/Missing"}) {
    Log::Clear();
    const auto model = Model::Load(name);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->empty()) << name;
    const auto errors = Log::LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_NE(errors[0].find(std::string(name) + ".glb"), std::string::npos) << errors[0];
  }
  // Garbage from memory throws, naming where it came from.
  const std::uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_THROW(Model::FromGlb(junk, "junk.glb"), ContentError);
  fs::remove_all(dir);
}

// A glTF binary of `json` and a buffer of `bin` bytes.
std::vector<std::uint8_t> Glb(const std::string& json, const std::string& bin) {
  std::string j = json, b = bin;
  while (j.size() % 4) j += ' ';
  while (b.size() % 4) b += '\0';
  auto u32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  std::string out = "glTF";
  u32(out, 2);
  u32(out, static_cast<std::uint32_t>(12 + 8 + j.size() + (b.empty() ? 0 : 8 + b.size())));
  u32(out, static_cast<std::uint32_t>(j.size()));
  out += "JSON" + j;
  if (!b.empty()) {
    u32(out, static_cast<std::uint32_t>(b.size()));
    out += std::string("BIN\0", 4) + b;
  }
  return {out.begin(), out.end()};
}

// One triangle: `accessor` is spliced into the POSITION accessor, `nodes` is
// the node list and `roots` the scene's.
std::vector<std::uint8_t> Triangle(const std::string& accessor, const std::string& nodes = R"([{"mesh":0}])",
                                   const std::string& roots = "[0]") {
  std::string bin(36, '\0');
  const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::memcpy(bin.data(), corners, sizeof corners);
  const std::string json =
      R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":)" + roots + R"(}],"nodes":)" + nodes +
      R"(,"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
      R"("accessors":[{"bufferView":0,"componentType":5126,"type":"VEC3",)" +
      accessor + R"(}],"bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36}]})";
  return Glb(json, bin);
}

TEST_F(ModelTest, ATriangleFileReadsAndDamagedCountsOffsetsAndTreesAreRefused) {
  // The well-formed file the cases below damage.
  const auto good = Model::FromGlb(Triangle(R"("count":3)"), "good.glb");
  ASSERT_EQ(good->parts.size(), 1u);
  EXPECT_EQ(good->parts[0].mesh.vertices.size(), 3u);

  // Each of 40 nodes listing the next twice: 2^40 paths through 40 nodes.
  std::string doubled = "[";
  for (int i = 0; i < 40; ++i)
    doubled += std::string(i ? "," : "") + "{\"mesh\":0,\"children\":[" + std::to_string(i + 1) + "," +
               std::to_string(i + 1) + "]}";
  doubled += ",{\"mesh\":0}]";
  std::string deep = R"({"a":)";
  for (int i = 0; i < 5000; ++i) deep += "[";
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      // count * 12 wraps around to a small size.
      {"a count whose size overflows", Triangle(R"("count":6148914691236517206)")},
      {"a count of 2^62", Triangle(R"("count":4611686018427387904)")},
      {"a count past the buffer", Triangle(R"("count":4)")},
      {"a huge offset", Triangle(R"("count":3,"byteOffset":18446744073709551600)")},
      {"an offset past the view", Triangle(R"("count":3,"byteOffset":4)")},
      {"repeated children", Triangle(R"("count":3)", doubled)},
      {"a cycle", Triangle(R"("count":3)", R"([{"mesh":0,"children":[1]},{"mesh":0,"children":[0]}])")},
      {"its own child", Triangle(R"("count":3)", R"([{"mesh":0,"children":[0]}])")},
      {"a missing child", Triangle(R"("count":3)", R"([{"mesh":0,"children":[7]}])")},
      {"a missing root", Triangle(R"("count":3)", R"([{"mesh":0}])", "[3]")},
      {"a root reached twice", Triangle(R"("count":3)", R"([{"mesh":0}])", "[0,0]")},
      {"JSON nested 5,000 deep", Glb(deep, "")},
  };
  for (const auto& c : cases) {
    try {
      Model::FromGlb(c.bytes, "bad.glb");
      ADD_FAILURE() << c.what << ": read";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.glb"), std::string::npos) << c.what << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.what << ": not a ContentError: " << e.what();
    }
  }
}

TEST_F(ModelTest, StretchingKeepsTheBorderAtItsSizeAndScalesTheMiddle) {
  const auto floor = Model::Load("Models/Floor");
  ASSERT_FALSE(floor->empty());
  const Vector3 size(10, 1, 48);
  const auto fitted = floor->Fitted(size, Vector3(0.18f), Vector3(0, 2, 0));
  EXPECT_EQ(fitted->bounds.center(), Vector3(0, 2, 0));
  Bounds around;
  bool first = true;
  for (const ModelPart& part : fitted->parts)
    for (const Vector3& v : part.mesh.vertices) {
      if (first) around = Bounds::FromCenterAndSize(v, Vector3(0));
      around.Encapsulate(v);
      first = false;
    }
  EXPECT_NEAR(around.size().x, 10, 1e-3f);
  EXPECT_NEAR(around.size().z, 48, 1e-3f);
  EXPECT_NEAR(around.center().y, 2, 1e-3f);
  // The top face's flat part stops one bevel short of the edge, as authored.
  float flatEdge = 0;
  for (const ModelPart& part : fitted->parts)
    for (std::size_t i = 0; i < part.mesh.vertices.size(); ++i)
      if (part.mesh.normals[i].y > 0.999f) flatEdge = std::max(flatEdge, part.mesh.vertices[i].x);
  EXPECT_NEAR(flatEdge, 5 - 0.18f, 0.01f);
}

// A part that repeats (a trampoline's springs) is copied along the middle a
// stretch widens, each copy at its authored size, instead of being stretched
// into one wide smear; a wider trampoline gets more copies, near and far.
TEST_F(ModelTest, ARepeatedPartIsCopiedAlongTheStretchedMiddleAtItsOwnSize) {
  const auto trampoline = Model::Load("Models/Trampoline");
  ASSERT_FALSE(trampoline->empty());
  std::size_t repeated = trampoline->parts.size();
  for (std::size_t i = 0; i < trampoline->parts.size(); ++i)
    if (trampoline->parts[i].repeat > 0) repeated = i;
  ASSERT_LT(repeated, trampoline->parts.size()) << "the trampoline has no repeated springs";
  const ModelPart& authored = trampoline->parts[repeated];
  const Vector3 border(0.95f, 0, 0.95f);
  std::size_t last = 0;
  for (const float size : {2.0f, 3.6f, 9.0f}) {
    const auto fitted = trampoline->Fitted(Vector3(size, 1.2f, 2), border);
    for (const auto* list : {&fitted->parts, &fitted->farParts}) {
      const Mesh& mesh = (*list)[repeated].mesh;
      const Mesh& source = (list == &fitted->parts ? trampoline->parts : trampoline->farParts)[repeated].mesh;
      const float width = source.bounds.size().x;
      ASSERT_GT(source.vertices.size(), 0u);
      ASSERT_EQ(mesh.vertices.size() % source.vertices.size(), 0u) << size;
      const std::size_t copies = mesh.vertices.size() / source.vertices.size();
      // About one per spacing along the middle, and at least one.
      const float middle = size - 2 * border.x;
      EXPECT_EQ(copies,
                std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(middle / authored.repeat))))
          << size;
      // Each copy keeps its size: the copies span the middle plus one copy's width.
      float x0 = 1e9f, x1 = -1e9f;
      for (const Vector3& v : mesh.vertices) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
      EXPECT_NEAR(x1 - x0, middle - middle / static_cast<float>(copies) + width, 0.02f) << size;
      if (list == &fitted->parts) {
        EXPECT_GT(copies, last) << size;
        last = copies;
      }
    }
  }
}

}  // namespace
}  // namespace hop
