#pragma once

#include <string_view>

namespace casino {

inline constexpr std::string_view POKER_SINGLE_HAND_SCENE = "PokerRoom1_Scene";
inline constexpr std::string_view POKER_MULTI_HAND_SCENE = "PokerRoom3_Scene";

// Registers the video poker table scenes by name.
void RegisterPokerTableScenes();

} // namespace casino
