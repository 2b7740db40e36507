#pragma once

// The lucky cards of multi-hand play: two cards drawn at every draw and shown on their
// panel. When both turn up among the final cards of the hands in play, the round pays
// double and the double-pay sign blinks. The round asks whether both were found; the
// lucky cards only read the hands through PokerRound.

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/sprite.h"

namespace casino {

class GameObject;
class Image;
class PokerRound;

class TableLuckyCards : public Component {
public:
    // The panel's views, which only the multi-hand table has (m_hasViews).
    static const BoundFields<TableLuckyCards>& Fields();
    bool m_hasViews = false;

    GameObject* m_LuckCardPanel = nullptr;
    Image* m_ImgLuckyCard1 = nullptr;
    Image* m_ImgLuckyCard2 = nullptr;
    Sprite m_sprLuckyCardBack;
    GameObject* m_objLuckyMark1 = nullptr;
    GameObject* m_objLuckyMark2 = nullptr;
    GameObject* m_objLuckyJokerMark1 = nullptr;
    GameObject* m_objLuckyJokerMark2 = nullptr;
    GameObject* m_objDoublePay = nullptr;
    int m_nLuckyCardType1 = 0;
    int m_nLuckyCardNum1 = 0;
    int m_nLuckyCardType2 = 0;
    int m_nLuckyCardNum2 = 0;
    int m_nDoublePayShowIndex = 0;
    // The player-level display stays hidden: nothing computes levels.
    GameObject* m_LevelUpPanel = nullptr;

    void SetTable(PokerRound& table) { m_table = &table; }

    // At the deal: both cards face down with their question marks, no sign shown.
    void ResetFindLuckyCard();
    // At the draw: two new cards drawn and shown face up.
    void SetFindLuckyCard();
    // Draws the two cards without showing them (a round played out on the way out), in
    // the order of a shown draw so that a seed plays out the same either way.
    void DrawLuckyCards();
    // Whether both cards are among the final cards of the hands in play; marks each one
    // found.
    bool IsFindResultLuckyCard();
    void DobulePayRepeat();
    void StartDoublePayBlinking();
    void StopDoublePayBlinking();
    // Narrows the panel on a tablet, as the multi-hand pay table beside it is.
    void FitTablet();

    void Awake() override;

private:
    PokerRound* m_table = nullptr;
};

} // namespace casino
