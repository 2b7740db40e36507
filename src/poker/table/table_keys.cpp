/*
 * Turns key presses at a poker table into presses of the control each key stands for, and shows a
 * control's key when the pointer is over it. Both directions rest on TargetOf, which maps a key to
 * an object from the table's present state: Press acts on that object, and KeyLabelOf runs the
 * mapping backwards for the tooltip. Every frame handles the keys first and the tooltip second.
 * BuildTableKeys must run once the table's buttons exist, because it looks up the pick buttons
 * just once.
 */
#include "poker/table/table_keys.h"

#include <fmt/format.h>

#include "platform/engine/bound_fields.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/text.h"
#include "poker/table/card_object.h"
#include "poker/table/poker_advisor.h"
#include "poker/table/poker_mgr.h"

namespace casino {

namespace {

// The order here is the order of the names in a label, so a control with two keys lists Enter
// before Space.
constexpr std::array kTableKeys{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Enter,
                                Key::Space,  Key::B,      Key::M,      Key::D,      Key::R,      Key::K,
                                Key::H};

GameObject* ObjectOf(const Component* component) { return component != nullptr ? &component->Object() : nullptr; }

bool IsOpen(const GameObject* panel) { return panel != nullptr && panel->IsActive(); }

// Searches depth first and returns the first match: a child is compared before its own children,
// and the parent itself is not.
GameObject* FindDescendant(GameObject& parent, std::string_view name) {
    for (GameObject* child : parent.Children()) {
        if (child->Name() == name) {
            return child;
        }
        if (GameObject* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

GameObject* TableKeys::TargetOf(const Key key) const {
    const PokerMgr& mgr = *m_PokerMgr;
    const TableDoubleUp& doubleUp = mgr.DoubleUp();
    // Relies on the digit keys having consecutive values: Digit3 gives 2, the third card. Other
    // keys must fall outside the card range to reach the switch.
    const int digit = static_cast<int>(key) - static_cast<int>(Key::Digit1);
    if (digit >= 0 && digit < casino::CARD_COUNT) {
        if (IsOpen(doubleUp.m_DoubleUpHighPanel)) {
            // The high-card game has four picks, so key 5 gives 4 here and stands for nothing.
            return digit < HIGH_CARD_PICKS ? m_highCardPicks[static_cast<std::size_t>(digit)] : nullptr;
        }
        return ObjectOf(mgr.m_cardObjects[static_cast<std::size_t>(digit)]);
    }
    switch (key) {
    case Key::Enter:
    // DEAL and DRAW share these keys: DRAW is the target whenever DEAL is not active.
    case Key::Space: return mgr.m_dealButton->Object().IsActive() ? ObjectOf(mgr.m_dealButton) : ObjectOf(mgr.m_drawButton);
    case Key::B: return ObjectOf(mgr.m_betButton);
    case Key::M: return ObjectOf(mgr.m_betMaxButton);
    case Key::D: return ObjectOf(mgr.m_DoubleUpButton);
    case Key::R: return ObjectOf(doubleUp.m_btnRedDU);
    case Key::K: return ObjectOf(doubleUp.m_btnBlackDU);
    case Key::H: return m_advisor != nullptr ? ObjectOf(m_advisor->m_HintButton) : nullptr;
    default: return nullptr;
    }
}

bool TableKeys::Press(GameObject* target) {
    if (target == nullptr || !target->IsActive()) {
        return false;
    }
    const Vec2 point = target->WorldPosition();
    GameObject* holder = nullptr;
    // The hit test finds what a touch at this point would reach. A panel lying over the control
    // gives another holder, and the key is then ignored.
    PointerHandler* handler = GetEngine().GetInput().HandlerAt(point, &holder);
    if (handler == nullptr || holder != target) {
        return false;
    }
    if (Button* button = target->GetComponent<Button>()) {
        if (!button->IsInteractable()) {
            return false;
        }
        button->Click();
        return true;
    }
    // A control without a Button, such as a card, gets a pointer-down event at its middle instead
    // of a click.
    handler->OnPointerDown(PointerEvent{.position = point, .pressPosition = point, .target = target});
    return true;
}

std::optional<std::string> TableKeys::KeyLabelOf(const GameObject& target) const {
    std::string label;
    for (const Key key : kTableKeys) {
        if (TargetOf(key) != &target) {
            continue;
        }
        std::string name(KeyName(key));
        if (!name.empty()) {
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        }
        label += label.empty() ? name : " / " + name;
    }
    if (label.empty()) {
        return std::nullopt;
    }
    return label;
}

// Recording the start position keeps a pointer that already rests on a button from raising a
// tooltip before it moves.
void TableKeys::Start() { m_lastPointer = GetEngine().GetInput().PointerPosition(); }

void TableKeys::Update(float /*deltaSeconds*/) {
    const Input& input = GetEngine().GetInput();
    for (const Key key : kTableKeys) {
        if (input.WasPressed(key)) {
            Press(TargetOf(key));
        }
    }
    UpdateTooltip();
}

void TableKeys::UpdateTooltip() {
    const Input& input = GetEngine().GetInput();
    const Vec2 pointer = input.PointerPosition();
    const bool still = m_lastPointer && m_lastPointer->x == pointer.x && m_lastPointer->y == pointer.y;
    // With no tooltip up and no movement there is nothing to update, so the hit test is skipped.
    if (still && m_tooltipHolder == nullptr) {
        return;
    }
    m_lastPointer = pointer;
    GameObject* holder = nullptr;
    if (input.HandlerAt(pointer, &holder) == nullptr) {
        holder = nullptr;
    }
    // A still pointer keeps its tooltip only while the same button is under it: a panel
    // that closes (the double-up, a popup) takes its buttons' tooltips with it.
    if (still && holder == m_tooltipHolder) {
        return;
    }
    if (holder != nullptr) {
        if (const std::optional<std::string> label = KeyLabelOf(*holder)) {
            m_KeyTooltipText->SetText(fmt::format("KEY: {}", *label));
            const Vec2 at = holder->WorldPosition();
            // Places the tip's middle 34 units past the control's edge: a control at y 200 with
            // height 100 puts it at 284. The tip is 52 high, so a gap of 8 remains.
            m_KeyTooltip->SetWorldPosition({at.x, at.y + holder->Size().y * 0.5F + 34.0F});
            SetShown(m_KeyTooltip, true);
            m_tooltipHolder = holder;
            return;
        }
    }
    // Reached when nothing is under the pointer or when the control there has no key.
    SetShown(m_KeyTooltip, false);
    m_tooltipHolder = nullptr;
}

void BuildTableKeys(GameObject& root, PokerMgr& mgr) {
    TableKeys& keys = Spawn(root, "TableKeys", {}).AddComponent<TableKeys>();
    keys.m_PokerMgr = &mgr;
    // Copied once, so an advisor set on the manager later would leave H without a target.
    keys.m_advisor = mgr.m_advisor;
    for (int pick = 0; pick < TableKeys::HIGH_CARD_PICKS; ++pick) {
        // A button that is not found leaves null, which Press ignores.
        keys.m_highCardPicks[static_cast<std::size_t>(pick)] = FindDescendant(root, fmt::format("Button HighCard{}", pick + 1));
    }
    Panel& tip = AddPanel(root, "m_KeyTooltip", {.size = {300.0F, 52.0F}, .depth = -60, .active = Activity::Inactive},
                          {.fill = Color::Rgb255(250, 246, 220, 240), .cornerRadius = 10});
    // Input passes through the tip, so it does not block the controls it lies over.
    tip.Object().SetInputBlocking(InputBlocking::Pass);
    keys.m_KeyTooltip = &tip.Object();
    keys.m_KeyTooltipText = &AddText(tip.Object(), "Text", {.size = {290.0F, 46.0F}}, "",
                                     {.fontSize = 30, .weight = FontWeight::Bold, .fit = TextFit::Shrink},
                                     Color::Rgb255(30, 24, 10));
}

} // namespace casino
