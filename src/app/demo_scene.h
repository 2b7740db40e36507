#pragma once

namespace casino::app {

// "DemoScene": the engine's widgets, tweens, delayed calls and tasks at work on a felt
// table. The scene a newcomer sees first.
void RegisterDemoScene();

} // namespace casino::app
