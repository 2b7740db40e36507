#pragma once

// The keyboard at the video poker tables. Each key stands for one control: 1 to 5 hold a
// card (or, in the high-card game, pick one of its four cards), Enter and Space press DEAL or
// DRAW, B is BET ONE, M is BET MAX, D is DOUBLE UP, R and K are red and black in the colour
// game and H is HINT. A key acts exactly as a touch on the middle of its control would: not
// at all when the control is hidden, disabled or covered by a panel. Resting the pointer on a
// control shows its key.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace casino {

class GameObject;
class PokerMgr;
class PokerAdvisor;
class Text;

class TableKeys : public Component {
public:
    static constexpr int HIGH_CARD_PICKS = 4;

    PokerMgr* m_PokerMgr = nullptr;
    PokerAdvisor* m_advisor = nullptr;
    // The pick buttons of the high-card game; null at the single-hand table.
    std::array<GameObject*, HIGH_CARD_PICKS> m_highCardPicks{};
    GameObject* m_KeyTooltip = nullptr;
    Text* m_KeyTooltipText = nullptr;

    // The control a key stands for right now, or null.
    GameObject* TargetOf(Key key) const;
    // Presses the control as a touch on its middle would; false when the touch would not
    // reach it or it is disabled.
    bool Press(GameObject* target);
    // "1", "B", "Enter / Space": the key of a control, or nothing.
    std::optional<std::string> KeyLabelOf(const GameObject& target) const;

    void Start() override;
    void Update(float deltaSeconds) override;

private:
    void UpdateTooltip();
    std::optional<Vec2> m_lastPointer;
    // The button the tooltip names, while it shows.
    GameObject* m_tooltipHolder = nullptr;
};

// Adds the keyboard to a built table, after the advisor.
void BuildTableKeys(GameObject& root, PokerMgr& mgr);

} // namespace casino
