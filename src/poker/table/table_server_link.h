#pragma once

#include <cstdint>

namespace casino {

class Component;

// The table's two requests to the game server, each started on the table's own object
// so that the reply dies with the scene. Neither is awaited by the table.
void SaveBalanceOnServer(Component& owner, std::int64_t balance);
void RequestBankState(Component& owner);

} // namespace casino
