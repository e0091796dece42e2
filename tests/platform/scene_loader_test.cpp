/*
 * Feeds small JSON scenes to the loader and compares the objects it makes with what the text asked
 * for. Good scenes go through TestGame, which loads the first text it is given; the tests then
 * look objects up by path and compare references by address. Bad scenes are rows of a table handed
 * straight to iron::load_scene_text, where each must throw a SceneError that names the file and
 * contains the row's expected words, and must leave the scene empty.
 */
#include <gtest/gtest.h>

#include "platform/scene_loader.h"
#include "probe.h"
#include "support/test_game.h"

using probe::Probe;
using testing_support::TestGame;

namespace {

// Bullet and Gun both have a child named Trail, so a template's "Trail" must be looked for inside
// the copy before the rest of the scene. Controller starts with number 7 and label "ctl", the
// values that the button test builds on.
const char* kFixture = R"({
  "templates": {
    "Bullet": {"tag": "shot", "components": [{"type": "Probe", "label": "bullet", "target": "."}],
               "children": [{"name": "Trail", "components": [{"type": "Probe", "target": "Hud/Timer"}]}]},
    "Gun": {"components": [{"type": "Probe", "label": "gun", "spawn": "Bullet", "target": "Trail"}],
            "children": [{"name": "Trail"}]}
  },
  "objects": [
    {"name": "Hud", "children": [{"name": "Timer", "components": [{"type": "Text", "text": "00:00"}]}]},
    {"name": "Controller", "tag": "GameController", "position": [1, 2, 3], "components": [
      {"type": "Probe", "label": "ctl", "number": 7, "amount": 2.5, "flag": true, "where": [4, 5, 6],
       "target": "Hud", "targets": ["Hud", null, "Hud/Timer"], "text": "Hud/Timer", "spawn": "Bullet"}]},
    {"name": "Button", "components": [{"type": "Button", "onClick": [
      {"target": "Controller", "call": "Ping"},
      {"target": "Controller", "call": "Add", "arg": 5},
      {"target": "Controller", "call": "Say", "arg": "!"}]}]},
    {"name": "Enemy1_1", "template": "Gun", "position": [0, 0, 9], "set": {"Probe": {"number": 150}}}
  ]
})";

TEST(SceneLoader, SetsDeclaredFieldsAndResolvesReferences) {
  TestGame game({{"Test", kFixture}});
  auto& p = game.get<Probe>("Controller");
  EXPECT_EQ(p.label, "ctl");
  EXPECT_EQ(p.number, 7);
  EXPECT_FLOAT_EQ(p.amount, 2.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.where, iron::Vec3(4, 5, 6));
  // References are compared by address, so an equal-looking object elsewhere in the scene would
  // not pass.
  EXPECT_EQ(p.target.get(), &game.object("Hud"));
  // The null keeps its place in the list, giving three entries and not two. The assertion stops
  // the test here otherwise, because the next lines index up to 2.
  ASSERT_EQ(p.targets.size(), 3u);
  EXPECT_FALSE(p.targets[1]) << "null is an empty reference";
  EXPECT_EQ(p.targets[2].get(), &game.object("Hud/Timer"));
  // The path in the text names only an object; the field's own type selects the Text component on
  // Hud/Timer. An empty reference must stop the test before the dereference below.
  ASSERT_TRUE(p.text);
  EXPECT_EQ(p.text->text, "00:00");
  EXPECT_EQ(game.object("Controller").tag(), "GameController");
  EXPECT_EQ(game.object("Controller").position(), iron::Vec3(1, 2, 3));
}

TEST(SceneLoader, ButtonBindingsCallOperationsWithTheirArguments) {
  TestGame game({{"Test", kFixture}});
  auto& p = game.get<Probe>("Controller");
  // One press runs all three bindings on Controller's Probe: Add takes the number from 7 to 7 + 5
  // = 12, and Say appends "!" to "ctl". The two checks below would miss a failed Ping, which is
  // covered only by the load accepting it.
  ASSERT_TRUE(game.get<iron::Button>("Button").press());
  EXPECT_EQ(p.number, 12);
  EXPECT_EQ(p.label, "ctl!");
  // With pressable off, press returns false and runs no binding. Had the bindings run anyway, the
  // number would now be 17.
  game.get<iron::Button>("Button").pressable = false;
  EXPECT_FALSE(game.get<iron::Button>("Button").press());
  EXPECT_EQ(p.number, 12);
}

