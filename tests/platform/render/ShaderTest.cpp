/*
 * Checks the global shader values, a single table keyed by name that the fixture clears before and
 * after each test, since it outlives them. Setters write by name, and a getter finds a value only
 * if it was stored as the same kind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Shader.h"

namespace hop {
namespace {

class ShaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Shader::Globals().Clear(); }
  void TearDown() override { Shader::Globals().Clear(); }
};

TEST_F(ShaderTest, GlobalsReadBackWhatWasWritten) {
  Shader::SetGlobalColor("_FogColor", Color{0.1f, 0.2f, 0.3f, 1});
  Shader::SetGlobalVector("_RenderTex_ST", Vector4(10, 20, 1, 2));
  Shader::SetGlobalMatrix("_CameraMatrix", Matrix4(2));
  Shader::SetGlobalFloat("_Scale", 3);
  EXPECT_EQ(Shader::GetGlobalColor("_FogColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(Shader::GetGlobalVector("_RenderTex_ST"), Vector4(10, 20, 1, 2));
  EXPECT_EQ(Shader::GetGlobalMatrix("_CameraMatrix"), Matrix4(2));
  EXPECT_EQ(Shader::GetGlobalFloat("_Scale"), 3);
  // Writing a name again replaces its value.
  Shader::SetGlobalColor("_FogColor", Color{1, 1, 1, 1});
  EXPECT_EQ(Shader::GetGlobalColor("_FogColor"), (Color{1, 1, 1, 1}));
}

TEST_F(ShaderTest, UnsetOrOtherKindReadsZero) {
  Shader::SetGlobalFloat("_Scale", 3);
  EXPECT_EQ(Shader::GetGlobalColor("_Missing"), (Color{0, 0, 0, 0}));
  // The name exists but holds a float, so a getter of another kind answers as if it had never been
  // set, with zeros or an empty handle and no error.
  EXPECT_EQ(Shader::GetGlobalColor("_Scale"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(Shader::GetGlobalMatrix("_Scale"), Matrix4(0));
  EXPECT_FALSE(Shader::GetGlobalTexture("_Scale"));
}

TEST_F(ShaderTest, GlobalTextureIsAbsentOnceItsTextureIsGone) {
  auto texture = std::make_unique<RenderTexture>(4, 2);
  Shader::SetGlobalTexture("_RenderTex", *texture);
  EXPECT_EQ(Shader::GetGlobalTexture("_RenderTex").Raw(), texture.get());
  // The table does not keep the texture alive; its entry reads as empty once the owner frees it.
  texture.reset();
  EXPECT_FALSE(Shader::GetGlobalTexture("_RenderTex"));
}

}  // namespace
}  // namespace hop
