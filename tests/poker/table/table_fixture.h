#pragma once

// A video poker table opened headless on a virtual clock, with the player state, the
// sound player and the overlay openers pointed at recorders, for the scene tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/key_value_store.h"
#include "platform/random.h"
#include "platform/services/sound_clips.h"
#include "platform/sound.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/poker_table_scene.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/js_audio_manager.h"
#include "state/overlay_host.h"

namespace casino::test {

// Remembers the clips it was asked to play.
class ClipRecorder final : public Sound {
public:
    void Play(std::string_view clip, float, float, Loop) override { m_played.emplace_back(clip); }
    void Stop(std::string_view) override {}
    bool IsPlaying(std::string_view) const override { return false; }
    void StopAll() override {}
    void PlayMusic(std::string_view, float, Loop) override {}
    void StopMusic() override {}
    bool IsMusicPlaying() const override { return false; }

    int Count(std::string_view clip) const {
        int count = 0;
        for (const std::string& played : m_played) {
            count += played == clip ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> m_played;
};

// Stands in for the overlay scenes: a load completes at once, and the popup and the bank
// record what they were asked to show.
class OverlayRecorder final : public OverlayHost, public NoticePopupReceiver, public BankPopupReceiver {
public:
    struct Notice {
        std::string m_contents;
        std::string m_title;
    };

    bool LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) override {
        m_loadedScenes.emplace_back(sceneName);
        loaded();
        return true;
    }
    bool SetObjectActive(std::string_view, ObjectActive) override { return true; }
    NoticePopupReceiver* FindNoticePopup(std::string_view) override { return this; }
    BankPopupReceiver* FindBankPopup(std::string_view) override { return this; }
    RankReceiver* FindRank(std::string_view) override { return nullptr; }

    void ShowPopup(std::string_view strContents, std::string_view strTitle) override {
        m_notices.push_back({std::string(strContents), std::string(strTitle)});
    }
    void ShowPopup(std::int64_t bankCash, int bankStep) override {
        m_bankShown.emplace_back(bankCash, bankStep);
    }

    std::vector<std::string> m_loadedScenes;
    std::vector<Notice> m_notices;
    std::vector<std::pair<std::int64_t, int>> m_bankShown;
};

struct TableSetup {
    PokerMode m_mode = PokerMode::JACKS_OR_BETTER_MODE;
    std::int64_t m_cash = 100'000;
    int m_chipUnit = 4;
    int m_speed = 0;
    std::uint64_t m_seed = 1;
    Display m_display = Display::None;
    double m_frameSeconds = 1.0 / 60.0;
    // The device store the player state saves to; none keeps the settings in memory.
    KeyValueStore* m_keyValueStore = nullptr;
    // The room: one hand, or ten (the stored hand play follows the room, as the lobby sets it).
    std::string_view m_scene = POKER_SINGLE_HAND_SCENE;
    // A stored hand play that disagrees with the room (1 for multi-hand), when given.
    std::optional<int> m_storedMultiHand;
};

class TableFixture : public testing::Test {
protected:
    void OpenTable(const TableSetup& setup = {}) {
        CloseTable();
        CommonMgrWiring wiring;
        wiring.m_overlays = &m_overlays;
        wiring.m_keyValueStore = setup.m_keyValueStore;
        CommonMgr::Wire(wiring);
        // The clips the game really ships, so that a table that plays a name with no
        // generated clip is caught here: the sound player stays silent for it.
        JSAudioManager::Wire(&m_sound, std::vector<std::string>(sound_clips::kAll.begin(), sound_clips::kAll.end()));
        CommonMgr& store = CommonMgr::Instance();
        store.SetCash(setup.m_cash);
        store.SetChipUnit(setup.m_chipUnit);
        store.SetVideoPokerSpeed(setup.m_speed);
        store.SetVideoPokerMultiHand(setup.m_storedMultiHand.value_or(setup.m_scene == POKER_MULTI_HAND_SCENE ? 1 : 0));
        PokerHandsManager::SetCurrentMode(setup.m_mode);
        Random::Instance().Seed(setup.m_seed);

        EngineOptions options;
        options.display = setup.m_display;
        m_engine = std::make_unique<Engine>(std::move(options));
        RegisterPokerTableScenes();
        m_driver = std::make_unique<Driver>(*m_engine, setup.m_frameSeconds);
        ASSERT_TRUE(m_driver->LoadScene(setup.m_scene));
        m_driver->Frames(1);
        GameObject* controller = m_engine->FindObject("PokerMgr");
        ASSERT_NE(controller, nullptr);
        m_mgr = controller->GetComponent<PokerMgr>();
        ASSERT_NE(m_mgr, nullptr);
    }

    void CloseTable() {
        m_driver.reset();
        m_engine.reset();
        m_mgr = nullptr;
        CommonMgr::Destroy();
        CommonMgr::Wire(CommonMgrWiring{});
        JSAudioManager::Destroy();
        JSAudioManager::Wire(nullptr, {});
        PokerHandsManager::ResetState();
    }

    void TearDown() override { CloseTable(); }

    Driver& Drive() { return *m_driver; }
    PokerMgr& Mgr() { return *m_mgr; }
    std::int64_t Cash() const { return CommonMgr::Instance().Cash(); }

    std::string Text(std::string_view path) { return m_driver->TextOf(path).value_or("<none>"); }
    bool Shown(std::string_view path) { return m_driver->IsActive(path); }
    bool Enabled(std::string_view path) { return m_driver->IsInteractable(path).value_or(false); }

    // Runs frames until the predicate holds or `limitSeconds` of game time have passed.
    template <typename Predicate>
    bool WaitFor(Predicate predicate, double limitSeconds = 10.0) {
        const double end = m_engine->Time() + limitSeconds;
        while (!predicate()) {
            if (m_engine->Time() > end) {
                return false;
            }
            m_driver->Frames(1);
        }
        return true;
    }

    // Deal, and wait until the cards can be held.
    void Deal() {
        ASSERT_TRUE(m_driver->Click("m_dealButton"));
        ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
    }

    // Draw, and wait until the round is over and the counting display has stopped.
    void Draw() {
        ASSERT_TRUE(m_driver->Click("m_drawButton"));
        ASSERT_TRUE(WaitFor([this] {
            return !m_mgr->m_isPlayingGame && !m_mgr->IsInvoking("AddCashByAnimation");
        }));
    }

    ClipRecorder m_sound;
    OverlayRecorder m_overlays;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
    PokerMgr* m_mgr = nullptr;
};

} // namespace casino::test