TEST(SceneLoader, TemplateCopiesResolveTheirOwnPathsFirst) {
  TestGame game({{"Test", kFixture}});
  // A template instance in the scene file, with overrides.
  auto& gun = game.object("Enemy1_1");
  // Template Gun gives its Probe no number, so 150 can only come from the "set" of this instance.
  EXPECT_EQ(gun.get<Probe>()->number, 150);
  EXPECT_EQ(gun.get<Probe>()->target.get(), gun.child("Trail")) << "not the Trail of another copy";
  EXPECT_EQ(gun.position().z, 9.0f);

  // Copies made at run time.
  auto& spawn = game.get<Probe>("Controller").spawn;
  // The field holds a reference to the template Bullet, not to an object in the scene; without it
  // there is nothing to instantiate.
  ASSERT_TRUE(spawn);
  // Turning 90° about y carries the forward direction from +z to +x, which the forward check below
  // relies on.
  auto* one = game.scene().instantiate(spawn, {1, 0, 0}, iron::quat_from_euler_degrees({0, 90, 0}));
  // Hud is given no position or rotation of its own, so x = 2 is the same in its space and in the
  // world. This call therefore does not show which of the two the position argument is measured
  // in.
  auto* two = game.scene().instantiate(spawn, {2, 0, 0}, iron::kIdentityRotation, &game.object("Hud"));
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->get<Probe>()->target.get(), one) << "\".\" is the copy itself";
  EXPECT_EQ(two->get<Probe>()->target.get(), two);
  // No Hud lies inside the copy, so the path falls back to the whole scene and both kinds of
  // lookup are covered by one template.
  EXPECT_EQ(one->child("Trail")->get<Probe>()->target.get(), &game.object("Hud/Timer"));
  EXPECT_EQ(one->tag(), "shot");
  EXPECT_EQ(two->parent(), &game.object("Hud"));
  EXPECT_NEAR(two->position().x, 2.0f, 1e-5);
  EXPECT_NEAR(one->forward().x, 1.0f, 1e-5);
  EXPECT_TRUE(two->active_in_hierarchy());
  // Only the two copies count: the template Bullet carries the same tag but is no object of the
  // scene.
  EXPECT_EQ(game.scene().count_tagged("shot"), 2u);
}

// One template, three copies: "set" reaches the copy itself and its children by path, inactive
// ones included, and what one copy sets stays in that copy.
const char* kIcons = R"({
  "templates": {"Icon": {"components": [{"type": "Probe", "number": 1}], "children": [
    {"name": "Badge", "active": false, "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "?"}, {"type": "Probe", "label": "label"}]}]}]}},
  "objects": [
    {"name": "Icon1", "template": "Icon", "set": {"Probe": {"number": 10}, "Badge/Label.Text": {"text": "1"}}},
    {"name": "Icon2", "template": "Icon",
     "set": {"Badge/Label.Text": {"text": "2"}, "Badge/Label.Probe": {"target": "Icon1", "number": 5}}},
    {"name": "Icon3", "template": "Icon"}
  ]
})";

TEST(SceneLoader, TemplateSetReachesTheCopysChildrenByPath) {
  TestGame game({{"Test", kIcons}});
  // A "set" key without a path means a component on the copy's own root; in "Badge/Label.Text" the
  // part before the dot is the path and the part after it is the component kind.
  EXPECT_EQ(game.get<Probe>("Icon1").number, 10);
  EXPECT_EQ(game.get<iron::Text>("Icon1/Badge/Label").text, "1");
  // The root and Label both have a Probe. The 10 set on the root must not reach this one, for
  // which neither template nor "set" gives a number.
  EXPECT_EQ(game.get<Probe>("Icon1/Badge/Label").number, 0);

  EXPECT_EQ(game.get<Probe>("Icon2").number, 1) << "the root keeps the template's value";
  EXPECT_EQ(game.get<iron::Text>("Icon2/Badge/Label").text, "2");
  EXPECT_EQ(game.get<Probe>("Icon2/Badge/Label").number, 5);
  // A reference given in "set" also falls back to the scene when the copy has no such path: Icon1
  // is a sibling, not a part of Icon2.
  EXPECT_EQ(game.get<Probe>("Icon2/Badge/Label").target.get(), &game.object("Icon1"));

  EXPECT_EQ(game.get<iron::Text>("Icon3/Badge/Label").text, "?") << "the template itself is unchanged";
}

// Names repeat: a path's first name may be any object's, at any depth, inactive or not, and the
// path goes to the first one in scene order that has the rest of it below.
const char* kRepeatedNames = R"({"objects": [
  {"name": "Panel", "children": [{"name": "Other"}]},
  {"name": "Group", "children": [{"name": "Panel", "active": false, "children": [{"name": "Label"}]}]},
  {"name": "Panel", "children": [{"name": "Label"}, {"name": "Other", "children": [{"name": "Label"}]}]},
  {"name": "Reader", "components": [{"type": "Probe",
    "targets": ["Panel/Label", "Panel", "Label", "Other/Label", "Panel/Other/Label", "Group/Panel/Label"]}]}
]})";

