#include "app/scenes.h"

#include "app/demo_scene.h"
#include "lobby/lobby_scene.h"
#include "poker/table/poker_table_scene.h"
#include "services/keno_bank_mgr.h"

namespace casino::app {

void RegisterScenes() {
    RegisterDemoScene();
    RegisterLobbyScene();
    RegisterPokerTableScenes();
    RegisterKenoBankScene();
}

} // namespace casino::app
