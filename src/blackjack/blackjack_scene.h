#pragma once

namespace casino {

// Registers the blackjack table scene under scene_names::BLACKJACK.
void RegisterBlackjackScene();

} // namespace casino