TEST(SceneLoader, PathsGoToTheFirstObjectInSceneOrderThatHasThem) {
  TestGame game({{"Test", kRepeatedNames}});
  // Scene order lists each parent before its children, so this is the Panel that has only an empty
  // Other below it. It has no Label, and a path asking for one has to move on.
  const iron::SceneObject& first_panel = *game.scene().find_any("Panel");
  const iron::SceneObject* hidden_label = game.scene().find_any("Group")->descendant("Panel/Label", true);
  const iron::SceneObject* last_panel = nullptr;
  // Overwriting on each match leaves the last Panel without a parent; the one under Group is
  // excluded by the parent test.
  for (auto& o : game.scene().objects())
    if (o->name() == "Panel" && o->parent() == nullptr) last_panel = o.get();
  // If any of these were null or the two panels were the same object, the table below could pass
  // without telling a right choice from a wrong one.
  ASSERT_TRUE(hidden_label && last_panel && last_panel != &first_panel);
  // Entries stand in the order of Reader's "targets". "Panel/Label" skips the first Panel and
  // reaches the hidden one under Group, while "Other/Label" skips the first Other, which is
  // childless, and reaches the one in the last Panel.
  const iron::SceneObject* expected[] = {hidden_label, &first_panel, hidden_label,
                                         last_panel->descendant("Other/Label", true),
                                         last_panel->descendant("Other/Label", true), hidden_label};
  const auto& targets = game.get<Probe>("Reader").targets;
  ASSERT_EQ(targets.size(), std::size(expected));
  for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i].get(), expected[i]) << "reference " << i;
}

// One row of the error table. The text is a std::string because some rows are generated by the
// helpers below, and `what` becomes the test's name.
struct BadScene {
  const char* what;
  std::string text;
  const char* expected;  // must appear in the message
};

// A scene of one chain of objects `depth` deep, named L1/L2/…
std::string chain_scene(int depth) {
  // A depth of 1 gives {"objects": [{"name": "L1", "children": []}]}. The table cuts a bare object
  // out of this text by dropping the first 13 characters and the last 2, so changing this opening
  // or the closing brackets means changing that row too.
  std::string text = R"({"objects": [)";
  for (int i = 1; i <= depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 1; i <= depth; ++i) text += "]}";
  return text + "]}";
}

// A template of `copies` copies of the template one level down, `levels` deep: copies^levels objects.
std::string multiplying_templates(int copies, int levels) {
  // T0 is an empty object, and each later template only names the one before it, so the text stays
  // short while the tree explodes: 4 copies over 12 levels make 4^12 = 16777216 objects at the
  // lowest level alone. `levels` must be at least 1, or the comma after T0 leaves invalid JSON.
  std::string text = R"({"templates": {"T0": {}, )";
  for (int level = 1; level <= levels; ++level) {
    text += "\"T" + std::to_string(level) + R"(": {"children": [)";
    for (int c = 0; c < copies; ++c) text += std::string(c ? ", " : "") + R"({"template": "T)" + std::to_string(level - 1) + "\"}";
    text += "]}";
    text += level < levels ? ", " : "";
  }
  return text + R"(}, "objects": [{"name": "Boom", "template": "T)" + std::to_string(levels) + "\"}]}";
}

// Pins the accepting side of the limit; the table's row of 257 pins the refusing side. A change to
// the limit has to move both.
TEST(SceneLoader, TreesUpToTheDepthLimitLoad) {
  TestGame game({{"Deep", chain_scene(256)}});
  std::string path = "L1";
  for (int i = 2; i <= 256; ++i) path += "/L" + std::to_string(i);
  EXPECT_EQ(game.object(path).name(), "L256");
}

// Adds nothing to the fixture but the parameter type, so each row runs and fails as a test of its
// own.
class SceneLoaderErrors : public testing::TestWithParam<BadScene> {};

