#pragma once

// The gift-box pick: the free bonus of the Christmas season, on the lobby's panel
// "m_ObjXmasMiniGame". Four boxes; the player opens one and wins its amount. The prize
// is booked when the boxes are drawn, before they open.

#include <array>
#include <cstdint>

#include "lobby/bonus_game.h"
#include "lobby/bonus_rules.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/task.h"

namespace casino {

class Button;
class GameObject;
class Text;

class GiftBoxGame : public BonusGame {
public:
    static constexpr int BOX_COUNT = bonus_rules::GIFT_BOX_COUNT;

    GameObject* m_ObjXmasMiniGame = nullptr;
    std::array<Button*, BOX_COUNT> m_btnXmasBox{};
    std::array<GameObject*, BOX_COUNT> m_XmasBoxLid{};
    std::array<Text*, BOX_COUNT> m_TextXmasBox{};
    Text* TextCurrentCash = nullptr;
    Text* TextLeftTime = nullptr;
    Text* m_TextXmasResult = nullptr;
    Button* m_XmasExitButton = nullptr;

    std::array<int, BOX_COUNT> m_nXmasMiniGame_WinBox{};
    int m_nXmasMiniGame_BoxIndex = 0;
    int m_nXmasMiniGame_WinCash = 0;

    static const BoundFields<GiftBoxGame>& Fields();

    void Open() override;
    void Close() override;
    GameObject& Panel() const override { return *m_ObjXmasMiniGame; }

    void Xmas_MiniGameShow();
    void Xmas_ClickedBox(int nBoxIndex);
    void Xmas_MiniGameExit() { Close(); }
    bool IsOpening() const { return m_opening; }

private:
    Task Probe();
    void OpenTheBoxes();
    Task Reveal();
    void ShowBoxesClosed();

    bool m_opening = false;
    bool m_probing = false;
};

void BuildGiftBoxPanel(GameObject& root, LobbyMgr& lobby, float depth);

} // namespace casino
