// A material: a name, the shader it is drawn with, its main colour and its
// own named shader properties. A value type: copying one gives an
// independent material.
#pragma once
#include <string>
#include <utility>

#include "platform/render/ShaderProperties.h"

namespace hop {

class Material : public ShaderProperties {
 public:
  std::string name;
  std::string shader;
  Color color{1, 1, 1, 1};

  Material() = default;
  explicit Material(std::string materialName, Color mainColor = Color{1, 1, 1, 1})
      : name(std::move(materialName)), color(mainColor) {}
};

}  // namespace hop
