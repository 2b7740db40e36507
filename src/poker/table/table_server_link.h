#pragma once

#include <cstdint>

namespace casino {

class Component;

// The table's two requests to the game server; the table awaits neither.
// The balance save outlives the table (a win booked just before leaving still reaches
// the server); the bank request belongs to the table and dies with its scene.
void SaveBalanceOnServer();
void RequestBankState(Component& owner);

} // namespace casino
