// Model drawing, the floor projection targets and full-screen copies for the
// GL ES 3 / WebGL 2 renderer; see GlModels.h.
#include "platform/render/gl/GlModels.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelDrawList.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadowDrawList.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Shaders.h"

namespace hop {
namespace {

// The ways a model part is drawn, one program each.
enum Mode { kLit = 0, kLitFloor = 1, kFlat = 2, kSilhouette = 3, kModes = 4 };

constexpr float kFogStart = 40, kFogEnd = ModelDrawList::kFogEnd;

// A model's parts are drawn together, each vertex knowing its part (its
// slot); an instance colours up to kSlots parts.
constexpr int kSlots = 6;

struct Instance {
  float model[16];
  float colors[kSlots][4];  // alpha 0: the part is left out
  float params[4];          // rim, outline scale
};

// The instance's attributes: 4 matrix columns, kSlots colours, parameters.
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 4 + kSlots + 1;
static_assert(sizeof(Instance) == kInstanceAttributes * 4 * sizeof(float));

// A program of the shared vertex and fragment bodies under `defines`.
GLuint Link(const std::string& defines, const char* vertex, const char* fragment) {
  return LinkProgram(ShaderSource(defines, vertex).c_str(), ShaderSource(defines, fragment).c_str());
}

// Up to kSlots parts of a model in one mesh: the parts from `first` on.
struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei count = 0;
  std::size_t first = 0, slots = 0;
};

struct GpuModel {
  std::weak_ptr<const Model> source;
  std::vector<GpuMesh> near, far;  // far: the coarser copy, or none
};

// A render texture's pixels on the device.
struct GpuTarget {
  Handle<RenderTexture> texture;
  std::uint64_t serial = 0;  // new for every target made, never reused
  GLuint colour = 0, depth = 0, framebuffer = 0;
  int width = 0, height = 0;
};

void Release(GpuMesh& p) {
  glDeleteBuffers(1, &p.vertices);
  glDeleteBuffers(1, &p.indices);
  glDeleteVertexArrays(1, &p.vao);
}

void Release(GpuTarget& t) {
  glDeleteFramebuffers(1, &t.framebuffer);
  glDeleteRenderbuffers(1, &t.depth);
  glDeleteTextures(1, &t.colour);
}

void Release(GpuModel& m) {
  for (auto& p : m.near) Release(p);
  for (auto& p : m.far) Release(p);
}

// An instance of `mesh`, its parts coloured from `colors` (one per part of
// the model).
Instance MakeInstance(const Matrix4& model, const GpuMesh& mesh, const std::vector<Color>& colors, float rim,
                      float outline) {
  Instance out{};
  const float* m = &model[0][0];
  std::copy(m, m + 16, out.model);
  for (std::size_t i = 0; i < mesh.slots; ++i) {
    const Color& c = colors[mesh.first + i];
    out.colors[i][0] = c.r;
    out.colors[i][1] = c.g;
    out.colors[i][2] = c.b;
    out.colors[i][3] = c.a;
  }
  out.params[0] = rim;
  out.params[1] = outline;
  return out;
}

// One mesh to draw: its geometry, its instance and the model's parts it was
// made from (valid for the frame; none: it is never merged with others).
struct Item {
  const GpuMesh* mesh;
  Instance instance;
  const std::vector<ModelPart>* parts;
};

// One mesh program and the places of its uniforms (-1 where it has none).
struct MeshProgram {
  GLuint id = 0;
  GLint viewProjection = -1, view = -1, toSun = -1, sun = -1, sky = -1, ground = -1, fog = -1, fogRange = -1,
        camera = -1, projection = -1, projectionST = -1, hasProjection = -1;
};

// What a projection camera drew last into its target: while none of it
// changes, the target already holds this frame's picture.
struct Drawn {
  std::uint64_t target = 0;  // the serial of the target shown
  int scissor[4] = {0, 0, 0, 0};
  std::vector<Item> items;
};

bool Same(const Item& a, const Item& b) {
  const Instance &x = a.instance, &y = b.instance;
  return a.mesh == b.mesh && std::equal(std::begin(x.model), std::end(x.model), std::begin(y.model)) &&
         std::equal(&x.colors[0][0], &x.colors[0][0] + 4 * kSlots, &y.colors[0][0]) &&
         std::equal(std::begin(x.params), std::end(x.params), std::begin(y.params));
}

}  // namespace

