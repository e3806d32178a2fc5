/*
 * Forwards reads and writes by name to one process-wide property set, so a value set here is seen
 * by whoever reads Globals(). Kinds share the same names: after SetGlobalFloat on a name that held
 * a colour, GetGlobalColor gives transparent black.
 */
#include "platform/render/Shader.h"

namespace hop::Shader {

ShaderProperties& Globals() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static ShaderProperties globals;
  return globals;
}

void SetGlobalColor(std::string_view name, const Color& value) { Globals().SetColor(name, value); }
void SetGlobalFloat(std::string_view name, float value) { Globals().SetFloat(name, value); }
void SetGlobalVector(std::string_view name, const Vector4& value) { Globals().SetVector(name, value); }
void SetGlobalMatrix(std::string_view name, const Matrix4& value) { Globals().SetMatrix(name, value); }
void SetGlobalTexture(std::string_view name, Handle<RenderTexture> value) {
  Globals().SetTexture(name, std::move(value));
}

Color GetGlobalColor(std::string_view name) { return Globals().GetColor(name); }
float GetGlobalFloat(std::string_view name) { return Globals().GetFloat(name); }
Vector4 GetGlobalVector(std::string_view name) { return Globals().GetVector(name); }
Matrix4 GetGlobalMatrix(std::string_view name) { return Globals().GetMatrix(name); }
Handle<RenderTexture> GetGlobalTexture(std::string_view name) { return Globals().GetTexture(name); }

}  // namespace hop::Shader
