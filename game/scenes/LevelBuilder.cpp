/*
 * Turns level files into inactive trees of scene objects, and reads the level list and its tiers.
 * Build makes the root and its LevelManager, gets the JSON from the given text or the resource,
 * and hands both to BuildInto, which creates the course from the floors up to the guide points.
 * The small readers check values as they go and throw a ContentError naming file and field; the
 * placing helpers turn the checked boxes and points into colliders and models. Build catches a
 * failure, logs it, destroys that level and returns null, so one broken level does not stop the
 * others.
 */
#include "game/scenes/LevelBuilder.h"

#include <map>

#include "game/ai/HelpAIPoint.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/look/CameraPostprocessing.h"
#include "game/look/RenderTex.h"
#include "game/racers/Checkpoint.h"
#include "game/racers/Collectable.h"
#include "game/racers/Obstacle.h"
#include "game/racers/Trampoline.h"
#include "game/scenes/GameContent.h"
#include "platform/anim/AnimationGraph.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace hop {
namespace {

constexpr float kWallHeight = 2.5f;
constexpr float kWallThickness = 0.5f;
// Sets the trigger sphere and, doubled, the size of the drawn bounds, so the two stay in step.
constexpr float kCoinRadius = 0.6f;
// The side rails drawn along a floor, lower than the walls that hold racers.
constexpr float kRailHeight = 0.6f;
// Rounded edges of the stretched models, in metres.
constexpr float kFloorBevel = 0.18f;
// The floor projection camera looks down from this height.
constexpr float kProjectionHeight = 60;
// Positions and sizes stay within this many units of the origin: far more
// than a course needs, and small enough that sums of them stay finite.
constexpr float kMaxCoordinate = 100000;
// Tiers of difficulty, and the player level a tier may start at.
constexpr std::int32_t kMaxTier = 100;
constexpr std::int32_t kMaxStartLevel = 1000000;
// Coins of one line: a line longer than any course at one coin per unit.
constexpr int kMaxCoinsPerLine = 1000;

Vector3 ReadPosition(const JsonFields& f, const char* field) {
  const Vector3 v = f.Read<Vector3>(field);
  // Written as a negated <= so that a NaN, which fails every such comparison, is refused together
  // with the values out of range.
  for (float c : {v.x, v.y, v.z})
    if (!(std::abs(c) <= kMaxCoordinate))
      throw ContentError(f.where() + ": field '" + field + "' must lie within " +
                         std::to_string(static_cast<int>(kMaxCoordinate)) + " units of the origin");
  return v;
}

// A box placed in the level: {"center": [x,y,z], "size": [w,h,d], "yaw": deg}
// or the forward-segment shorthand {"x": x, "z": [from, to], "width": w,
// "top": y, "height": h} (a slab whose top face is at `top`).
struct Box {
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  float yaw = 0;
};

// Brings both notations to the same centre, full size and yaw. In the shorthand, "z": [0, 20]
// alone takes width 8, top 0 and height 1, which gives the centre (0, -0.5, 10) and the size (8,
// 1, 20).
Box ReadBox(const JsonFields& f) {
  Box box;
  constexpr float kMax = kMaxCoordinate;
  if (f.Has("center")) {
    box.center = ReadPosition(f, "center");
    // The size borrows the position reader for its range check. Zero or negative sides get past it
    // and are refused at the end.
    box.size = ReadPosition(f, "size");
  } else {
    if (f.Count("z") != 2) throw ContentError(f.where() + ": field 'z' must be [from, to]");
    float z[2];
    for (int i = 0; i < 2; ++i) {
      // ReadFloat sees only the bare value, so its error is thrown again with the file, the field
      // and the entry's index in front.
      try {
        z[i] = ReadFloat(f.json().at("z").at(i));
      } catch (const ContentError& e) {
        throw ContentError(f.where() + ": field 'z' entry " + std::to_string(i) + " " + e.what());
      }
      if (!(std::abs(z[i]) <= kMax))
        throw ContentError(f.where() + ": field 'z' must lie within " +
                           std::to_string(static_cast<int>(kMax)) + " units of the origin");
    }
    const float z0 = z[0], z1 = z[1];
    if (!(z1 > z0)) throw ContentError(f.where() + ": field 'z' must run forward (from < to)");
    float x = 0, width = 8, top = 0, height = 1;
    f.Maybe("x", x, -kMax, kMax);
    f.Maybe("width", width, 0.0f, kMax);
    f.Maybe("top", top, -kMax, kMax);
    f.Maybe("height", height, 0.0f, kMax);
    // The slab hangs down from "top", so changing the height of a floor leaves the surface the
    // racers run on where it was.
    box.center = {x, top - height / 2, (z0 + z1) / 2};
    box.size = {width, height, z1 - z0};
  }
  f.Maybe("yaw", box.yaw, -3600.0f, 3600.0f);
  // Checked once for both notations. The range given for width and height starts at 0, so a zero
  // side is caught here.
  if (box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0)
    throw ContentError(f.where() + ": a box needs a positive size");
  return box;
}

// A point: {"at": [x,y,z], "yaw": deg}.
struct Point {
  Vector3 at{0, 0, 0};
  float yaw = 0;
};

Point ReadPoint(const JsonFields& f) {
  Point p;
  p.at = ReadPosition(f, "at");
  f.Maybe("yaw", p.yaw, -3600.0f, 3600.0f);
  return p;
}

SceneObject& Place(Transform& parent, const std::string& name, const Vector3& at, float yaw) {
  SceneObject& o = parent.object().scene().CreateObject(name, &parent);
  o.transform().SetPosition(at);
  o.transform().SetRotation(Quat::Euler({0, yaw, 0}));
  return o;
}

BoxCollider& AddBox(SceneObject& o, const Vector3& size, bool trigger) {
  auto& c = o.AddComponent<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return c;
}

// The mesh holds just two vertices, opposite corners of the box. That is enough for
// RecalculateBounds to give the renderer the box's extent.
void AddLook(SceneObject& o, const std::string& mesh, const Vector3& size) {
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh.name = mesh;
  r.mesh.vertices = {-size / 2.0f, size / 2.0f};
  r.mesh.RecalculateBounds();
}

// Draws the object as the model content/Models/<model>.glb stretched over
// `size` (around `centre` in the object's space), keeping `border` metres of
// its ends at their authored size; the renderer's bounds become that box.
MeshRenderer& AddModel(SceneObject& o, const std::string& model, const Vector3& size, const Vector3& border,
                       const Vector3& centre = Vector3(0)) {
  // Objects from BoxObject already have a renderer through AddLook; it is taken over so that the
  // object does not get a second one.
  auto* r = o.GetComponent<MeshRenderer>().Raw();
  if (!r) r = &o.AddComponent<MeshRenderer>();
  const auto source = Model::Load("Models/" + model);
  // An empty model is kept as it is, since it has nothing to stretch. The bounds below come from
  // the requested size either way.
  r->model = source->empty() ? source : source->Fitted(size, border, centre);
  r->mesh.vertices = {centre - size / 2.0f, centre + size / 2.0f};
  r->mesh.RecalculateBounds();
  return *r;
}

// Collider and look start with the same size. A caller that wants a shaped model calls AddModel on
// the returned object, which changes the renderer and leaves the collider at the box's size.
SceneObject& BoxObject(Transform& parent, const std::string& name, const Box& box, const char* tag, int layer,
                       bool trigger) {
  SceneObject& o = Place(parent, name, box.center, box.yaw);
  o.tag = tag;
  o.layer = layer;
  AddBox(o, box.size, trigger);
  AddLook(o, "Cube", box.size);
  return o;
}

// The index should differ from coin to coin within a level: it makes the name and, at 25 degrees a
// step, the starting turn, so coin 4 starts at 100 degrees. A value of 5 or more selects the big
// model, but the trigger radius stays the same.
void AddCoin(Transform& parent, const Vector3& at, int value, int index) {
  SceneObject& coin = Place(parent, "Coin " + std::to_string(index), at, 0);
  coin.tag = "Collectable";
  coin.layer = Layers::kCollectable;
  auto& c = coin.AddComponent<SphereCollider>();
  c.radius = kCoinRadius;
  c.isTrigger = true;
  coin.AddComponent<Collectable>().collectableValue = value;
  AddLook(coin, value >= 5 ? "CoinBig" : "Coin", Vector3(kCoinRadius * 2));
  auto& look = *coin.GetComponent<MeshRenderer>();
  look.model = Model::Load(value >= 5 ? "Models/CoinBig" : "Models/Coin");
  // Coins turn as they are drawn, each a little ahead of the one before.
  look.turnDegrees = static_cast<float>(index) * 25.0f;
  look.turnDegreesPerSecond = 150;
}

// Walls along both long sides of a floor box, on the world-limits layer.
void AddWalls(Transform& parent, const std::string& name, const Box& floor) {
  const Quaternion turn = Quat::Euler({0, floor.yaw, 0});
  for (int side : {-1, 1}) {
    // Half the floor plus half the wall puts the wall's inner face on the floor's edge and its
    // foot level with the floor's top. For a floor 8 wide and 1 high that is 4 + 0.25 = 4.25
    // sideways and 0.5 + 1.25 = 1.75 above the floor's centre.
    const Vector3 offset(side * (floor.size.x / 2 + kWallThickness / 2), floor.size.y / 2 + kWallHeight / 2,
                         0);
    // The offset is in the floor's own axes, so it is turned by the floor's yaw before it is
    // added. Without that, the walls of a turned floor would stand away from its edges.
    Box wall{floor.center + turn * offset, {kWallThickness, kWallHeight, floor.size.z}, floor.yaw};
    // The collider keeps the full 2.5 of height. The rail's centre lies (0.6 - 2.5) / 2 = -0.95
    // from the wall's centre, so the rail spans -1.25 to -0.65 and rests on the floor's top.
    SceneObject& o = BoxObject(parent, name + (side < 0 ? " wall left" : " wall right"), wall, "Untagged",
                               Layers::kWorldLimits, false);
    // Racers see a low rail on the floor's edge; the wall above it holds them unseen.
    AddModel(o, "Rail", {kWallThickness, kRailHeight, floor.size.z}, Vector3(0.2f),
             {0, (kRailHeight - kWallHeight) / 2, 0});
  }
}

// The floor's material: its shader reads the floor projection's shadows.
std::shared_ptr<Material> FloorMaterial() {
  // Made on first use and then shared by the floors of every level, so a change to this material
  // shows on all of them.
  static const auto material = [] {
    auto m = std::make_shared<Material>("Floor");
    m->shader = "Floor";
    return m;
  }();
  return material;
}

// The camera that looks straight down on this level's floor and draws the
// racers' and coins' shadows into the floor's projection texture.
void AddProjection(Transform& root) {
  SceneObject& o = root.object().scene().CreateObject("Floor projection", &root);
  o.transform().SetPosition({0, kProjectionHeight, 0});
  o.transform().SetRotation(Quat::Euler({90, 0, 0}));
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = true;
  // Seen from height 60, the planes at 1 and 60 + 20 = 80 cover heights from 59 down to -20. A
  // racer or coin outside that band casts no shadow.
  camera.nearPlane = 1;
  camera.farPlane = kProjectionHeight + 20;
  camera.backgroundColor = {0, 0, 0, 0};
  camera.cullingMask = (1u << Layers::kPlayer) | (1u << Layers::kCollectable);
  o.AddComponent<RenderTex>();
  auto& blur = o.AddComponent<CameraPostprocessing>();
  blur.material = std::make_shared<Material>("Soft shadows");
  blur.material->shader = "ShadowBlur";
}

// Throws at the first broken entry and can leave the level half filled, so the caller has to
// discard the root when it fails, as Build does. The order matters in places: the grid needs the
// floors' bounds, and the spawn check needs the exit.
void BuildInto(const std::string& name, const Json& json, LevelManager& level, std::size_t racers) {
  const JsonFields f(json, Resources::PathOf("Levels/" + name));
  Transform& root = level.transform();
  level.courseName = name;
  f.Maybe("name", level.courseName);
  f.Maybe("tier", level.tier, 1, kMaxTier);

  // Floors, the "Grid" object covering them, and their side walls.
  Bounds floorBounds;
  bool anyFloor = false;
  const std::size_t floors = f.Count("floors");
  // At least one floor is required because the grid below takes its centre and size from their
  // joint bounds.
  if (floors == 0) throw ContentError(f.where() + ": field 'floors' is empty");
  for (std::size_t i = 0; i < floors; ++i) {
    const JsonFields e = f.Element("floors", i);
    const Box box = ReadBox(e);
    SceneObject& floor =
        BoxObject(root, "Floor " + std::to_string(i), box, "Untagged", Layers::kFloor, false);
    AddModel(floor, "Floor", box.size, Vector3(kFloorBevel)).sharedMaterials = {FloorMaterial()};
    const Bounds b = floor.GetComponent<MeshRenderer>()->bounds();
    // The first floor's bounds replace the default ones, so the union covers floors and nothing
    // else.
    if (!anyFloor) floorBounds = b;
    floorBounds.Encapsulate(b.min);
    floorBounds.Encapsulate(b.max);
    anyFloor = true;
    // Side walls are the default, and an entry opts out with "walls": false. This flag is separate
    // from the level's own "walls" list, which places single blocks on the same layer.
    bool walls = true;
    e.Maybe("walls", walls);
    if (walls) AddWalls(root, floor.name, box);
  }
  SceneObject& grid = Place(root, "Grid", floorBounds.center(), 0);
  grid.tag = "Grid";
  AddLook(grid, "Grid", floorBounds.size());
  AddProjection(root);

  if (f.Has("walls"))
    for (std::size_t i = 0; i < f.Count("walls"); ++i) {
      const Box box = ReadBox(f.Element("walls", i));
      AddModel(BoxObject(root, "Wall " + std::to_string(i), box, "Untagged", Layers::kWorldLimits, false),
               "Block", box.size, Vector3(0.3f));
    }

  // Coins, single or in lines.
  SceneObject& coins = Place(root, "Coins", Vector3(0), 0);
  // Runs on from the single coins into the lines, which keeps the names distinct and the turning
  // staggered over the whole level.
  int coinIndex = 0;
  if (f.Has("coins"))
    for (std::size_t i = 0; i < f.Count("coins"); ++i) {
      const JsonFields e = f.Element("coins", i);
      int value = 1;
      e.Maybe("value", value, 0, 1000000);
      AddCoin(coins.transform(), ReadPosition(e, "at"), value, coinIndex++);
    }
  if (f.Has("coinLines"))
    for (std::size_t i = 0; i < f.Count("coinLines"); ++i) {
      const JsonFields e = f.Element("coinLines", i);
      const Vector3 from = ReadPosition(e, "from"), to = ReadPosition(e, "to");
      const int count = e.ReadIn<int>("count", 1, kMaxCoinsPerLine);
      int value = 1;
      e.Maybe("value", value, 0, 1000000);
      // The cap counts single coins and lines together, and is tested before the line is built.
      // Limiting the number of entries would not be enough, as one line can stand for up to 1000
      // coins.
      if (coinIndex + count > static_cast<int>(kMaxListEntries))
        throw ContentError(e.where() + ": the level would hold more than " + std::to_string(kMaxListEntries) +
                           " coins");
      for (int k = 0; k < count; ++k) {
        // Both ends get a coin: with 5 coins, t runs 0, 0.25, 0.5, 0.75, 1. A single coin goes
        // halfway, which also avoids dividing by count - 1 = 0.
        const float t = count == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(count - 1);
        AddCoin(coins.transform(), from + (to - from) * t, value, coinIndex++);
      }
    }

  if (f.Has("checkpoints"))
    for (std::size_t i = 0; i < f.Count("checkpoints"); ++i)
      BoxObject(root, "Checkpoint " + std::to_string(i), ReadBox(f.Element("checkpoints", i)), "Checkpoint",
                0, true)
          .AddComponent<Checkpoint>();

  if (f.Has("obstacles"))
    for (std::size_t i = 0; i < f.Count("obstacles"); ++i) {
      const JsonFields e = f.Element("obstacles", i);
      const Box box = ReadBox(e);
      SceneObject& o = BoxObject(root, "Obstacle " + std::to_string(i), box, "Obstacle", 0, true);
      AddModel(o, "Obstacle", box.size, Vector3(0.35f));
      bool oneUse = false;
      e.Maybe("oneUse", oneUse);
      o.AddComponent<Obstacle>().isOneUse = oneUse;
    }

  if (f.Has("trampolines"))
    for (std::size_t i = 0; i < f.Count("trampolines"); ++i) {
      const JsonFields e = f.Element("trampolines", i);
      const std::string n = "Trampoline " + std::to_string(i);
      const Box box = ReadBox(e);
      SceneObject& t = BoxObject(root, n, box, "Trampoline", 0, true);
      // The round pad grows sideways with straight sides between its round ends.
      AddModel(t, "Trampoline", box.size, {0.95f, 0, 0.95f});
      const Point d = ReadPoint(e.Object("destination"));
      // The destination hangs under the level's root and not under the pad, so the two are placed
      // and turned independently.
      SceneObject& destination = Place(root, n + " destination", d.at, d.yaw);
      // Each pad gets a state machine of its own on the shared graph. DoJump reaches it through
      // the handle set below.
      auto& animator = t.AddComponent<AnimationStateMachine>(TrampolineGraph());
      auto& trampoline = t.AddComponent<Trampoline>();
      trampoline.jumpDestination = Handle<Transform>(destination.transform());
      trampoline.animator = Handle<AnimationStateMachine>(animator);
    }

  if (!f.Has("exit")) throw ContentError(f.where() + ": field 'exit' is missing");
  const Box exitBox = ReadBox(f.Object("exit"));
  SceneObject& exit = BoxObject(root, "Exit", exitBox, "Exit", 0, true);
  // The arch spans the exit's width and height at its own depth.
  const float archDepth = Model::Load("Models/Exit")->bounds.size().z;
  AddModel(exit, "Exit", {exitBox.size.x, exitBox.size.y, archDepth > 0 ? archDepth : exitBox.size.z},
           Vector3(0.6f, 0, 0));
  level.exitZone = Handle<Transform>(exit.transform());

  const std::size_t spawns = f.Count("spawns");
  // Spare spawns are allowed and are placed too. Only a shortage is refused, since some racer
  // would have no place to start.
  if (spawns < racers)
    throw ContentError(f.where() + ": field 'spawns' has " + std::to_string(spawns) +
                       " entries, a race needs " + std::to_string(racers));
  for (std::size_t i = 0; i < spawns; ++i) {
    const Point p = ReadPoint(f.Element("spawns", i));
    level.listSpawns.emplace_back(&Place(root, "Spawn " + std::to_string(i), p.at, p.yaw).transform());
  }
  // Compares the two positions along world z, with spawn 0 standing for all the spawns. An exit
  // exactly level with it is refused as well.
  if (level.listSpawns[0]->position().z >= exit.transform().position().z)
    throw ContentError(f.where() + ": field 'exit' must lie ahead of spawn 0 along z");

  // The guide graph: every id once, every successor a known id.
  SceneObject& guides = Place(root, "Guide points", Vector3(0), 0);
  // All points are made first and linked in a second pass, so "next" may name a point that comes
  // later in the list. The map finds a point by its id; the pending list keeps each point with its
  // fields for the second pass.
  std::map<std::string, HelpAIPoint*> byId;
  std::vector<std::pair<HelpAIPoint*, JsonFields>> pending;
  const std::size_t points = f.Count("guidePoints");
  for (std::size_t i = 0; i < points; ++i) {
    const JsonFields e = f.Element("guidePoints", i);
    const std::string id = e.Read<std::string>("id");
    // A repeated id would take over the map entry, and with it the links meant for the earlier
    // point.
    if (byId.count(id)) throw ContentError(e.where() + ": id '" + id + "' is used twice");
    auto& point =
        Place(guides.transform(), "Guide " + id, ReadPosition(e, "at"), 0).AddComponent<HelpAIPoint>();
    e.Maybe("alternativeProbability", point.alternativeProbability, 0.0f, 100.0f);
    e.Maybe("waterRequired", point.waterRequired);
    byId[id] = &point;
    pending.emplace_back(&point, e);
  }
  for (auto& [point, e] : pending) {
    // A point without "next" is valid and keeps an empty list of successors.
    if (!e.Has("next")) continue;
    for (std::size_t k = 0; k < e.Count("next"); ++k) {
      const Json& next = e.json().at("next").at(k);
      // The type is tested first because get<std::string>() throws on any other type, with an
      // error that names neither file nor field. The dump replaces invalid UTF-8, since a strict
      // one would throw while the message is being put together.
      if (!next.is_string() || !byId.count(next.get<std::string>()))
        throw ContentError(e.where() + ": field 'next' names an unknown guide point " +
                           next.dump(-1, ' ', false, Json::error_handler_t::replace));
      point->nextPoints.emplace_back(byId.at(next.get<std::string>()));
    }
  }
  const std::string start = f.Read<std::string>("startingPoint");
  if (!byId.count(start))
    throw ContentError(f.where() + ": field 'startingPoint' names an unknown guide point");
  level.startingPoint = Handle<HelpAIPoint>(byId.at(start));
}

}  // namespace

