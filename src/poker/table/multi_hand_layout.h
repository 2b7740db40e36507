#pragma once

// The ten-hand table ("PokerRoom3_Scene") on top of the single-hand cabinet: the nine
// extra hands of small cards with their covers and win markers, the multi-hand pay table
// with its badges, the lucky-card panel and the high-card double-up overlay. The main
// hand's card row moves down and shrinks to make room.

namespace casino {

class GameObject;
class PokerMgr;

void BuildMultiHandLayout(GameObject& root, PokerMgr& mgr);

} // namespace casino