struct GlModels::Gl {
  MeshProgram programs[kModes];
  GLuint copy = 0, blur = 0;  // the full-screen programs
  GLint copySource = -1, blurSource = -1, blurTexel = -1;
  GLuint instances = 0, screenQuad = 0, screenArray = 0;
  std::map<const Model*, GpuModel> models;
  std::map<const RenderTexture*, GpuTarget> targets;
  // Per camera drawn through image effects: the texture it renders into first.
  std::map<const Camera*, std::unique_ptr<RenderTexture>> sources;
  std::map<const Camera*, Drawn> drawn;
  // Kept from frame to frame so that drawing allocates nothing once warm.
  std::vector<Item> items, floors, outlines, translucent, rest, lone, gathered;
  std::vector<Instance> batch;
  // What the main view and the projection cameras draw: the decisions made
  // without GL.
  ModelDrawList list;
  ShadowDrawList shadows;
  std::vector<ImageEffect*> effects;
  // The destination's region redrawn this frame, in its device pixels.
  int scissor[4] = {0, 0, 0, 0};
  bool scissorOn = false;
  std::uint64_t targetsMade = 0;
  // Counts the geometry made and let go, so a merged mesh's key never
  // matches freed meshes.
  std::uint64_t epoch = 0;

  const GpuModel& Upload(const std::shared_ptr<const Model>& model) {
    auto it = models.find(model.get());
    if (it != models.end() && !it->second.source.expired()) return it->second;
    if (it != models.end()) {
      Release(it->second);
      models.erase(it);
    }
    ++epoch;
    GpuModel gpu;
    gpu.source = model;
    gpu.near = UploadParts(model->parts);
    if (model->farParts.size() == model->parts.size()) gpu.far = UploadParts(model->farParts);
    return models[model.get()] = std::move(gpu);
  }

