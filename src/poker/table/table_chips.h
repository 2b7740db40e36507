#pragma once

// The table's side controls: the denomination panel, where the player picks the value
// of one credit between rounds, and the bank button, which probes the network, asks the
// game server for the bank's state and opens the bank popup once the reply has come.
// The denomination itself is the round's (PokerRound::ChooseDenomination).

#include <array>
#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/task.h"
#include "poker/table/poker_round.h"

namespace casino {

class BusyOverlay;
class Button;
class GameObject;

class TableChips : public Component {
public:
    static constexpr int BET_SELECT_BUTTON_COUNT = 16;
    static constexpr std::string_view BET_SELECT_BUTTON_PATTERN = "Bet6 Select Button ({0})";
    // The frame round the denomination in use, a child of each denomination button.
    static constexpr std::string_view DENOMINATION_IN_USE_MARK = "InUseMark";
    static constexpr std::string_view CANNOT_BET_WHILE_PLAYING = "You cannot bet on playing.\nThank you.";
    static constexpr std::string_view CONNECTION_REQUIRED =
        "Internet connection required.\nPlease, check internet connection.";

    static const BoundFields<TableChips>& Fields();

    GameObject* m_BetChipSelectPanel = nullptr;
    std::array<Button*, BET_SELECT_BUTTON_COUNT> m_btnBetOnSelectPanel{};
    Button* m_BankButton = nullptr;
    BusyOverlay* m_LoadingPanel = nullptr;

    void SetTable(PokerRound& table) { m_table = &table; }

    void ChipsButtonClicked();
    void ClickBetAmountSelectButton(GameObject& obj);
    void ClickBetSelectPannelCloseButton();
    void ClickedBank();
    // The denomination (1 to 16) of a denomination button's name; 0 for another name.
    static int GetBetSelectedButtonIndex(std::string_view name);
    Task checkInternetConnection(int Type);
    void HideRoadingByOverTime();
    void ShowBankPannelByOnInternet();
    void CloseLoadingPanel();
    // The bank is offered only between rounds; the round turns it on and off with its
    // other Idle controls.
    void EnableBank(ButtonState state);
    // The back key closes the open denomination panel as CLOSE does; true when it did.
    bool TakeBackKey();

    void Awake() override;

private:
    void EnableBetMinButton(Button* button, ButtonState isEnable) const;

    PokerRound* m_table = nullptr;
};

} // namespace casino
