#pragma once

#include <string_view>

namespace casino::app {

// The scene the program starts in without --scene.
inline constexpr std::string_view kDefaultScene = "LobbyScene";

// Registers every scene of the program by name.
void RegisterScenes();

} // namespace casino::app
