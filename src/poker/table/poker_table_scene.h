#pragma once

#include <string_view>

#include "state/scene_names.h"

namespace casino {

inline constexpr std::string_view POKER_SINGLE_HAND_SCENE = scene_names::POKER_SINGLE_HAND;
inline constexpr std::string_view POKER_MULTI_HAND_SCENE = scene_names::POKER_MULTI_HAND;

// Registers the video poker table scenes by name.
void RegisterPokerTableScenes();

} // namespace casino
