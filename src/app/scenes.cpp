#include "app/scenes.h"

#include "app/demo_scene.h"
#include "poker/table/poker_table_scene.h"

namespace casino::app {

void RegisterScenes() {
    RegisterDemoScene();
    RegisterPokerTableScenes();
}

} // namespace casino::app
