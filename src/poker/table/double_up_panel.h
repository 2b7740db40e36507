#pragma once

// The colour-or-suit double-up panel of the single-hand table: the result card, the
// stake texts, the history of five result suits and the guess buttons.

namespace casino {

class GameObject;
class PokerMgr;

void BuildDoubleUpPanel(GameObject& root, PokerMgr& mgr);

} // namespace casino
