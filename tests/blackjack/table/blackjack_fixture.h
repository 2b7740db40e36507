#pragma once

// The blackjack table opened headless on a virtual clock, with the player state, the
// sound player and the overlay openers pointed at recorders and a platform whose network
// can be switched off.

#include <memory>
#include <string>
#include <string_view>

#include "blackjack/blackjack_game.h"
#include "blackjack/blackjack_scene.h"
#include "state/scene_names.h"
#include "platform/engine/scene.h"
#include "platform/services/network_reachability.h"
#include "platform/services/platform.h"
#include "tests/poker/table/table_fixture.h"

namespace casino::test {

struct BlackjackSetup {
    std::int64_t m_cash = 100'000;
    std::uint64_t m_seed = 1;
    Display m_display = Display::None;
    bool m_fourColourDeck = false;
};

class BlackjackFixture : public testing::Test {
protected:
    void OpenTable(const BlackjackSetup& setup = {}) {
        CloseTable();
        m_platform = Platform::InstallHeadless();
        CommonMgrWiring wiring;
        wiring.m_overlays = &m_overlays;
        CommonMgr::Wire(wiring);
        JSAudioManager::Wire(&m_sound, std::vector<std::string>(sound_clips::kAll.begin(), sound_clips::kAll.end()));
        CommonMgr::Instance().SetCash(setup.m_cash);
        CommonMgr::Instance().SetFourColourDeck(setup.m_fourColourDeck ? 1 : 0);
        Random::Instance().Seed(setup.m_seed);

        EngineOptions options;
        options.display = setup.m_display;
        m_engine = std::make_unique<Engine>(std::move(options));
        RegisterBlackjackScene();
        SceneRegistry::Register(std::string(scene_names::LOBBY), [](Scene&) {});
        m_driver = std::make_unique<Driver>(*m_engine);
        ASSERT_TRUE(m_driver->LoadScene(scene_names::BLACKJACK));
        m_driver->Frames(1);
        GameObject* controller = m_engine->FindObject("BlackjackGame");
        ASSERT_NE(controller, nullptr);
        m_game = controller->GetComponent<blackjack::BlackjackGame>();
        ASSERT_NE(m_game, nullptr);
    }

    void CloseTable() {
        m_driver.reset();
        m_engine.reset();
        m_game = nullptr;
        CommonMgr::Destroy();
        CommonMgr::Wire(CommonMgrWiring{});
        JSAudioManager::Destroy();
        JSAudioManager::Wire(nullptr, {});
        Platform::Destroy();
    }

    void TearDown() override { CloseTable(); }

    // Closes the table the way leaving the app does, and notes the balance the player
    // state held once the scene was gone.
    void CloseTableKeepingStore() {
        m_driver.reset();
        m_engine.reset();
        m_game = nullptr;
        m_cashAfterClose = CommonMgr::Instance().Cash();
    }

    Driver& Drive() { return *m_driver; }
    blackjack::BlackjackGame& Game() { return *m_game; }
    const blackjack::BlackjackRound& Round() { return m_game->Round(); }
    std::int64_t Cash() const { return CommonMgr::Instance().Cash(); }
    std::string Text(std::string_view path) { return m_driver->TextOf(path).value_or("<none>"); }
    bool Shown(std::string_view path) { return m_driver->IsActive(path); }
    bool Enabled(std::string_view path) { return m_driver->IsInteractable(path).value_or(false); }

    template <typename Predicate>
    bool WaitFor(Predicate predicate, double limitSeconds = 15.0) {
        const double end = m_engine->Time() + limitSeconds;
        while (!predicate()) {
            if (m_engine->Time() > end) {
                return false;
            }
            m_driver->Frames(1);
        }
        return true;
    }

    // Presses a button and lets the cards it deals land.
    void Press(std::string_view button) {
        ASSERT_TRUE(m_driver->Click(button)) << button;
        ASSERT_TRUE(WaitFor([this] { return !m_game->IsBusy(); })) << button;
    }

    // Presses EXIT; the table scene is gone two frames later.
    void Leave() {
        ASSERT_TRUE(m_driver->Click("m_exitButton"));
        m_game = nullptr;
        m_driver->Frames(2);
    }

    void WaitUntilSettled() {
        ASSERT_TRUE(WaitFor([this] {
            return Round().CurrentPhase() == blackjack::Phase::Settled && !m_game->IsInvoking("AddCashByAnimation");
        }));
    }

    // Takes the network away, or gives it back.
    void SetOnline(bool online) {
        m_platform.m_network->Set(online ? Reachability::LocalNetwork : Reachability::None);
    }

    HeadlessServices m_platform;
    std::int64_t m_cashAfterClose = 0;
    ClipRecorder m_sound;
    OverlayRecorder m_overlays;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
    blackjack::BlackjackGame* m_game = nullptr;
};

} // namespace casino::test
