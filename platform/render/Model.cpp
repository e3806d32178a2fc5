#include "platform/render/Model.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

// The glTF reader: models carry no images, so its image support stays out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace hop {
namespace {

Matrix4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  Matrix4 m(1);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                   static_cast<float>(node.rotation[1]),
                                   static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// Reads accessor `index` as `components` floats per element.
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int index, int components,
                              const std::string& where) {
  const auto& accessor = gltf.accessors.at(static_cast<std::size_t>(index));
  if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
      tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != components)
    throw ContentError(where + ": accessor " + std::to_string(index) + " is not float vectors of " +
                       std::to_string(components));
  const auto& view = gltf.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
  const auto& buffer = gltf.buffers.at(static_cast<std::size_t>(view.buffer));
  const std::size_t stride =
      view.byteStride ? view.byteStride : sizeof(float) * static_cast<std::size_t>(components);
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  if (accessor.count > 0 &&
      start + stride * (accessor.count - 1) + sizeof(float) * components > buffer.data.size())
    throw ContentError(where + ": accessor " + std::to_string(index) + " runs past its buffer");
  std::vector<float> out(accessor.count * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < accessor.count; ++i)
    std::memcpy(&out[i * static_cast<std::size_t>(components)], buffer.data.data() + start + stride * i,
                sizeof(float) * static_cast<std::size_t>(components));
  return out;
}

std::vector<int> ReadIndices(const tinygltf::Model& gltf, int index, const std::string& where) {
  const auto& accessor = gltf.accessors.at(static_cast<std::size_t>(index));
  const auto& view = gltf.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
  const auto& buffer = gltf.buffers.at(static_cast<std::size_t>(view.buffer));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
  if (size != 1 && size != 2 && size != 4) throw ContentError(where + ": indices of an unknown type");
  const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  if (accessor.count > 0 &&
      start + stride * (accessor.count - 1) + static_cast<std::size_t>(size) > buffer.data.size())
    throw ContentError(where + ": indices run past their buffer");
  std::vector<int> out(accessor.count);
  for (std::size_t i = 0; i < accessor.count; ++i) {
    const unsigned char* at = buffer.data.data() + start + stride * i;
    std::uint32_t value = 0;
    if (size == 1) value = *at;
    if (size == 2) value = static_cast<std::uint32_t>(at[0] | (at[1] << 8));
    if (size == 4) std::memcpy(&value, at, 4);
    out[i] = static_cast<int>(value);
  }
  return out;
}

void AddPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive, const Matrix4& matrix,
                  std::map<int, ModelPart>& parts, const std::string& where) {
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
    throw ContentError(where + ": only triangle meshes are drawn");
  const auto position = primitive.attributes.find("POSITION");
  if (position == primitive.attributes.end()) throw ContentError(where + ": a mesh has no POSITION");
  const std::vector<float> p = ReadFloats(gltf, position->second, 3, where);
  const std::size_t count = p.size() / 3;
  std::vector<int> indices;
  if (primitive.indices >= 0) {
    indices = ReadIndices(gltf, primitive.indices, where);
  } else {
    indices.resize(count);
    for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<int>(i);
  }
  if (indices.size() % 3) throw ContentError(where + ": a triangle list's length is not a multiple of 3");
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= count)
      throw ContentError(where + ": an index is out of range");
  std::vector<float> n;
  if (const auto normal = primitive.attributes.find("NORMAL"); normal != primitive.attributes.end()) {
    n = ReadFloats(gltf, normal->second, 3, where);
    if (n.size() != p.size()) throw ContentError(where + ": NORMAL and POSITION differ in count");
  }

  ModelPart& part = parts[primitive.material];
  if (part.material.empty()) {
    if (primitive.material >= 0) {
      const auto& material = gltf.materials.at(static_cast<std::size_t>(primitive.material));
      part.material = material.name;
      if (material.extras.Has("repeat") && material.extras.Get("repeat").IsNumber())
        part.repeat = std::max(0.0f, static_cast<float>(material.extras.Get("repeat").GetNumberAsDouble()));
      const auto& c = material.pbrMetallicRoughness.baseColorFactor;
      if (c.size() == 4)
        part.color = Color{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                           static_cast<float>(c[3])};
    } else {
      part.material = "Default";
    }
    part.mesh.name = part.material;
  }
  Mesh& mesh = part.mesh;
  const auto base = static_cast<int>(mesh.vertices.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
  for (std::size_t i = 0; i < count; ++i) {
    mesh.vertices.push_back(Vector3(matrix * Vector4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1)));
    if (!n.empty())
      mesh.normals.push_back(glm::normalize(normalMatrix * Vector3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2])));
  }
  if (n.empty()) {
    // Flat normals from the triangles; shared corners take the sum.
    mesh.normals.resize(mesh.vertices.size(), Vector3(0));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      const Vector3 a = mesh.vertices[static_cast<std::size_t>(base + indices[t])];
      const Vector3 face = glm::cross(mesh.vertices[static_cast<std::size_t>(base + indices[t + 1])] - a,
                                      mesh.vertices[static_cast<std::size_t>(base + indices[t + 2])] - a);
      for (int k = 0; k < 3; ++k)
        mesh.normals[static_cast<std::size_t>(base + indices[t + static_cast<std::size_t>(k)])] += face;
    }
    for (auto& v : mesh.normals) v = glm::length(v) > 0 ? glm::normalize(v) : Vector3(0, 1, 0);
  }
  for (int i : indices) mesh.triangles.push_back(base + i);
}

