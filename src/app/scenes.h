#pragma once

#include <string_view>

#include "state/scene_names.h"

namespace casino::app {

// The scene the program starts in without --scene.
inline constexpr std::string_view kDefaultScene = scene_names::LOBBY;
// The player's last choice of a window or the whole desktop, in the device store.
inline constexpr std::string_view kFullscreenKey = "WindowFullscreen";

// Registers every scene of the program by name.
void RegisterScenes();

} // namespace casino::app
