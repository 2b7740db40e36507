/*
 * Tests how a table of declared names fills a controller's pointers from the objects in a scene.
 * Controller declares one field of each supported kind, Build creates the matching objects and can
 * leave one out, and BindFields then joins the two. A required object that is absent, or lacks the
 * declared component, must stop the binding with MissingBoundObject, while a group with none of
 * its objects present is simply left empty. The checks run inside the scene's build callback,
 * right after the objects are made.
 */
#include <array>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/layout.h"
#include "platform/engine/text.h"

namespace casino {
namespace {

// A controller with each kind of binding: a plain pointer, an array, an array named by
// the game's own numbering, an optional group and a flagged group of its own members.
struct Views {
    Text* m_countdown = nullptr;
    GameObject* m_panel = nullptr;
};

class Controller : public Component {
public:
    Text* m_title = nullptr;
    GameObject* m_panel = nullptr;
    std::array<Text*, 2> m_rows{};
    std::array<GameObject*, 2> m_buttons{};
    // Holds a value only when the group's objects are in the scene, so it must be tested before
    // use.
    std::optional<Views> m_bonus;
    // Tells whether the group was found; unlike m_bonus, the group's pointers are members of the
    // controller itself and stay null without it.
    bool m_hasExtras = false;
    GameObject* m_extra = nullptr;

    // The table is built once, on the first call, and shared by all controllers. That works
    // because it stores pointers to members, not to any one controller's fields.
    static const BoundFields<Controller>& Fields() {
        // A named array gets its index in brackets, such as "m_rows[1]". The buttons use a
        // function instead, which turns index 1 into "Button (2)".
        static const BoundFields<Controller> fields{
            {"m_title", &Controller::m_title},
            {"m_panel", &Controller::m_panel},
            {"m_rows", &Controller::m_rows},
            {&Controller::m_buttons, [](std::size_t i) { return "Button (" + std::to_string(i + 1) + ")"; }},
            {&Controller::m_bonus, {{"m_bonusPanel", &Views::m_panel}, {"m_bonusTime", &Views::m_countdown}}},
            {&Controller::m_hasExtras, {{"m_extra", &Controller::m_extra}}},
        };
        return fields;
    }
};

// Builds every object the controller declares; `skip` names one to leave out.
Controller& Build(GameObject& root, const std::string& skip = {}, bool bonus = false, bool extras = false) {
    // The text shown equals the object's name, so reading the string back proves which object was
    // bound.
    const auto add = [&](const std::string& name) {
        if (name != skip) {
            AddText(root, name, {}, name);
        }
    };
    for (const char* name : {"m_title", "m_rows[0]", "m_rows[1]", "Button (1)", "Button (2)"}) {
        add(name);
    }
    // Made without a text because the controller binds it as a bare object.
    if (skip != "m_panel") {
        Spawn(root, "m_panel", {});
    }
    // Combined with `skip` this gives a half-present group: the panel is made and "m_bonusTime" is
    // not.
    if (bonus) {
        add("m_bonusPanel");
        add("m_bonusTime");
    }
    if (extras) {
        add("m_extra");
    }
    // The controller is returned unbound; each test calls BindFields itself so that it can watch
    // it fail.
    return root.CreateChild("Controller").AddComponent<Controller>();
}

using BoundFieldsTest = testing::EngineTest;

TEST_F(BoundFieldsTest, EveryDeclaredObjectIsBoundAndMissingGroupsStayEmpty) {
    Load([](Scene& scene) {
        Controller& controller = Build(scene.Root());
        BindFields(scene.Root(), controller, Controller::Fields());
        EXPECT_EQ(controller.m_title->String(), "m_title");
        EXPECT_EQ(controller.m_panel->Name(), "m_panel");
        EXPECT_EQ(controller.m_rows[1]->String(), "m_rows[1]");
        EXPECT_EQ(controller.m_buttons[1]->Name(), "Button (2)");
        EXPECT_FALSE(controller.m_bonus.has_value());
        EXPECT_FALSE(controller.m_hasExtras);
        EXPECT_EQ(controller.m_extra, nullptr);
    });
}

TEST_F(BoundFieldsTest, PresentGroupsAreBoundWhole) {
    Load([](Scene& scene) {
        Controller& controller = Build(scene.Root(), {}, true, true);
        BindFields(scene.Root(), controller, Controller::Fields());
        // The assertion leaves only this lambda, which is enough to keep the next line from
        // reading an empty optional.
        ASSERT_TRUE(controller.m_bonus.has_value());
        EXPECT_EQ(controller.m_bonus->m_countdown->String(), "m_bonusTime");
        EXPECT_TRUE(controller.m_hasExtras);
        EXPECT_EQ(controller.m_extra->Name(), "m_extra");
    });
}

TEST_F(BoundFieldsTest, AMissingObjectStopsTheBuildWithItsName) {
    struct Case {
        std::string skip;
        bool bonus;
    };
    // A plain field, an array element, a numbered element, and a group whose first object
    // is there but not the rest.
    for (const Case& missing : {Case{"m_title", false}, Case{"m_rows[1]", false}, Case{"Button (2)", false},
                                Case{"m_bonusTime", true}}) {
        Load([&missing](Scene& scene) {
            Controller& controller = Build(scene.Root(), missing.skip, missing.bonus);
            try {
                BindFields(scene.Root(), controller, Controller::Fields());
                // Reached only when nothing was thrown, which would mean the gap went unnoticed.
                ADD_FAILURE() << "binding without " << missing.skip << " went through";
            } catch (const MissingBoundObject& error) {
                EXPECT_EQ(error.ObjectName(), missing.skip);
                // The name must also be in the message, so that a log line alone shows which
                // object is absent.
                EXPECT_NE(std::string(error.what()).find(missing.skip), std::string::npos) << error.what();
            }
        });
    }
}

TEST_F(BoundFieldsTest, AnObjectWithoutTheDeclaredComponentIsRefused) {
    Load([](Scene& scene) {
        // The usual "m_title" is left out so that the bare object below is the only one with that
        // name.
        Controller& controller = Build(scene.Root(), "m_title");
        Spawn(scene.Root(), "m_title", {});  // an object, but no text on it
        EXPECT_THROW(BindFields(scene.Root(), controller, Controller::Fields()), MissingBoundObject);
    });
}

TEST_F(BoundFieldsTest, SetShownTakesObjectsAndWidgets) {
    Load([](Scene& scene) {
        Controller& controller = Build(scene.Root());
        BindFields(scene.Root(), controller, Controller::Fields());
        SetShown(controller.m_title, false);
        SetShown(controller.m_panel, false);
        // Hiding a widget switches off the object it sits on, not the component.
        EXPECT_FALSE(controller.m_title->Object().IsActiveSelf());
        EXPECT_FALSE(controller.m_panel->IsActiveSelf());
        // A reference works as well as a pointer.
        SetShown(*controller.m_title, true);
        EXPECT_TRUE(controller.m_title->Object().IsActiveSelf());
        GameObject* unbound = nullptr;
        // A pointer that was never bound is an error and must not be passed over silently.
        EXPECT_THROW(SetShown(unbound, true), std::logic_error);
    });
}

} // namespace
} // namespace casino