  // The parts as meshes of up to kSlots parts each.
  std::vector<GpuMesh> UploadParts(const std::vector<ModelPart>& parts) {
    std::vector<GpuMesh> out;
    for (std::size_t first = 0; first < parts.size(); first += kSlots) {
      GpuMesh m;
      m.first = first;
      m.slots = std::min<std::size_t>(kSlots, parts.size() - first);
      std::vector<float> vertices;
      std::vector<GLuint> indices;
      for (std::size_t slot = 0; slot < m.slots; ++slot) {
        const Mesh& mesh = parts[first + slot].mesh;
        const auto base = static_cast<GLuint>(vertices.size() / 7);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
          const Vector3 v = mesh.vertices[i];
          const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
          vertices.insert(vertices.end(), {v.x, v.y, v.z, n.x, n.y, n.z, static_cast<float>(slot)});
        }
        for (const int t : mesh.triangles) indices.push_back(base + static_cast<GLuint>(t));
      }
      Fill(m, vertices, indices);
      out.push_back(m);
    }
    return out;
  }

  // Gives `m` buffers holding `vertices` (position, normal, slot) and
  // `indices`, and its vertex array.
  void Fill(GpuMesh& m, const std::vector<float>& vertices, const std::vector<GLuint>& indices) {
    {
      glGenVertexArrays(1, &m.vao);
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STATIC_DRAW);
      constexpr GLsizei kStride = 7 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<const void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<const void*>(6 * sizeof(float)));
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                   indices.data(), GL_STATIC_DRAW);
      glBindBuffer(GL_ARRAY_BUFFER, instances);
      for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      glBindVertexArray(0);
      m.count = static_cast<GLsizei>(indices.size());
    }
  }

  // Draws `list` in as few calls as it can: a mesh shown more than once is
  // one instanced call; meshes shown once (floors, rails, trampolines, the
  // exit: each stretched to its own size) and coloured alike are merged into
  // one mesh in the world, made again only when what it holds changes.
  void DrawMerged(std::vector<Item>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
    rest.clear();
    lone.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool shared = (i > 0 && list[i - 1].mesh == list[i].mesh) ||
                          (i + 1 < list.size() && list[i + 1].mesh == list[i].mesh);
      (shared || !list[i].parts || list[i].mesh->first != 0 ? rest : lone).push_back(list[i]);
    }
    // Groups of lone meshes coloured alike, in a stable order.
    auto alike = [](const Item& a, const Item& b) {
      return std::equal(&a.instance.colors[0][0], &a.instance.colors[0][0] + 4 * kSlots,
                        &b.instance.colors[0][0]) &&
             std::equal(std::begin(a.instance.params), std::end(a.instance.params),
                        std::begin(b.instance.params));
    };
    std::size_t group = 0;
    while (!lone.empty()) {
      gathered.clear();
      const Item first = lone.front();
      std::size_t kept = 0;  // the unlike ones stay for the next groups
      for (std::size_t i = 0; i < lone.size(); ++i) {
        if (alike(lone[i], first))
          gathered.push_back(lone[i]);
        else
          lone[kept++] = lone[i];
      }
      lone.resize(kept);
      if (gathered.size() < 2) {
        rest.insert(rest.end(), gathered.begin(), gathered.end());
        continue;
      }
      if (group == merged.size()) merged.emplace_back();
      rest.push_back(Merge(merged[group++], gathered));
    }
    // Groups not seen this frame let their meshes go.
    for (std::size_t i = group; i < merged.size(); ++i)
      if (merged[i].mesh.vao) Release(merged[i].mesh);
    merged.resize(group);
    DrawItems(rest);
  }

  // One merged mesh: what it holds and when its geometry was made.
  struct Merged {
    GpuMesh mesh;
    std::vector<Item> key;
    std::uint64_t epoch = ~0ull;
  };

  // The item drawing `items` (lone meshes coloured alike) as one mesh in the
  // world, made again when they changed since `m` was made.
  Item Merge(Merged& m, const std::vector<Item>& items) {
    bool same = m.epoch == epoch && m.key.size() == items.size();
    for (std::size_t i = 0; same && i < items.size(); ++i) same = Same(items[i], m.key[i]);
    if (!same) {
      if (m.mesh.vao) Release(m.mesh);
      m.mesh = {};
      std::vector<float> vertices;
      std::vector<GLuint> indices;
      for (const Item& item : items) {
        Matrix4 model;
        std::copy(item.instance.model, item.instance.model + 16, &model[0][0]);
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        for (std::size_t slot = 0; slot < item.mesh->slots && slot < item.parts->size(); ++slot) {
          if (item.instance.colors[slot][3] <= 0) continue;
          const Mesh& mesh = (*item.parts)[slot].mesh;
          const auto base = static_cast<GLuint>(vertices.size() / 7);
          for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3 v = Vector3(model * Vector4(mesh.vertices[i], 1));
            const Vector3 n =
                glm::normalize(normals * (i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0)));
            vertices.insert(vertices.end(), {v.x, v.y, v.z, n.x, n.y, n.z, static_cast<float>(slot)});
          }
          for (const int t : mesh.triangles) indices.push_back(base + static_cast<GLuint>(t));
        }
      }
      m.mesh.slots = kSlots;
      Fill(m.mesh, vertices, indices);
      m.key = items;
      m.epoch = epoch;
    }
    Item one{&m.mesh, items.front().instance, nullptr};
    const Matrix4 identity(1);
    std::copy(&identity[0][0], &identity[0][0] + 16, one.instance.model);
    return one;
  }
  // This frame's groups, in order; a deque, so a new group leaves the
  // meshes of the earlier ones (already queued to draw) where they are.
  std::deque<Merged> merged;

  GpuTarget& Target(RenderTexture& texture) {
    auto it = targets.find(&texture);
    if (it != targets.end() && it->second.texture && it->second.texture.Raw() == &texture) return it->second;
    if (it != targets.end()) {
      Release(it->second);
      targets.erase(it);
    }
    GpuTarget t;
    t.texture = Handle<RenderTexture>(texture);
    t.serial = ++targetsMade;
    const float scale = std::min(1.0f, static_cast<float>(kMaxTargetSide) /
                                           static_cast<float>(std::max(texture.Width(), texture.Height())));
    t.width = std::max(1, static_cast<int>(std::ceil(static_cast<float>(texture.Width()) * scale)));
    t.height = std::max(1, static_cast<int>(std::ceil(static_cast<float>(texture.Height()) * scale)));
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, t.width, t.height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // A fresh target holds no shadow anywhere.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return targets[&texture] = t;
  }

  // Draws `list` with the program in use, one instanced call per mesh.
  void DrawItems(std::vector<Item>& list) {
    if (list.empty()) return;
    std::stable_sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
    batch.clear();
    for (const Item& item : list) batch.push_back(item.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)), batch.data(),
                 GL_STREAM_DRAW);
    std::size_t first = 0;
    while (first < list.size()) {
      std::size_t last = first + 1;
      while (last < list.size() && list[last].mesh == list[first].mesh) ++last;
      const GpuMesh& mesh = *list[first].mesh;
      glBindVertexArray(mesh.vao);
      // The instance's vec4s, in order: the model matrix's columns, the part
      // colours and the parameters.
      const std::size_t base = first * sizeof(Instance);
      for (GLuint a = 0; a < kInstanceAttributes; ++a)
        glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
      glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(last - first));
      first = last;
    }
    glBindVertexArray(0);
  }

  void Blit(Handle<RenderTexture> source, Handle<RenderTexture> destination, const Material* material) {
    if (!source) return;
    const GpuTarget& from = Target(*source);
    if (destination) {
      const GpuTarget& to = Target(*destination);
      glBindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
      glViewport(0, 0, to.width, to.height);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (scissorOn) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.colour);
    if (material && material->shader == "ShadowBlur") {
      glUseProgram(blur);
      glUniform1i(blurSource, 0);
      glUniform2f(blurTexel, 1.0f / static_cast<float>(from.width), 1.0f / static_cast<float>(from.height));
    } else {
      glUseProgram(copy);
      glUniform1i(copySource, 0);
    }
    glBindVertexArray(screenArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
  }
};