TEST_P(SceneLoaderErrors, NameTheFileObjectAndField) {
  // Starting from a scene without objects lets the last check treat anything found afterwards as
  // left over from the failed load.
  TestGame game({{"Empty", R"({"objects": []})"}});
  try {
    iron::load_scene_text(game.scene(), GetParam().text, "broken.json");
    // FAIL returns from the test at once, so a text that loads by mistake is reported here and the
    // checks below do not run.
    FAIL() << "loaded";
  } catch (const iron::SceneError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
    // Only a part of the message is compared, which lets a row leave out wording it does not care
    // about.
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
  EXPECT_TRUE(game.scene().objects().empty()) << "a failed load leaves nothing behind";
}

// Object names in messages are full paths, such as 'P/A', and list positions count from 0. Numbers
// are chosen just past a limit: 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, and
// 1e39 fits a double but not a float. In the row with Top and Holder, Holder takes the place of
// the template's root, so Top plus 256 levels makes 257. Template errors must show even when
// "objects" is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderErrors,
    testing::Values(
        BadScene{"syntax", R"({"objects": [ {"name": "A",, } ]})", "syntax error at byte"},
        BadScene{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "object 'A': unknown component 'Nope'"},
        BadScene{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "nmber": 1}]}]})",
                 "object 'A': Probe: field 'nmber'"},
        BadScene{"wrong type",
                 R"({"objects": [{"name": "P", "children": [{"name": "A", "components": [{"type": "Probe", "number": "7"}]}]}]})",
                 "object 'P/A': Probe: field 'number': expected an integer"},
        BadScene{"float for int", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1.5}]}]})",
                 "field 'number': expected an integer"},
        BadScene{"dangling reference",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "targets": ["A", "Ghost"]}]}]})",
                 "object 'A': Probe: field 'targets'[1]: no object 'Ghost'"},
        BadScene{"wrong component",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "text": "A"}]}]})",
                 "field 'text': object 'A' has no Text component"},
        BadScene{"unknown operation",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Pong"}]}]}]})",
                 "field 'onClick'[0]: object 'A' has no operation 'Pong'"},
        BadScene{"argument mismatch",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Add"}]}]}]})",
                 "operation 'Add' takes a different argument"},
        BadScene{"unknown template", R"({"objects": [{"name": "A", "template": "Nope"}]})", "unknown template 'Nope'"},
        BadScene{"self-containing template",
                 R"({"templates": {"T": {"template": "T"}}, "objects": []})", "nest too deeply"},
        BadScene{"bad template field",
                 R"({"templates": {"T": {"components": [{"type": "Probe", "target": "Ghost"}]}}, "objects": []})",
                 "template 'T': Probe: field 'target': no object 'Ghost'"},
        BadScene{"set on a missing child",
                 R"({"templates": {"T": {"children": [{"name": "Badge"}]}},
                     "objects": [{"name": "A", "template": "T", "set": {"Bdge/Label.Text": {"text": "1"}}}]})",
                 "object 'A': \"set\" 'Bdge/Label.Text': the copy has no child 'Bdge/Label'"},
        BadScene{"set on a child without the kind",
                 R"({"templates": {"T": {"children": [{"name": "Badge"}]}},
                     "objects": [{"name": "A", "template": "T", "set": {"Badge.Text": {"text": "1"}}}]})",
                 "object 'A': \"set\" 'Badge.Text': object 'A/Badge' has no Text component"},
        BadScene{"set of an unknown field on a child",
                 R"({"templates": {"T": {"children": [{"name": "Badge", "components": [{"type": "Text"}]}]}},
                     "objects": [{"name": "A", "template": "T", "set": {"Badge.Text": {"txt": "1"}}}]})",
                 "object 'A': Badge.Text: field 'txt': component Text has no such field"},
        BadScene{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown object key 'colour'"},
        BadScene{"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                 "object 'A': field 'position': expected [x, y, z]"},
        // Hostile files: each is a scene error, never a crash, a hang or an exhausted machine.
        BadScene{"binding component not a text",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Ping", "component": 5}]}]}]})",
                 "object 'A': Button: field 'onClick'[0]: \"component\" must be a component kind"},
        BadScene{"template name not a text", R"({"templates": {"T": {"name": 7}}, "objects": []})",
                 "template 'T': \"name\" must be a text"},
        BadScene{"number beyond any double",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "amount": 1e400}]}]})", "number overflow"},
        BadScene{"number beyond a float",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "amount": -1e300}]}]})",
                 "object 'A': Probe: field 'amount': number out of range"},
        BadScene{"position beyond a float", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
                 "object 'A': field 'position': number out of range"},
        BadScene{"integer beyond 64 bits signed",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 18446744073709551615}]}]})",
                 "field 'number': integer out of range"},
        BadScene{"binding argument beyond 32 bits",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Add", "arg": 4294967297}]}]}]})",
                 "object 'A': Button: field 'onClick'[0]: \"arg\" out of range"},
        BadScene{"children 2000 deep", chain_scene(2000), "object 'L1/L2/L3/"},
        BadScene{"children 257 deep", chain_scene(257), "children nest deeper than 256 levels"},
        BadScene{"a template 257 deep under an object",
                 R"({"templates": {"Deep": )" + chain_scene(256).substr(13, chain_scene(256).size() - 15) +
                     R"(}, "objects": [{"name": "Top", "children": [{"name": "Holder", "template": "Deep"}]}]})",
                 "children nest deeper than 256 levels"},
        BadScene{"templates that multiply into millions", multiplying_templates(4, 12), "more than 100000 objects"}),
    [](const testing::TestParamInfo<BadScene>& info) {
      // Test names may hold only letters, digits and underscores, so "unknown component" becomes
      // unknown_component. Two rows that differ only in punctuation or spaces would get the same
      // name, which the framework rejects.
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
