/*
 * Checks how animation graphs are read from JSON, both from memory and from files. One well-formed
 * graph serves as the base: the malformed cases each change a single field of it and look for the
 * expected text in the ContentError. The file tests write graphs into a temporary content
 * directory and load them by resource name, so the error must carry the full path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/AnimationGraph.h"

namespace hop {
namespace {

// The tests address this graph by position, so its order matters: parameter 1 is the float,
// transition 0 needs a condition to fire, transition 1 starts from any state and transition 2 has
// only an exit time. Adding or moving entries means updating the pointers in the cases below.
const char* kGraph = R"({
  "parameters": [{"name": "walking", "type": "bool"}, {"name": "speed", "type": "float"},
                 {"name": "lose", "type": "trigger"}],
  "layers": [{"defaultState": "Idle",
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Fall", "length": 0.5}],
    "transitions": [{"from": "Idle", "to": "Fall", "conditions": [{"parameter": "walking", "equals": true}]},
                    {"from": "*", "to": "Idle", "conditions": [{"parameter": "lose"}]},
                    {"from": "Fall", "to": "Idle", "exitTime": 1}]}]})";

TEST(AnimationGraphTest, ReadsStatesAndPutsAnyStateTransitionsFirst) {
  auto graph = AnimationGraph::FromJson(Json::parse(kGraph), "test");
  ASSERT_EQ(graph->layers().size(), 1u);
  const auto& layer = graph->layers()[0];
  EXPECT_EQ(layer.states.size(), 2u);
  // The any-state transition is second in the JSON but must come out first after reading.
  EXPECT_EQ(layer.transitions[0].from, AnimationGraph::kAnyState);
  EXPECT_EQ(graph->FindParameter("speed"), 1);
  EXPECT_EQ(graph->FindState(layer, "Fall"), 1);
  EXPECT_EQ(graph->FindState(layer, "Run"), -1);
}

TEST(AnimationGraphTest, AMalformedGraphNamesTheFileAndTheField) {
  struct Case {
    const char* pointer;  // where the change goes
    const char* value;    // replaces it ("null" removes it)
    const char* message;
  } cases[] = {
      {"/layers", "null", "field 'layers' is missing"},
      {"/layers", "[]", "field 'layers' needs at least one layer"},
      {"/parameters/0/type", R"("int")", "parameters[0]: field 'type' must be"},
      {"/parameters/1/name", R"("walking")", "parameters[1]: field 'name' repeats"},
      {"/layers/0/states/0/length", "0", "states[0]: field 'length' must be above 0"},
      {"/layers/0/states/1/name", R"("Idle")", "states[1]: field 'name' repeats the state 'Idle'"},
      {"/layers/0/states/1/name", R"("*")", "states[1]: field 'name' cannot be"},
      {"/layers/0/states/0/speedParameter", R"("walking")", "field 'speedParameter' must name a float"},
      {"/layers/0/defaultState", R"("Run")", "layers[0]: field 'defaultState' names no state 'Run'"},
      {"/layers/0/transitions/0/to", R"("Fly")", "transitions[0]: field 'to' names no state 'Fly'"},
      {"/layers/0/transitions/0/from", "null", "transitions[0]: field 'from' is missing"},
      {"/layers/0/transitions/0/conditions/0/parameter", R"("walk")",
       "conditions[0]: field 'parameter' names no parameter 'walk' (parameters: walking, speed, lose)"},
      {"/layers/0/transitions/0/conditions/0/equals", "null", "conditions[0]: field 'equals' is missing"},
      {"/layers/0/transitions/0/conditions/0/parameter", R"("speed")", "needs one of 'greater' or 'less'"},
      {"/layers/0/transitions/0/conditions", "[]", "transitions[0]: field 'conditions' are needed"},
      {"/layers/0/transitions/0/duration", "-1", "transitions[0]: field 'duration' cannot be below 0"},
      {"/layers/0/transitions/2/exitTime", "1.5", "transitions[2]: field 'exitTime' is never reached"},
      {"/layers/0/transitions/2/exitTime", R"("end")", "transitions[2]: field 'exitTime' must be a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // Parsed anew for each case, so that one change never carries over into the next.
    Json json = Json::parse(kGraph);
    const Json::json_pointer at(c.pointer);
    // Removing a field goes through its parent object. The other branch uses operator[], which
    // also adds a field the base graph lacks, such as 'duration' on transition 0.
    if (std::string(c.value) == "null")
      json.at(at.parent_pointer()).erase(at.back());
    else
      json[at] = Json::parse(c.value);
    try {
      AnimationGraph::FromJson(json, "content/Animations/Racer.json");
      // Reached only when the bad graph was read without an error; the loop then goes on to the
      // remaining cases.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      // rfind from position 0 gives 0 only when the message begins with this text, so the file
      // name has to come first.
      EXPECT_EQ(what.rfind("content/Animations/Racer.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

class AnimationGraphFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "Animations");
    Resources::SetContentDir(dir.string());
  }
  void TearDown() override {
    Resources::SetContentDir(previous);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // loads it.
  void Write(const char* name, const std::string& text) { std::ofstream(dir / "Animations" / name) << text; }
  // Read while the fixture is constructed, before SetUp changes the directory, so TearDown can put
  // the old one back.
  std::string previous = Resources::ContentDir();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "hop-anim-graph-test";
};

TEST_F(AnimationGraphFileTest, LoadsByResourceNameAndNamesTheFileOfABadOne) {
  Write("Racer.json", kGraph);
  Write("Broken.json", "{\"layers\": [");
  // Valid JSON, but the state has no length, so the error comes from reading the graph and not
  // from the JSON parser.
  Write("Wrong.json", R"({"layers": [{"states": [{"name": "Idle"}]}]})");
  EXPECT_EQ(AnimationGraph::Load("Animations/Racer")->layers()[0].states[1].name, "Fall");
  const std::string path = dir.string() + "/Animations/";
  // Returns the error text, or "accepted" when the load succeeds, so a missing error shows up as a
  // plain string mismatch.
  auto errorOf = [](const char* name) -> std::string {
    try {
      AnimationGraph::Load(name);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "accepted";
  };
  EXPECT_EQ(errorOf("Animations/Broken").rfind(path + "Broken.json: not valid JSON", 0), 0u);
  EXPECT_EQ(errorOf("Animations/Wrong"),
            path + "Wrong.json: layers[0]: states[0]: field 'length' is missing");
  EXPECT_EQ(errorOf("Animations/Absent").rfind(path + "Absent.json: the file is missing", 0), 0u);
}

}  // namespace
}  // namespace hop