GlModels::GlModels() : gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  for (int mode = 0; mode < kModes; ++mode) {
    MeshProgram& p = g.programs[mode];
    p.id = Link("#define MODE " + std::to_string(mode) + "\n", shaders::kModelVert, shaders::kModelFrag);
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.view = at("uView");
    p.toSun = at("uToSun");
    p.sun = at("uSun");
    p.sky = at("uSky");
    p.ground = at("uGround");
    p.fog = at("uFog");
    p.fogRange = at("uFogRange");
    p.camera = at("uCamera");
    p.projection = at("uProjection");
    p.projectionST = at("uProjectionST");
    p.hasProjection = at("uHasProjection");
  }
  g.copy = Link("#define BLUR 0\n", shaders::kBlitVert, shaders::kBlitFrag);
  g.blur = Link("#define BLUR 1\n", shaders::kBlitVert, shaders::kBlitFrag);
  g.copySource = glGetUniformLocation(g.copy, "uSource");
  g.blurSource = glGetUniformLocation(g.blur, "uSource");
  g.blurTexel = glGetUniformLocation(g.blur, "uTexel");
  glGenBuffers(1, &g.instances);
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &g.screenArray);
  glBindVertexArray(g.screenArray);
  glGenBuffers(1, &g.screenQuad);
  glBindBuffer(GL_ARRAY_BUFFER, g.screenQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  Graphics::SetBlitter([this](Handle<RenderTexture> source, Handle<RenderTexture> destination,
                              const Material* material) { gl_->Blit(source, destination, material); });
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw std::runtime_error("GL model set-up failed with error " + std::to_string(error));
}

GlModels::~GlModels() {
  Graphics::SetBlitter({});
  Gl& g = *gl_;
  for (auto& [model, gpu] : g.models) Release(gpu);
  for (auto& m : g.merged)
    if (m.mesh.vao) Release(m.mesh);
  for (auto& [texture, target] : g.targets) Release(target);
  glDeleteBuffers(1, &g.instances);
  glDeleteBuffers(1, &g.screenQuad);
  glDeleteVertexArrays(1, &g.screenArray);
  for (const MeshProgram& p : g.programs) glDeleteProgram(p.id);
  glDeleteProgram(g.copy);
  glDeleteProgram(g.blur);
}

