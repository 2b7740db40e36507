#include "app/scenes.h"

#include "app/demo_scene.h"

namespace casino::app {

void RegisterScenes() { RegisterDemoScene(); }

} // namespace casino::app