// When Load throws, the pointer stays null and the next call tries again. After a success, callers
// share the one graph.
const std::shared_ptr<const AnimationGraph>& TrampolineGraph() {
  static std::shared_ptr<const AnimationGraph> graph;
  if (!graph) graph = AnimationGraph::Load("Animations/Trampoline");
  return graph;
}

std::vector<std::string> LevelBuilder::LevelNames() {
  const Json list = Resources::LoadJson("Levels");
  const JsonFields f(list, Resources::PathOf("Levels"));
  f.Count("levels");  // bounded like every list
  return f.Read<std::vector<std::string>>("levels");
}

// Gives pairs of a tier and the player level it starts at, in the order of the file, neither
// sorted nor checked for repeats here. The list is optional; without it the result is empty.
std::vector<std::pair<std::int32_t, std::int32_t>> LevelBuilder::TierStarts() {
  const Json list = Resources::LoadJson("Levels");
  const JsonFields f(list, Resources::PathOf("Levels"));
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  if (!f.Has("tiers")) return out;
  for (std::size_t i = 0; i < f.Count("tiers"); ++i) {
    const JsonFields e = f.Element("tiers", i);
    out.emplace_back(e.ReadIn<std::int32_t>("tier", 1, kMaxTier),
                     e.ReadIn<std::int32_t>("fromLevel", 1, kMaxStartLevel));
  }
  return out;
}

