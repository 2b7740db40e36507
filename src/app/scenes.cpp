/*
 * Gathers the scene registrations of the separate game modules into one call, so that a caller
 * needs none of their headers. A new scene module needs its include and its register call added
 * here; the jump runner's function sits in its own namespace.
 */
#include "app/scenes.h"

#include "app/demo_scene.h"
#include "blackjack/blackjack_scene.h"
#include "gallery/sgt_game_controller.h"
#include "jump/game_manager.h"
#include "lobby/lobby_scene.h"
#include "poker/table/poker_table_scene.h"
#include "roulette/table/american_wheel.h"
#include "services/keno_bank_mgr.h"
#include "services/keno_rank_mgr.h"
#include "services/keno_store_mgr.h"
#include "slide/game_controller.h"
#include "tiles/game_manager_br.h"

namespace casino::app {

void RegisterScenes() {
    RegisterDemoScene();
    RegisterLobbyScene();
    RegisterPokerTableScenes();
    RegisterBlackjackScene();
    RegisterAmericanWheelScene();
    RegisterKenoBankScene();
    RegisterKenoRankScene();
    RegisterKenoStoreScene();
    RegisterSlidePuzzleScene();
    RegisterBrainMainScene();
    RegisterGalleryScenes();
    jump::RegisterJumpRunnerScene();
}

} // namespace casino::app
