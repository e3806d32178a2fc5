// Named values a shader reads: colours, floats, 4-component vectors, 4 x 4
// matrices and render textures. A material holds one set; the global
// properties every material sees are another. A name holds one value; setting
// it again, of any kind, replaces it. Reading a name that is not set, or is
// set to another kind, gives zero (transparent black, a zero vector or
// matrix, no texture).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/maths/Math.h"
#include "platform/render/RenderTexture.h"

namespace hop {

class ShaderProperties {
 public:
  void SetColor(std::string_view name, const Color& value) { Set(name, value); }
  void SetFloat(std::string_view name, float value) { Set(name, value); }
  void SetVector(std::string_view name, const Vector4& value) { Set(name, value); }
  void SetMatrix(std::string_view name, const Matrix4& value) { Set(name, value); }
  void SetTexture(std::string_view name, Handle<RenderTexture> value) { Set(name, std::move(value)); }

  Color GetColor(std::string_view name) const { return Get<Color>(name, Color{0, 0, 0, 0}); }
  float GetFloat(std::string_view name) const { return Get<float>(name, 0.0f); }
  Vector4 GetVector(std::string_view name) const { return Get<Vector4>(name, Vector4(0)); }
  Matrix4 GetMatrix(std::string_view name) const { return Get<Matrix4>(name, Matrix4(0)); }
  Handle<RenderTexture> GetTexture(std::string_view name) const {
    return Get<Handle<RenderTexture>>(name, Handle<RenderTexture>());
  }

  bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
  std::size_t size() const { return values_.size(); }
  void Clear() { values_.clear(); }

 private:
  using Value = std::variant<Color, float, Vector4, Matrix4, Handle<RenderTexture>>;

  void Set(std::string_view name, Value value) {
    values_.insert_or_assign(std::string(name), std::move(value));
  }
  template <class T>
  T Get(std::string_view name, T zero) const {
    auto it = values_.find(name);
    if (it == values_.end()) return zero;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : zero;
  }

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace hop
