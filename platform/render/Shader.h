// Global shader properties: values by name that every material reads, such
// as the palette colours and the floor projection. They keep their last
// written value for the whole run.
#pragma once
#include <string_view>

#include "platform/render/ShaderProperties.h"

namespace hop::Shader {

void SetGlobalColor(std::string_view name, const Color& value);
void SetGlobalFloat(std::string_view name, float value);
void SetGlobalVector(std::string_view name, const Vector4& value);
void SetGlobalMatrix(std::string_view name, const Matrix4& value);
void SetGlobalTexture(std::string_view name, Handle<RenderTexture> value);

Color GetGlobalColor(std::string_view name);
float GetGlobalFloat(std::string_view name);
Vector4 GetGlobalVector(std::string_view name);
Matrix4 GetGlobalMatrix(std::string_view name);
Handle<RenderTexture> GetGlobalTexture(std::string_view name);

// All global properties, for drawing backends and tests.
ShaderProperties& Globals();

}  // namespace hop::Shader
