#pragma once

#include <string_view>

namespace casino {

inline constexpr std::string_view BLACKJACK_SCENE = "GameMobile_Blackjack";

// Registers the blackjack table scene under its name.
void RegisterBlackjackScene();

} // namespace casino