void AddNode(const tinygltf::Model& gltf, int index, const Matrix4& parent, std::map<int, ModelPart>& parts,
             const std::string& where, int depth) {
  if (depth > 64) throw ContentError(where + ": the node tree is too deep (a cycle?)");
  const auto& node = gltf.nodes.at(static_cast<std::size_t>(index));
  const Matrix4 matrix = parent * NodeMatrix(node);
  if (node.mesh >= 0)
    for (const auto& primitive : gltf.meshes.at(static_cast<std::size_t>(node.mesh)).primitives)
      AddPrimitive(gltf, primitive, matrix, parts, where);
  for (int child : node.children) AddNode(gltf, child, matrix, parts, where, depth + 1);
}

std::map<std::string, std::shared_ptr<const Model>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Model>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<Model> Model::FromGlb(std::span<const std::uint8_t> bytes, const std::string& where) {
  tinygltf::TinyGLTF reader;
  // No images are read: a model that names one keeps it unloaded.
  reader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                           const unsigned char*, int, void*) { return true; },
                        nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  if (!reader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                   static_cast<unsigned>(bytes.size())))
    throw ContentError(where + ": not a readable glTF binary (" + (error.empty() ? "no detail" : error) +
                       ")");
  auto model = std::make_shared<Model>();
  model->name = where;
  std::map<int, ModelPart> parts, far;
  const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
  try {
    if (!gltf.scenes.empty()) {
      for (int node : gltf.scenes.at(static_cast<std::size_t>(scene)).nodes)
        AddNode(gltf, node, Matrix4(1), parts, where, 0);
    } else {
      for (std::size_t i = 0; i < gltf.nodes.size(); ++i)
        AddNode(gltf, static_cast<int>(i), Matrix4(1), parts, where, 0);
    }
    for (std::size_t s = 0; s < gltf.scenes.size(); ++s)
      if (static_cast<int>(s) != scene && gltf.scenes[s].name == "Far")
        for (int node : gltf.scenes[s].nodes) AddNode(gltf, node, Matrix4(1), far, where, 0);
  } catch (const std::out_of_range&) {
    throw ContentError(where + ": a reference to a missing node, mesh, accessor or buffer");
  }
  bool first = true;
  std::vector<int> materials;  // each part's material in the file
  for (auto& [index, part] : parts) {
    if (part.mesh.triangles.empty()) continue;
    materials.push_back(index);
    part.mesh.RecalculateBounds();
    if (first) model->bounds = part.mesh.bounds;
    model->bounds.Encapsulate(part.mesh.bounds.min);
    model->bounds.Encapsulate(part.mesh.bounds.max);
    first = false;
    model->parts.push_back(std::move(part));
  }
  if (model->parts.empty()) throw ContentError(where + ": the model has no triangles");
  if (!far.empty()) {
    for (std::size_t i = 0; i < model->parts.size(); ++i) {
      const ModelPart& near = model->parts[i];
      // The far part of the same material, or else one named alike.
      auto match = far.find(materials[i]);
      if (match == far.end() || match->second.mesh.triangles.empty())
        match = std::find_if(far.begin(), far.end(), [&](const auto& entry) {
          return entry.second.material == near.material && !entry.second.mesh.triangles.empty();
        });
      if (match == far.end()) {
        // A detail too small to see from afar: the far copy leaves it out.
        ModelPart none;
        none.material = near.material;
        none.color = near.color;
        none.mesh.name = near.mesh.name;
        model->farParts.push_back(std::move(none));
        continue;
      }
      match->second.mesh.RecalculateBounds();
      model->farParts.push_back(std::move(match->second));
      far.erase(match);
    }
  }
  return model;
}

