/*
 * Turns the bytes of a glTF binary into meshes merged by material, keeps loaded models by path,
 * and makes copies stretched to a given box. Load asks FromGlb, which runs ReadGlb and turns
 * failures into ContentError; ReadGlb checks the node tree, then walks a scene with AddNode, and
 * AddPrimitive reads each mesh through Locate, the one place where file offsets become pointers.
 * Node transforms are baked into the vertices, so a finished part needs no hierarchy. Near and far
 * parts are gathered in separate maps and paired at the end. Fitted works on a copy, leaving the
 * shared cached model unchanged.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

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

// Gives a node's local transform. A full matrix of 16 numbers wins over the separate translation,
// rotation and scale; a field with another number of values is taken as absent, so a bare node
// gives the identity.
Matrix4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4 m;
    // glTF and glm both store matrices column by column, so the numbers are copied in order
    // without a transpose.
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  // Each step multiplies on the right, giving translation * rotation * scale: a vertex is scaled
  // first and moved last. Another order would scale or turn the translation too.
  Matrix4 m(1);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
  // The file gives a quaternion as x, y, z, w while this constructor takes w first, hence index 3
  // in front.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                   static_cast<float>(node.rotation[1]),
                                   static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// Limits of what one model file may ask for: far more than the game's models
// use (a few thousand vertices, tens of nodes), few enough that a damaged or
// hostile file cannot exhaust memory or time.
constexpr std::size_t kMaxModelBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxNodes = 10000;
constexpr std::size_t kMaxVertices = 1 << 20;  // in all of a model's parts
// Caps a single index accessor, whereas the vertex cap is also applied to the running total in
// AddPrimitive.
constexpr std::size_t kMaxIndices = 3 * kMaxVertices;

// `a * b + c` when it neither overflows nor exceeds `limit`.
std::optional<std::size_t> MulAdd(std::size_t a, std::size_t b, std::size_t c, std::size_t limit) {
  std::size_t product = 0, sum = 0;
  // The tests run left to right, so `sum` is compared with the limit only once both operations are
  // known not to have wrapped.
  if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum) || sum > limit)
    return std::nullopt;
  return sum;
}

// Where accessor `index`'s elements of `size` bytes lie, each range checked
// against its buffer view and the view against its buffer.
struct Elements {
  // Stays null when there are no elements; readers loop up to `count`, so they never follow it
  // then.
  const unsigned char* first = nullptr;
  std::size_t stride = 0;
  std::size_t count = 0;
};

// Checks from the outside in: the accessor exists, its view exists, the view lies in its buffer,
// and the elements lie in the view. Each lookup relies on the check before it, so the order
// matters. `size` is the byte size of one element as the caller will read it.
Elements Locate(const tinygltf::Model& gltf, int index, std::size_t size, std::size_t maxCount,
                const std::string& where) {
  const std::string name = where + ": accessor " + std::to_string(index);
  if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size())
    throw ContentError(name + " is missing");
  const auto& accessor = gltf.accessors[static_cast<std::size_t>(index)];
  if (accessor.sparse.isSparse) throw ContentError(name + " is sparse, which is not read");
  if (accessor.count > maxCount)
    throw ContentError(name + " has " + std::to_string(accessor.count) + " elements, at most " +
                       std::to_string(maxCount) + " are read");
  if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= gltf.bufferViews.size())
    throw ContentError(name + " has no buffer view");
  const auto& view = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf.buffers.size())
    throw ContentError(name + "'s buffer view has no buffer");
  const auto& buffer = gltf.buffers[static_cast<std::size_t>(view.buffer)];
  const std::size_t bufferSize = buffer.data.size();
  // Written as a subtraction because offset + length could wrap round and look small. The first
  // test guarantees that the subtraction itself cannot go below zero.
  if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset)
    throw ContentError(name + "'s buffer view runs past its buffer");
  // A stride of 0 means the elements are tightly packed, one directly after another.
  const std::size_t stride = view.byteStride ? view.byteStride : size;
  if (stride < size) throw ContentError(name + "'s elements overlap (a stride below their size)");
  Elements out;
  out.stride = stride;
  out.count = accessor.count;
  // Must come before the range computation, where `count - 1` would wrap to a huge number for an
  // empty accessor.
  if (accessor.count == 0) return out;
  // The last element needs only its own size, not a full stride. Three 12-byte elements at stride
  // 16 take 16 * 2 + 12 = 44 bytes, so a 44-byte view is enough although 3 * 16 is 48.
  const auto end = MulAdd(stride, accessor.count - 1, size, view.byteLength);
  if (accessor.byteOffset > view.byteLength || !end || *end > view.byteLength - accessor.byteOffset)
    throw ContentError(name + " runs past its buffer view");
  out.first = buffer.data.data() + view.byteOffset + accessor.byteOffset;
  return out;
}

// Reads accessor `index` as `components` floats per element.
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int index, int components,
                              const std::string& where) {
  // Locate makes the same check, but the accessor's type is read here before Locate is called.
  if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size())
    throw ContentError(where + ": accessor " + std::to_string(index) + " is missing");
  const auto& accessor = gltf.accessors[static_cast<std::size_t>(index)];
  if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
      tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != components)
    throw ContentError(where + ": accessor " + std::to_string(index) + " is not float vectors of " +
                       std::to_string(components));
  const std::size_t size = sizeof(float) * static_cast<std::size_t>(components);
  // The component type was checked above, so `size` matches what the file declares and Locate's
  // range covers every byte copied below.
  const Elements elements = Locate(gltf, index, size, kMaxVertices, where);
  std::vector<float> out(elements.count * static_cast<std::size_t>(components));
  // Copied as bytes since the file's data need not be aligned for floats. The stride skips over
  // whatever other attributes are interleaved, while `out` is packed tightly.
  for (std::size_t i = 0; i < elements.count; ++i)
    std::memcpy(&out[i * static_cast<std::size_t>(components)], elements.first + elements.stride * i, size);
  return out;
}

// Reads an index list of one, two or four bytes per entry into ints. It does not know the mesh's
// vertex count, so AddPrimitive has to check the values against it before using them.
std::vector<int> ReadIndices(const tinygltf::Model& gltf, int index, const std::string& where) {
  if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size())
    throw ContentError(where + ": accessor " + std::to_string(index) + " is missing");
  const auto& accessor = gltf.accessors[static_cast<std::size_t>(index)];
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
  // A float is four bytes wide too, so the size alone would let it through; it is refused by name.
  if ((size != 1 && size != 2 && size != 4) || accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
      tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != 1)
    throw ContentError(where + ": indices of an unknown type");
  const Elements elements = Locate(gltf, index, static_cast<std::size_t>(size), kMaxIndices, where);
  std::vector<int> out(elements.count);
  for (std::size_t i = 0; i < elements.count; ++i) {
    const unsigned char* at = elements.first + elements.stride * i;
    std::uint32_t value = 0;
    if (size == 1) value = *at;
    // Put together low byte first, the order glTF stores numbers in: bytes 0x02 0x01 give 0x0102,
    // or 258.
    if (size == 2) value = static_cast<std::uint32_t>(at[0] | (at[1] << 8));
    if (size == 4) std::memcpy(&value, at, 4);
    // Beyond any vertex count read: refused with the other out-of-range indices.
    out[i] = value > kMaxVertices ? -1 : static_cast<int>(value);
  }
  return out;
}

// Appends one primitive, transformed by `matrix`, to the part of its material. Positions, indices
// and normals are all read and checked before the mesh grows, so the appending loops need no range
// checks of their own.
void AddPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive, const Matrix4& matrix,
                  std::map<int, ModelPart>& parts, const std::string& where) {
  // A mode of -1 means the file gave none, and glTF's default is triangles.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
    throw ContentError(where + ": only triangle meshes are drawn");
  const auto position = primitive.attributes.find("POSITION");
  if (position == primitive.attributes.end()) throw ContentError(where + ": a mesh has no POSITION");
  const std::vector<float> p = ReadFloats(gltf, position->second, 3, where);
  const std::size_t count = p.size() / 3;
  // Primitives sharing a material merge into one part, whichever node they come from. Those
  // without a material share the key -1.
  ModelPart& part = parts[primitive.material];
  // The loop adds every part in this map, including what this part already holds from earlier
  // primitives. Checking here keeps the later conversions of vertex numbers to int within range.
  std::size_t total = count;
  for (const auto& [material, other] : parts) total += other.mesh.vertices.size();
  if (total > kMaxVertices)
    throw ContentError(where + ": more than " + std::to_string(kMaxVertices) + " vertices in the model");
  std::vector<int> indices;
  if (primitive.indices >= 0) {
    indices = ReadIndices(gltf, primitive.indices, where);
  } else {
    // Without an index list the vertices are taken in threes as they come: 0, 1, 2 is the first
    // triangle.
    indices.resize(count);
    for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<int>(i);
  }
  if (indices.size() % 3) throw ContentError(where + ": a triangle list's length is not a multiple of 3");
  // Compared with this primitive's own count while the indices are still local. After `base` is
  // added, a wrong one could land on another primitive's vertices unnoticed.
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= count)
      throw ContentError(where + ": an index is out of range");
  std::vector<float> n;
  if (const auto normal = primitive.attributes.find("NORMAL"); normal != primitive.attributes.end()) {
    n = ReadFloats(gltf, normal->second, 3, where);
    if (n.size() != p.size()) throw ContentError(where + ": NORMAL and POSITION differ in count");
  }

  // The first primitive of a material sets the part's name, repeat and colour. A material without
  // a name leaves this empty, so its next primitive goes through here again and sets the same
  // values.
  if (part.material.empty()) {
    if (primitive.material >= 0) {
      // A material index past the end makes `at` throw std::out_of_range, which ReadGlb turns into
      // a ContentError.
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
  // Shifts local indices past the vertices already in the part: with 100 there, this primitive's
  // index 2 becomes 102.
  const auto base = static_cast<int>(mesh.vertices.size());
  // Normals need the inverse transpose: under an uneven scale the plain matrix would tilt them
  // away from the surface. Taking only the 3x3 part leaves out the translation.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
  for (std::size_t i = 0; i < count; ++i) {
    mesh.vertices.push_back(Vector3(matrix * Vector4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1)));
    if (!n.empty())
      mesh.normals.push_back(glm::normalize(normalMatrix * Vector3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2])));
  }
  // Resizing keeps the normals of earlier primitives and starts the new ones at zero, ready to be
  // summed.
  if (n.empty()) {
    // Flat normals from the triangles; shared corners take the sum.
    mesh.normals.resize(mesh.vertices.size(), Vector3(0));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      const Vector3 a = mesh.vertices[static_cast<std::size_t>(base + indices[t])];
      // The cross product's length is twice the triangle's area, so at a shared corner larger
      // triangles count for more.
      const Vector3 face = glm::cross(mesh.vertices[static_cast<std::size_t>(base + indices[t + 1])] - a,
                                      mesh.vertices[static_cast<std::size_t>(base + indices[t + 2])] - a);
      for (int k = 0; k < 3; ++k)
        mesh.normals[static_cast<std::size_t>(base + indices[t + static_cast<std::size_t>(k)])] += face;
    }
    // Earlier normals are already of unit length and keep their direction. A vertex with no
    // triangle, or only triangles without area, has a zero sum that cannot be normalised and gets
    // straight up instead.
    for (auto& v : mesh.normals) v = glm::length(v) > 0 ? glm::normalize(v) : Vector3(0, 1, 0);
  }
  for (int i : indices) mesh.triangles.push_back(base + i);
}

// Adds node `index` and its children. `reached` marks the nodes this scene
// has reached: each node is in a scene's tree once, so reaching one again is a
// cycle (the parent counts are checked before).
void AddNode(const tinygltf::Model& gltf, int index, const Matrix4& parent, std::map<int, ModelPart>& parts,
             const std::string& where, int depth, std::vector<bool>& reached) {
  if (depth > 64) throw ContentError(where + ": the node tree is deeper than 64 levels");
  // Has to precede the use of `reached`, which has exactly one entry per node.
  if (index < 0 || static_cast<std::size_t>(index) >= gltf.nodes.size())
    throw ContentError(where + ": a reference to a missing node " + std::to_string(index));
  if (reached[static_cast<std::size_t>(index)])
    throw ContentError(where + ": node " + std::to_string(index) + " is reached twice (a cycle)");
  reached[static_cast<std::size_t>(index)] = true;
  const auto& node = gltf.nodes[static_cast<std::size_t>(index)];
  // The parent stands on the left, so a vertex goes through its own node's transform first and
  // then outward to the root.
  const Matrix4 matrix = parent * NodeMatrix(node);
  if (node.mesh >= 0)
    for (const auto& primitive : gltf.meshes.at(static_cast<std::size_t>(node.mesh)).primitives)
      AddPrimitive(gltf, primitive, matrix, parts, where);
  for (int child : node.children) AddNode(gltf, child, matrix, parts, where, depth + 1, reached);
}

// Refuses a node tree that is not one: a child listed twice, or by two
// parents, or a node its own child. Gives each node's parent count.
std::vector<int> CheckNodes(const tinygltf::Model& gltf, const std::string& where) {
  if (gltf.nodes.size() > kMaxNodes)
    throw ContentError(where + ": " + std::to_string(gltf.nodes.size()) + " nodes, at most " +
                       std::to_string(kMaxNodes) + " are read");
  std::vector<int> parents(gltf.nodes.size(), 0);
  for (std::size_t n = 0; n < gltf.nodes.size(); ++n)
    for (int child : gltf.nodes[n].children) {
      // Runs before the child's number is used to index `parents`.
      if (child < 0 || static_cast<std::size_t>(child) >= gltf.nodes.size())
        throw ContentError(where + ": node " + std::to_string(n) + " lists a missing child " +
                           std::to_string(child));
      // A longer loop, such as two nodes that are each other's child, gives each a count of one
      // and passes here; the `reached` marks in AddNode catch it when a walk enters it.
      if (static_cast<std::size_t>(child) == n || ++parents[static_cast<std::size_t>(child)] > 1)
        throw ContentError(where + ": node " + std::to_string(child) +
                           " is listed as a child more than once, or as its own");
    }
  return parents;
}

// The glTF binary's JSON chunk, when the header gives one within the bytes.
std::string_view JsonChunk(std::span<const std::uint8_t> bytes) {
  // The JSON text starts at byte 20: 12 bytes of file header, then the chunk's length and type at
  // four bytes each. Too few bytes or another signature gives an empty view, leaving the reader to
  // refuse the file.
  if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) return {};
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  if (length > bytes.size() - 20) return {};
  return {reinterpret_cast<const char*>(bytes.data() + 20), length};
}

// The keys are resolved paths, not the names passed to Load.
std::map<std::string, std::shared_ptr<const Model>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Model>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<Model> Model::FromGlb(std::span<const std::uint8_t> bytes, const std::string& where) {
  try {
    return ReadGlb(bytes, where);
  } catch (const ContentError&) {
    // Already carries the place and the reason, so it passes on unchanged. The handlers below
    // convert other standard exceptions to this type, the one Load catches.
    throw;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler has to stand before the general
    // one.
    throw ContentError(where + ": not enough memory to read the model");
  } catch (const std::exception& e) {
    throw ContentError(where + ": not a readable glTF binary (" + e.what() + ")");
  }
}

std::shared_ptr<Model> Model::ReadGlb(std::span<const std::uint8_t> bytes, const std::string& where) {
  // Comes before any parsing, and also ensures that the byte count fits the reader's unsigned
  // length below.
  if (bytes.size() > kMaxModelBytes)
    throw ContentError(where + ": larger than " + std::to_string(kMaxModelBytes) + " bytes");
  // The reader recurses over the JSON's nesting: a deep one is refused first.
  if (Resources::NestedTooDeep(JsonChunk(bytes), Resources::kMaxJsonDepth))
    throw ContentError(where + ": its JSON is nested deeper than " +
                       std::to_string(Resources::kMaxJsonDepth) + " levels");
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
  // Done before any walk, since AddNode relies on each node having at most one parent when it
  // calls a second visit a cycle.
  const std::vector<int> parents = CheckNodes(gltf, where);
  // A file that names no default scene is drawn from its first.
  const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
  auto addScene = [&](const std::vector<int>& roots, std::map<int, ModelPart>& into) {
    // The marks are fresh for each scene, so a near and a far scene may use the same nodes without
    // being taken for a cycle.
    std::vector<bool> reached(gltf.nodes.size(), false);
    for (int node : roots) AddNode(gltf, node, Matrix4(1), into, where, 0, reached);
  };
  try {
    if (!gltf.scenes.empty()) {
      addScene(gltf.scenes.at(static_cast<std::size_t>(scene)).nodes, parts);
    } else {
      // No scene: every node without a parent is a root.
      std::vector<int> roots;
      // Nodes forming a closed loop all have a parent, so none becomes a root and the walk does
      // not enter the loop.
      for (std::size_t i = 0; i < gltf.nodes.size(); ++i)
        if (parents[i] == 0) roots.push_back(static_cast<int>(i));
      addScene(roots, parts);
    }
    // The scene already drawn is passed over even if it bears this name. When several others do,
    // their meshes gather in the same far parts.
    for (std::size_t s = 0; s < gltf.scenes.size(); ++s)
      if (static_cast<int>(s) != scene && gltf.scenes[s].name == "Far") addScene(gltf.scenes[s].nodes, far);
  } catch (const std::out_of_range&) {
    throw ContentError(where + ": a reference to a missing node, mesh, accessor or buffer");
  }
  bool first = true;
  // Kept in step with `model->parts`: entry i is the material index of part i. Skipped parts enter
  // neither list, and the pairing below depends on that.
  std::vector<int> materials;  // each part's material in the file
  for (auto& [index, part] : parts) {
    if (part.mesh.triangles.empty()) continue;
    materials.push_back(index);
    part.mesh.RecalculateBounds();
    // Starts from a real part's box, so that the default box does not count towards the model's.
    if (first) model->bounds = part.mesh.bounds;
    model->bounds.Encapsulate(part.mesh.bounds.min);
    model->bounds.Encapsulate(part.mesh.bounds.max);
    first = false;
    model->parts.push_back(std::move(part));
  }
  if (model->parts.empty()) throw ContentError(where + ": the model has no triangles");
  // With a far scene, `farParts` ends up as long as `parts`, entry i standing in for part i;
  // without one it stays empty.
  if (!far.empty()) {
    for (std::size_t i = 0; i < model->parts.size(); ++i) {
      const ModelPart& near = model->parts[i];
      // The far part of the same material, or else one named alike.
      auto match = far.find(materials[i]);
      // The index match fails when the far scene uses a separate material, say number 5 with the
      // same name as the near part's number 2; the name then joins them.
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
      // A far part serves one near part only, and its contents have just been moved out, so it
      // must not be found again. Far parts that match nothing are not kept.
      far.erase(match);
    }
  }
  return model;
}

// Gives the model for `name`, reading its file the first time only. A ContentError while reading
// is logged and gives an empty model under that name, so callers get no null from here.
std::shared_ptr<const Model> Model::Load(const std::string& name) {
  auto& cache = Cache();
  const std::string path = Resources::PathOf(name, "glb");
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const Model> model;
  try {
    auto read = FromGlb(Resources::ReadFileBytes(path, kMaxModelBytes), path);
    // ReadGlb names the model after the path it used in error messages; callers see the name they
    // asked for.
    read->name = name;
    model = std::move(read);
  } catch (const ContentError& e) {
    Log::Error(std::string("model not drawn: ") + e.what());
    auto empty = std::make_shared<Model>();
    empty->name = name;
    model = std::move(empty);
  }
  // Failures are stored too, so a broken file is read and logged once and not at every call, until
  // ClearCache.
  cache[path] = model;
  return model;
}

// Models still held elsewhere live on through their shared pointers; the next Load reads the file
// again and gives a separate object.
void Model::ClearCache() { Cache().clear(); }

// Gives a copy stretched to `size` and centred on `at`, with the outer `border` of each axis kept
// at its own thickness. No axis of `size` may be negative, because std::clamp needs an upper bound
// not below zero.
std::shared_ptr<Model> Model::Fitted(const Vector3& size, const Vector3& border, const Vector3& at) const {
  auto out = std::make_shared<Model>(*this);
  const Vector3 centre = bounds.center(), half = bounds.extents();
  // A vertex in the middle of an axis moves by that axis's stretch, and its
  // normal by the inverse; one within the border only shifts. A repeated
  // part's copy keeps its size along x and moves by `offset`.
  auto place = [&](Vector3& v, Vector3& n, bool repeated, float offset) {
    for (int axis = 0; axis < 3; ++axis) {
      const float h = half[axis], target = size[axis] / 2;
      // The border is limited to half the smaller box. With half width 2, target 5 and border 0.5,
      // the inner zone reaches 1.5.
      const float b = std::clamp(border[axis], 0.0f, std::min(h, target));
      const float d = v[axis] - centre[axis];
      const float inner = h - b;
      if (repeated && axis == 0) {
        v[axis] = d + offset;
      } else if (std::abs(d) >= inner) {
        // Keeps the distance to the outer face: in that example a vertex at 1.8 lies 0.2 inside
        // and goes to 5 - 0.2 = 4.8.
        v[axis] = (d < 0 ? -1.0f : 1.0f) * (target - (h - std::abs(d)));
      } else if (inner > 0) {
        // In the same example the stretch is 4.5 / 1.5 = 3, taking a vertex at 1 to 3. At 1.5 both
        // rules give 4.5, so the surface does not tear at the border.
        const float stretch = (target - b) / inner;
        v[axis] = d * stretch;
        // When the borders fill the whole target the stretch is 0 and the middle collapses to a
        // plane; the normal is then left as it is instead of being divided by zero.
        if (stretch > 0) n[axis] /= stretch;
      } else {
        v[axis] = 0;
      }
    }
    if (glm::length(n) > 0) n = glm::normalize(n);
    // Comes last because the positions above are measured from the box's centre, which makes `at`
    // the new centre.
    v += at;
  };
  // The width along x the middle grows to.
  const float bx = std::clamp(border.x, 0.0f, std::min(half.x, size.x / 2));
  const float middle = std::max(0.0f, size.x - 2 * bx);
  for (auto* list : {&out->parts, &out->farParts})
    for (auto& part : *list) {
      Mesh& mesh = part.mesh;
      // `place` takes a normal with every vertex, so those that are lacking are filled in pointing
      // up.
      mesh.normals.resize(mesh.vertices.size(), Vector3(0, 1, 0));
      if (part.repeat > 0 && !mesh.vertices.empty()) {
        // A middle of 9 with a repeat of 2 gives 4.5, rounded to 5 copies. Even a middle of 0
        // keeps one copy.
        const int copies = std::clamp(static_cast<int>(std::lround(middle / part.repeat)), 1, 1000);
        const Mesh source = mesh;
        mesh.vertices.clear();
        mesh.normals.clear();
        mesh.triangles.clear();
        for (int k = 0; k < copies; ++k) {
          // Centres each copy in its equal share of the middle: 5 copies over 9 lie 1.8 apart, at
          // -3.6, -1.8, 0, 1.8 and 3.6.
          const float offset =
              (static_cast<float>(k) + 0.5f) * middle / static_cast<float>(copies) - middle / 2;
          // Each copy has its own vertices, so its triangles are renumbered: with 8 source
          // vertices, index 3 of the second copy becomes 11.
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
  // The model's box is the one asked for, not the union of the parts' boxes.
  out->bounds = Bounds::FromCenterAndSize(at, size);
  return out;
}

}  // namespace hop
