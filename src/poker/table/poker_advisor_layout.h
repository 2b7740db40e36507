#pragma once

namespace casino {

class GameObject;
class PokerMgr;

// Adds the advisor to a built table: the HINT button left of the cards, the advice panel
// over the pay table and a frame on each large card. Call it after the table's views are
// bound and laid out.
void BuildPokerAdvisor(GameObject& root, PokerMgr& mgr);

} // namespace casino