std::shared_ptr<const Model> Model::Load(const std::string& name) {
  auto& cache = Cache();
  const std::string path = Resources::PathOf(name, "glb");
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const Model> model;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": the model file is missing");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto read = FromGlb(bytes, path);
    read->name = name;
    model = std::move(read);
  } catch (const ContentError& e) {
    Log::Error(std::string("model not drawn: ") + e.what());
    auto empty = std::make_shared<Model>();
    empty->name = name;
    model = std::move(empty);
  }
  cache[path] = model;
  return model;
}

void Model::ClearCache() { Cache().clear(); }

std::shared_ptr<Model> Model::Fitted(const Vector3& size, const Vector3& border, const Vector3& at) const {
  auto out = std::make_shared<Model>(*this);
  const Vector3 centre = bounds.center(), half = bounds.extents();
  // A vertex in the middle of an axis moves by that axis's stretch, and its
  // normal by the inverse; one within the border only shifts. A repeated
  // part's copy keeps its size along x and moves by `offset`.
  auto place = [&](Vector3& v, Vector3& n, bool repeated, float offset) {
    for (int axis = 0; axis < 3; ++axis) {
      const float h = half[axis], target = size[axis] / 2;
      const float b = std::clamp(border[axis], 0.0f, std::min(h, target));
      const float d = v[axis] - centre[axis];
      const float inner = h - b;
      if (repeated && axis == 0) {
        v[axis] = d + offset;
      } else if (std::abs(d) >= inner) {
        v[axis] = (d < 0 ? -1.0f : 1.0f) * (target - (h - std::abs(d)));
      } else if (inner > 0) {
        const float stretch = (target - b) / inner;
        v[axis] = d * stretch;
        if (stretch > 0) n[axis] /= stretch;
      } else {
        v[axis] = 0;
      }
    }
    if (glm::length(n) > 0) n = glm::normalize(n);
    v += at;
  };
  // The width along x the middle grows to.
  const float bx = std::clamp(border.x, 0.0f, std::min(half.x, size.x / 2));
  const float middle = std::max(0.0f, size.x - 2 * bx);
  for (auto* list : {&out->parts, &out->farParts})
    for (auto& part : *list) {
      Mesh& mesh = part.mesh;
      mesh.normals.resize(mesh.vertices.size(), Vector3(0, 1, 0));
      if (part.repeat > 0 && !mesh.vertices.empty()) {
        const int copies = std::clamp(static_cast<int>(std::lround(middle / part.repeat)), 1, 1000);
        const Mesh source = mesh;
        mesh.vertices.clear();
        mesh.normals.clear();
        mesh.triangles.clear();
        for (int k = 0; k < copies; ++k) {
          const float offset =
              (static_cast<float>(k) + 0.5f) * middle / static_cast<float>(copies) - middle / 2;
          const int base = static_cast<int>(mesh.vertices.size());
          for (std::size_t i = 0; i < source.vertices.size(); ++i) {
            Vector3 v = source.vertices[i], n = source.normals[i];
            place(v, n, true, offset);
            mesh.vertices.push_back(v);
            mesh.normals.push_back(n);
          }
          for (const int t : source.triangles) mesh.triangles.push_back(base + t);
        }
      } else {
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
          place(mesh.vertices[i], mesh.normals[i], false, 0);
      }
      mesh.RecalculateBounds();
    }
  out->bounds = Bounds::FromCenterAndSize(at, size);
  return out;
}

}  // namespace hop