LevelManager* LevelBuilder::Build(const std::string& name, Transform& parent, std::size_t racers) {
  return Build(name, std::nullopt, parent, racers);
}

// When `text` is given it is parsed in place of the stored file, while errors still name the path
// that belongs to `name`. The returned pointer belongs to the scene object, so it lasts no longer
// than the level's root.
LevelManager* LevelBuilder::Build(const std::string& name, const std::optional<std::string>& text,
                                  Transform& parent, std::size_t racers) {
  SceneObject& root = parent.object().scene().CreateObject(name, &parent);
  Handle<SceneObject> handle(root);
  // Built inactive: the race director activates the level it draws.
  root.SetActive(false);
  auto& level = root.AddComponent<LevelManager>();
  try {
    const std::string resource = "Levels/" + name;
    const Json json =
        text ? Resources::ParseJson(*text, Resources::PathOf(resource)) : Resources::LoadJson(resource);
    BuildInto(name, json, level, racers);
    return &level;
  } catch (const std::exception& e) {
    // Takes any standard exception, not only ContentError, so a failure inside the JSON library
    // also costs just this level.
    Log::Error(std::string("Level left out: ") + e.what());
    // Everything BuildInto creates hangs under the root, so this one call removes a half-built
    // level whole. The handle is tested first in case the root is already gone.
    if (handle) Engine::Get().DestroyImmediate(root);
    return nullptr;
  }
}

}  // namespace hop
