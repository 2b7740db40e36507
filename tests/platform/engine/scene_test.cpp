/*
 * Checks how scenes are loaded, stacked, replaced and unloaded, and what that does to name lookup,
 * object lifetimes and the time scale. The fixture registers three small scenes whose manager
 * objects write their start and destruction into one shared list, so a test can compare the whole
 * order of events. Scene requests are followed by a stepped frame before their effect is checked.
 * Templates, which fill objects from a registered function, are tested on an empty scene.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/layout.h"
#include "platform/engine/object_templates.h"
#include "platform/engine/text.h"
#include "tests/support/required.h"

namespace casino::testing {
namespace {

// Logs its lifetime into a shared list.
struct Lifetime : Component {
    // Keeps a reference, so the list must live until the last OnDestroy has run.
    explicit Lifetime(std::vector<std::string>& log) : m_log(log) {}
    void Start() override { m_log.push_back("start " + Object().Name()); }
    void OnDestroy() override { m_log.push_back("destroy " + Object().Name()); }
    std::vector<std::string>& m_log;
};

class SceneTest : public EngineTest {
protected:
    // The scenes share object names on purpose. Lobby and Popup both have a "Title", which shows
    // which scene a lookup reaches first; Popup and Table both have a "Hidden", inactive in the
    // one and active in the other. The builders capture this fixture, so they may run only while
    // it is alive.
    void SetUp() override {
        EngineTest::SetUp();
        SceneRegistry::Register("Lobby", [this](Scene& scene) {
            scene.Root().CreateChild("LobbyMgr").AddComponent<Lifetime>(m_log);
            AddText(scene.Root(), "Title", {}, "lobby");
        });
        SceneRegistry::Register("Popup", [this](Scene& scene) {
            scene.Root().CreateChild("PopupMgr").AddComponent<Lifetime>(m_log);
            AddText(scene.Root(), "Title", {}, "popup");
            AddText(scene.Root(), "Hidden", {.active = Activity::Inactive}, "hidden popup");
        });
        SceneRegistry::Register("Table", [this](Scene& scene) {
            scene.Root().CreateChild("TableMgr").AddComponent<Lifetime>(m_log);
            AddText(scene.Root(), "Hidden", {}, "table");
        });
    }
    // Looks up by plain name across the loaded scenes. With no such object it gives an empty
    // string, so a comparison fails instead of following a null pointer.
    std::string TitleText() {
        const GameObject* title = GetEngine().FindObject("Title");
        return title != nullptr ? title->GetComponent<Text>()->String() : "";
    }
    std::vector<std::string> m_log;
};

TEST_F(SceneTest, AnAdditiveSceneLoadsOnTopWithACompletionAndUnloadsAlone) {
    SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("Lobby");
    Frames(1);
    std::string loaded;
    ASSERT_TRUE(scenes.LoadSceneAsync("Popup", LoadMode::Additive, [&](Scene& scene) { loaded = scene.Name(); }));
    EXPECT_EQ(loaded, "") << "the load happens in the next frame";
    Frames(1);
    EXPECT_EQ(loaded, "Popup");
    ASSERT_EQ(scenes.Loaded().size(), 2U);
    EXPECT_EQ(TitleText(), "popup") << "names resolve in the topmost scene first";

    bool unloaded = false;
    ASSERT_TRUE(scenes.UnloadScene("Popup", [&] { unloaded = true; }));
    Frames(1);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(TitleText(), "lobby");
    // There is no "destroy LobbyMgr": unloading the popup left the scene below it alone.
    EXPECT_EQ(m_log, (std::vector<std::string>{"start LobbyMgr", "start PopupMgr", "destroy PopupMgr"}));
    EXPECT_FALSE(scenes.UnloadScene("Popup")) << "it is no longer loaded";
}

TEST_F(SceneTest, FindPrefersAnActiveObjectAcrossScenes) {
    SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("Table");
    Frames(1);
    scenes.LoadScene("Popup", LoadMode::Additive);
    Frames(1);
    const GameObject* hidden = GetEngine().FindObject("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(test::Required(hidden->GetComponent<Text>(), "the table's text").String(), "table")
        << "the active one below beats the inactive one on top";
    // A path that starts with the scene's name reaches the inactive object which the plain name
    // passed over.
    EXPECT_EQ(test::RequiredComponent<Text>(GetEngine(), "Popup/Hidden").String(), "hidden popup");
    EXPECT_EQ(GetEngine().FindObject("Table/Nothing"), nullptr);
}

TEST_F(SceneTest, ReplacingUnloadsEverySceneButPersistentObjectsSurvive) {
    SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("Lobby");
    Frames(1);
    GameObject* manager = GetEngine().FindObject("LobbyMgr");
    ASSERT_NE(manager, nullptr);
    // Handles are kept because they give null once their object is gone, while a raw pointer would
    // dangle.
    const ObjectHandle managerHandle = manager->Handle();
    // Taken before the popup loads, since from then on "Title" would find the popup's own.
    const ObjectHandle titleHandle = GetEngine().FindObject("Title")->Handle();
    // Must come before Table is loaded, because that load destroys what still belongs to the
    // lobby.
    scenes.MakePersistent(*manager);
    scenes.LoadScene("Popup", LoadMode::Additive);
    Frames(1);
    scenes.LoadScene("Table");
    Frames(1);
    // The scene that holds persistent objects is not counted among the loaded ones.
    ASSERT_EQ(scenes.Loaded().size(), 1U);
    EXPECT_EQ(scenes.Loaded()[0]->Name(), "Table");
    EXPECT_EQ(managerHandle.Get(), manager) << "the persistent object is still there";
    EXPECT_EQ(manager->OwnerScene(), &scenes.Persistent());
    EXPECT_EQ(titleHandle.Get(), nullptr) << "the lobby's other objects are gone";
    // PopupMgr is destroyed before TableMgr starts, and LobbyMgr is never destroyed, having moved
    // to the persistent scene.
    EXPECT_EQ(m_log, (std::vector<std::string>{"start LobbyMgr", "start PopupMgr", "destroy PopupMgr", "start TableMgr"}));
}

TEST_F(SceneTest, TemplatesFillAsManyObjectsAsAsked) {
    ObjectTemplates::Register("Chip", [](GameObject& object) {
        object.SetSize({80, 80});
        AddText(object, "Value", {}, "5");
    });
    Scene& scene = Load([](Scene&) {});
    GameObject* first = ObjectTemplates::Instantiate("Chip", scene.Root(), "m_chips[0]");
    GameObject* second = ObjectTemplates::Instantiate("Chip", scene.Root(), "m_chips[1]");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The brackets are an ordinary part of the name. The path must lead to the second copy's own
    // "Value", not the first one's.
    EXPECT_EQ(GetEngine().FindObject("m_chips[1]/Value"), second->FindChild("Value"));
    EXPECT_EQ(first->Size(), (Vec2{80, 80}));
    EXPECT_EQ(ObjectTemplates::Instantiate("NoSuchTemplate", scene.Root(), "x"), nullptr);
}

TEST_F(SceneTest, ReplacingTheScenesRestartsStoppedTimeButAPopupOnTopDoesNot) {
    SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("Table");
    Frames(1);
    GetEngine().SetTimeScale(0.0F);
    scenes.LoadScene("Popup", LoadMode::Additive);
    Frames(1);
    EXPECT_EQ(GetEngine().TimeScale(), 0.0F) << "a pause popup over the game keeps it paused";
    scenes.LoadScene("Lobby");
    Frames(1);
    EXPECT_EQ(GetEngine().TimeScale(), 1.0F);
    const double before = GetEngine().Time();
    // Six frames of 1/60 s make the 0.1 s expected below.
    Frames(6);
    EXPECT_NEAR(GetEngine().Time() - before, 0.1, 1e-9) << "the lobby's time runs";
}

TEST_F(SceneTest, AnUnknownSceneIsRefused) {
    EXPECT_FALSE(GetEngine().Scenes().LoadScene("NoSuchScene"));
    EXPECT_FALSE(GetEngine().Scenes().LoadSceneAsync("NoSuchScene", LoadMode::Additive, {}));
    // A refused request must not leave anything behind that a later frame would load.
    Frames(1);
    EXPECT_TRUE(GetEngine().Scenes().Loaded().empty());
}

} // namespace
} // namespace casino::testing