namespace {

// Points the program's view uniforms at `camera`.
void SetView(const MeshProgram& p, const Matrix4& view, const Matrix4& viewProjection) {
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, &view[0][0]);
}

}  // namespace

int GlModels::DrawTargets(const DrawStyle&) {
  if (++sinceDrawn_ < interval_) return lastDrawn_;
  sinceDrawn_ = 0;
  Gl& g = *gl_;
  Engine& engine = Engine::Get();
  const auto main = Camera::main();
  int drawn = 0;
  // Evict geometry of models that are gone and targets whose texture is.
  for (auto it = g.models.begin(); it != g.models.end();)
    if (it->second.source.expired()) {
      ++g.epoch;
      Release(it->second);
      it = g.models.erase(it);
    } else {
      ++it;
    }
  g.list.Evict();
  for (auto it = g.targets.begin(); it != g.targets.end();)
    if (!it->second.texture) {
      Release(it->second);
      it = g.targets.erase(it);
    } else {
      ++it;
    }

  const auto cameras = engine.FindAll<Camera>();
  // What belonged to cameras gone or switched off since the last frame goes.
  auto gone = [&](const auto& entry) {
    return std::none_of(cameras.begin(), cameras.end(),
                        [&](const Handle<Camera>& c) { return c.Raw() == entry.first; });
  };
  std::erase_if(g.sources, gone);
  std::erase_if(g.drawn, gone);
  for (const auto& camera : cameras) {
    if (camera->isMain || !camera->targetTexture) continue;
    RenderTexture& destination = *camera->targetTexture;
    g.effects.clear();
    for (const auto& component : camera->object().components())
      if (auto* effect = dynamic_cast<ImageEffect*>(component.get()); effect && effect->IsRunning())
        g.effects.push_back(effect);
    RenderTexture* into = &destination;
    if (!g.effects.empty()) {
      auto& source = g.sources[camera.Raw()];
      if (!source || source->Width() != destination.Width() || source->Height() != destination.Height())
        source = std::make_unique<RenderTexture>(destination.Width(), destination.Height(), 16);
      into = source.get();
    }
    const GpuTarget& target = g.Target(*into);
    const std::uint64_t shownIn = g.Target(destination).serial;
    const Matrix4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    g.shadows.Collect(*camera, target.width, target.height, main.Raw(), g.list);
    const TargetRegion& redrawn = g.shadows.region();
    if (g.shadows.clipped() && redrawn.empty()) continue;
    g.scissorOn = g.shadows.clipped();
    g.scissor[0] = redrawn.x, g.scissor[1] = redrawn.y, g.scissor[2] = redrawn.width,
    g.scissor[3] = redrawn.height;

    g.items.clear();
    for (const ShadowCaster& caster : g.shadows.casters()) {
      const GpuModel& gpu = g.Upload(caster.renderer->model);
      for (const GpuMesh& mesh : caster.far && !gpu.far.empty() ? gpu.far : gpu.near)
        g.items.push_back({&mesh, MakeInstance(caster.transform, mesh, caster.colors, 0, 0), nullptr});
    }
    drawn += static_cast<int>(g.items.size());

    // Nothing on the target moved (a menu, a pause, a finished race): it
    // holds this picture already.
    Drawn& last = g.drawn[camera.Raw()];
    const int region[4] = {g.scissorOn ? g.scissor[0] : -1, g.scissor[1], g.scissor[2], g.scissor[3]};
    bool same = last.target == shownIn && std::equal(region, region + 4, last.scissor) &&
                last.items.size() == g.items.size();
    for (std::size_t i = 0; same && i < g.items.size(); ++i) same = Same(g.items[i], last.items[i]);
    if (same) continue;
    last.target = shownIn;
    std::copy(region, region + 4, last.scissor);
    last.items = g.items;

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    if (g.scissorOn) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(g.scissor[0], g.scissor[1], g.scissor[2], g.scissor[3]);
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Silhouettes are one flat colour: which one is in front does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const MeshProgram& silhouette = g.programs[kSilhouette];
    glUseProgram(silhouette.id);
    SetView(silhouette, camera->viewMatrix(), viewProjection);
    g.DrawItems(g.items);
    glDisable(GL_SCISSOR_TEST);

    if (!g.effects.empty()) {
      Handle<RenderTexture> source(*into), dest(destination);
      for (ImageEffect* effect : g.effects)
        engine.SafeCall(effect, "render image", [&] { effect->OnRenderImage(source, dest); });
    }
    g.scissorOn = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  lastDrawn_ = drawn;
  return drawn;
}

int GlModels::DrawScene(const Camera& camera, const DrawStyle& style, float pixelScale) {
  Gl& g = *gl_;
  g.items.clear();
  g.floors.clear();
  g.outlines.clear();
  g.translucent.clear();
  const Vector3 eye = camera.transform().position();
  const Matrix4 view = camera.viewMatrix();
  const Matrix4 viewProjection = camera.projectionMatrix() * view;
  g.list.Collect(camera, style, pixelScale);
  for (const ModelDraw& draw : g.list.draws()) {
    const GpuModel& gpu = g.Upload(draw.renderer->model);
    const std::vector<ModelPart>* parts = draw.posed ? nullptr
                                          : draw.far ? &draw.model->farParts
                                                     : &draw.model->parts;
    for (const GpuMesh& mesh : draw.far ? gpu.far : gpu.near) {
      const Instance instance = MakeInstance(draw.transform, mesh, draw.colors, draw.rim, 0);
      if (draw.bucket == ModelDraw::Bucket::Translucent) {
        g.translucent.push_back({&mesh, instance, parts});
        continue;
      }
      (draw.bucket == ModelDraw::Bucket::Floor ? g.floors : g.items).push_back({&mesh, instance, parts});
      if (!draw.outlineColors.empty())
        g.outlines.push_back(
            {&mesh, MakeInstance(draw.transform, mesh, draw.outlineColors, 0, draw.outline), parts});
    }
  }
  const int drawn = static_cast<int>(g.items.size() + g.floors.size() + g.translucent.size());
  if (drawn == 0) return 0;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // The view mirrors z (y up, z forward, x right), so faces wound
  // counter-clockwise around their outward normal show clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  const Lighting light = style.Light();
  const Vector3 toSun = glm::normalize(light.toSun);
  const Color fog = style.Fog();
  const Handle<RenderTexture> projection = Shader::GetGlobalTexture("_RenderTex");
  const Vector4 st = Shader::GetGlobalVector("_RenderTex_ST");
  auto use = [&](Mode mode) {
    const MeshProgram& p = g.programs[mode];
    glUseProgram(p.id);
    SetView(p, view, viewProjection);
    glUniform3f(p.fog, fog.r, fog.g, fog.b);
    glUniform2f(p.fogRange, kFogStart, kFogEnd);
    if (mode == kFlat) return;
    glUniform3f(p.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(p.sun, light.sun.r, light.sun.g, light.sun.b);
    glUniform3f(p.sky, light.sky.r, light.sky.g, light.sky.b);
    glUniform3f(p.ground, light.ground.r, light.ground.g, light.ground.b);
    glUniform3f(p.camera, eye.x, eye.y, eye.z);
    if (mode != kLitFloor) return;
    // The floor reads the projection's shadows.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, projection ? g.Target(*projection).colour : 0);
    glUniform1i(p.projection, 0);
    glUniform1f(p.hasProjection, projection ? 1.0f : 0.0f);
    glUniform4f(p.projectionST, std::max(st.x, 1e-3f), std::max(st.y, 1e-3f), st.z, st.w);
  };

  if (!g.items.empty()) {
    use(kLit);
    g.DrawMerged(g.items);
  }
  if (!g.floors.empty()) {
    use(kLitFloor);
    g.DrawMerged(g.floors);
  }
  if (!g.outlines.empty()) {
    // Outlines: the back faces pushed out along their normals, behind the model.
    use(kFlat);
    glCullFace(GL_FRONT);
    g.DrawItems(g.outlines);
    glCullFace(GL_BACK);
  }
  if (!g.translucent.empty()) {
    // Faint models last, over what they stand in front of.
    use(kLit);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    g.DrawItems(g.translucent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return drawn;
}

}  // namespace hop
