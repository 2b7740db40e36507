/*
 * Drives pointer and key input through a running engine and checks which object reacts. The hit
 * cases build the same two overlapping buttons, change one thing, click a canvas point and compare
 * the name of the button that fired. Later tests cover an additive scene on top, drags in a scroll
 * list, focus and commits of a text field, and the back key. Input takes effect when frames run,
 * so queued events and scene changes are followed by a frame before anything is checked.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/button.h"
#include "platform/engine/driver.h"
#include "platform/engine/input_field.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/scroll_list.h"
#include "platform/engine/text.h"

namespace casino::testing {
namespace {

// Two overlapping buttons: "Below" spans x -100..100, "Above" (created later, so drawn
// over it) spans -50..150; both are 100 high around y 0.
struct Table {
    Button* below = nullptr;
    Button* above = nullptr;
    GameObject* root = nullptr;
};

// One change to the table, one click and the button expected to answer; the change runs after the
// scene is loaded and before the click.
struct HitCase {
    const char* what;
    std::function<void(Table&)> arrange;
    Vec2 point;
    const char* clicked; // "" for none
};

class HitTest : public EngineTest {
protected:
    // Builds a fresh table for the case, so no change leaks into the next one. Handlers append the
    // pressed name instead of setting it, so a click that reached both buttons would show up as
    // two names in one string. They hold a reference to the local string, which is why the click
    // has to happen before this method returns.
    std::string ClickedAt(const HitCase& hitCase) {
        Table table;
        std::string clicked;
        Load([&](Scene& scene) {
            table.root = &scene.Root();
            table.below = &AddButton(scene.Root(), "Below", {.position = {0, 0}, .size = {200, 100}});
            table.above = &AddButton(scene.Root(), "Above", {.position = {50, 0}, .size = {200, 100}});
            for (Button* button : {table.below, table.above}) {
                button->AddClickHandler([&clicked](GameObject& pressed) { clicked += pressed.Name(); });
            }
        });
        hitCase.arrange(table);
        Driver driver(GetEngine());
        driver.ClickAt(hitCase.point);
        return clicked;
    }
};

TEST_F(HitTest, APressGoesToTheTopmostVisibleInteractableObjectUnderThePoint) {
    const HitCase cases[] = {
        {"the later sibling is on top", [](Table&) {}, {0, 0}, "Above"},
        {"only the lower one is under the point", [](Table&) {}, {-80, 0}, "Below"},
        {"nothing under the point", [](Table&) {}, {0, 300}, ""},
        {"a smaller depth draws and hits on top",
         [](Table& t) { t.below->Object().SetLocalPosition(Vec3{0, 0, -1}); }, {0, 0}, "Below"},
        {"a disabled button on top swallows the press",
         [](Table& t) { t.above->SetInteractable(false); }, {0, 0}, ""},
        {"a disabled button takes no press of its own",
         [](Table& t) { t.below->SetInteractable(false); }, {-80, 0}, ""},
        {"an inactive button is not hit", [](Table& t) { t.above->Object().SetActive(false); }, {0, 0}, "Below"},
        {"a covering panel blocks what is below it",
         [](Table& t) { AddPanel(*t.root, "Cover", {.size = {1920, 1080}}); }, {-80, 0}, ""},
        {"an inactive covering panel does not",
         [](Table& t) { AddPanel(*t.root, "Cover", {.size = {1920, 1080}, .active = Activity::Inactive}); }, {-80, 0},
         "Below"},
        {"a text over a button lets the press through",
         [](Table& t) { AddText(*t.root, "Label", {.size = {1920, 1080}}, "label"); }, {-80, 0}, "Below"},
        {"a press on a button's caption reaches the button",
         [](Table& t) {
             // Captions normally let presses through; this one is made to block, so the press
             // lands on the caption itself and has to be passed up to the button that owns it.
             AddText(t.above->Object(), "Caption", {.size = {100, 50}}, "caption").Object().SetInputBlocking(InputBlocking::Block);
         },
         {50, 0}, "Above"},
        {"a clipping parent hides what lies outside it",
         [](Table& t) {
             // The clip spans x 550 to 650, while its child sits at 600 + 200 = 800. The click at
             // 800 hits the middle of the child, but the clip hides that part.
             GameObject& clip = Spawn(*t.root, "Clip", {.position = {600, 0}, .size = {100, 100}});
             clip.SetClipping(Clipping::ClipChildren);
             AddButton(clip, "Outside", {.position = {200, 0}, .size = {100, 100}});
         },
         {800, 0}, ""},
        {"a scaled parent scales the rectangle",
         [](Table& t) { t.below->Object().SetLocalScale({2.0F, 1.0F, 1.0F}); }, {-180, 0}, "Below"},
    };
    for (const HitCase& hitCase : cases) {
        SCOPED_TRACE(hitCase.what);
        EXPECT_EQ(ClickedAt(hitCase), hitCase.clicked);
    }
}

TEST_F(HitTest, AnOverlaySceneLoadedOnTopCoversTheSceneBelow) {
    int clicks = 0;
    Load([&](Scene& scene) {
        AddButton(scene.Root(), "Button", {.size = {200, 100}}).AddClickHandler([&](GameObject&) { ++clicks; });
    });
    // The shield has no handler and still takes the press, because a panel blocks input over its
    // whole area.
    SceneRegistry::Register("Overlay", [](Scene& scene) { AddPanel(scene.Root(), "Shield", {.size = {1920, 1080}}); });
    GetEngine().Scenes().LoadScene("Overlay", LoadMode::Additive);
    Driver driver(GetEngine());
    // The additive scene needs a frame before it takes part in hit tests, and the same goes for
    // its removal below.
    driver.Frames(1);
    driver.ClickAt({0, 0});
    EXPECT_EQ(clicks, 0);
    GetEngine().Scenes().UnloadScene("Overlay");
    driver.Frames(1);
    driver.ClickAt({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, AReleaseAwayFromTheButtonOrADragIsNoClick) {
    int clicks = 0;
    ScrollList* list = nullptr;
    Load([&](Scene& scene) {
        list = &AddScrollList(scene.Root(), "List", {.size = {400, 300}});
        for (int i = 0; i < 10; ++i) {
            AddButton(list->Content(), "Row[" + std::to_string(i) + "]", {.size = {380, 100}})
                .AddClickHandler([&](GameObject&) { ++clicks; });
        }
        list->Layout(10.0F);
    });
    Driver driver(GetEngine());
    Input& input = GetEngine().GetInput();
    // The press starts on Row[0], whose centre lies at 150 - 50 = 100, and ends far above the
    // list. Both events are queued before a single frame runs.
    input.QueuePointerDown({0, 100});
    input.QueuePointerUp({0, 400});
    driver.Frames(1);
    EXPECT_EQ(clicks, 0) << "released outside";

    // The drag begins on Row[2], which spans -170 to -70, and the list follows it by 200, so the
    // release is again over Row[2]. It is the movement that rules out a click here, not the place
    // of the release.
    driver.Drag({0, -100}, {0, 100});
    EXPECT_EQ(clicks, 0) << "a drag scrolls instead of clicking";
    EXPECT_NEAR(list->Offset(), 200.0F, 1e-3F);
    // Ten rows of 100 and nine gaps of 10 make 1090 of content, less the 300 in view: 790.
    EXPECT_NEAR(list->MaxOffset(), 10 * 100 + 9 * 10 - 300, 1e-3F);

    driver.ClickAt({0, 100});
    EXPECT_EQ(clicks, 1);
    // Rows are 110 apart, so Row[2] starts at 100 - 220 = -120 and the scroll lifts it to 80. It
    // then spans 30 to 130, which is why the click at 100 lands on it.
    EXPECT_EQ(driver.Find("Row[2]")->WorldPosition().y, 100.0F - 110.0F * 2 + 200.0F);
}

TEST_F(HitTest, TheFocusedFieldTakesTypingAndCommitsOnEnterOrAPressElsewhere) {
    InputField* field = nullptr;
    std::vector<std::string> commits;
    Load([&](Scene& scene) {
        field = &AddInputField(scene.Root(), "Name", {.position = {0, 200}, .size = {400, 80}});
        field->SetCharacterLimit(5);
        field->AddCommitHandler([&](const std::string& text) { commits.push_back(text); });
    });
    Driver driver(GetEngine());
    driver.Type("ignored");
    EXPECT_EQ(field->Value(), "") << "typing without focus goes nowhere";
    driver.Click("Name");
    EXPECT_TRUE(field->IsFocused());
    // The accented letter takes two bytes in UTF-8, so five characters fill six bytes here. A
    // limit that counted bytes would drop the last letter.
    driver.Type("h\xC3\xA9llo world");
    EXPECT_EQ(field->Value(), "h\xC3\xA9llo") << "the limit counts characters";
    driver.PressKey(Key::Backspace);
    EXPECT_EQ(field->Value(), "h\xC3\xA9ll");
    driver.PressKey(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    // Focusing again and pressing elsewhere commits once more although the text has not changed,
    // hence two equal entries below.
    driver.Click("Name");
    driver.ClickAt({0, -300});
    EXPECT_EQ(commits, (std::vector<std::string>{"h\xC3\xA9ll", "h\xC3\xA9ll"}));
    EXPECT_EQ(driver.TextOf("Name"), "h\xC3\xA9ll");
}

TEST_F(HitTest, EscapeIsTheBackKey) {
    struct BackCounter : Component {
        int presses = 0;
        void OnBackKey() override { ++presses; }
    };
    BackCounter* counter = nullptr;
    Load([&](Scene& scene) { counter = &scene.Root().CreateChild("counter").AddComponent<BackCounter>(); });
    Driver driver(GetEngine());
    driver.PressKey(Key::Escape);
    EXPECT_EQ(counter->presses, 1);
    // PressKey has already run the frame of the press, so the key no longer counts as pressed.
    EXPECT_FALSE(GetEngine().GetInput().WasPressed(Key::Escape)) << "key presses last one frame";
}

TEST_F(HitTest, TheBackKeyReachesTheTopmostSceneFirstAndIsTakenOnce) {
    // Records its name only when it is the one that takes the press; the others get false from
    // TakeBackKey and stay silent.
    struct Taker : Component {
        std::vector<std::string>* heard = nullptr;
        std::string name;
        void OnBackKey() override {
            if (GetEngine().TakeBackKey()) {
                heard->push_back(name);
            }
        }
    };
    std::vector<std::string> heard;
    const auto add = [&heard](Scene& scene, const char* name) {
        Taker& taker = scene.Root().CreateChild(name).AddComponent<Taker>();
        taker.heard = &heard;
        taker.name = name;
    };
    Load([&](Scene& scene) { add(scene, "below"); });
    SceneRegistry::Register("Overlay", [&](Scene& scene) { add(scene, "overlay"); });
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Overlay", LoadMode::Additive));
    Frames(1);
    GetEngine().NotifyBackKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"overlay"})) << "the overlay on top takes the press";
    // With the overlay gone, the same press falls to the scene that was below it.
    GetEngine().Scenes().UnloadScene(*GetEngine().Scenes().Find("Overlay"));
    Frames(1);
    GetEngine().NotifyBackKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"overlay", "below"}));
}

} // namespace
} // namespace casino::testing
