#pragma once

// The whole game against a real casino-server (tests/support/live_game_fixture.h), with
// the steps of a round at the video poker table.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_wiring.h"
#include "app/scenes.h"
#include "lobby/lobby_mgr.h"
#include "lobby/lobby_rules.h"
#include "platform/engine/button.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/platform.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/poker_mgr.h"
#include "state/common_mgr.h"
#include "state/money.h"
#include "tests/server/support/server_process.h"
#include "tests/support/live_game_fixture.h"
#include "tests/support/required.h"

namespace casino::test {

// The game against a real server, with the steps of the video poker table.
class GameEndToEndTest : public LiveGameFixture {
protected:
    // The round of single-hand play: DEAL, DRAW and the end of the count.
    void PlayRound() {
        ASSERT_TRUE(m_driver->Click("m_dealButton"));
        ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
        ASSERT_TRUE(m_driver->Click("m_drawButton"));
        ASSERT_TRUE(WaitFor([this] {
            const PokerMgr* mgr = Table();
            return mgr != nullptr && !mgr->m_isPlayingGame && !mgr->IsInvoking("AddCashByAnimation") &&
                   Enabled("m_dealButton");
        })) << "the round did not end";
    }
    // From the synced lobby to the single-hand Jacks or Better table.
    void EnterTable() {
        ASSERT_TRUE(m_driver->Click("m_btnHandSingle"));
        ASSERT_TRUE(m_driver->Click("Button (1)"));
        ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded("PokerRoom1_Scene") && Enabled("m_dealButton"); }))
            << "the single-hand table did not open";
    }
    PokerMgr* Table() const {
        GameObject* table = m_engine->FindObject("PokerMgr");
        return table != nullptr ? table->GetComponent<PokerMgr>() : nullptr;
    }
};

} // namespace casino::test
