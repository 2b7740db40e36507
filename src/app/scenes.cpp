#include "app/scenes.h"

#include "app/demo_scene.h"
#include "lobby/lobby_scene.h"

namespace casino::app {

void RegisterScenes() {
    RegisterDemoScene();
    RegisterLobbyScene();
}

} // namespace casino::app
