#pragma once

// AmericanWheel: the controller of the roulette table "AmericanWheelScene".
//
//   american_wheel.cpp       table start and end, the physical wheel stepped at its own
//                            rate, the spin, the two views, leaving
//   american_wheel_bets.cpp  chips and piles, the bet history buttons (undo, clear, spin),
//                            the chip selector and rebet switch, the result display with
//                            the history columns and the hot and cold numbers
//
// The money and the rules live in roulette::BetBook, the wheel in roulette::WheelSimulation;
// this class shows them and wires the player's presses to them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/task.h"
#include "roulette/rules/bet_book.h"
#include "roulette/rules/bet_layout.h"
#include "roulette/rules/chips.h"
#include "roulette/rules/result_history.h"
#include "roulette/wheel/wheel_simulation.h"

namespace casino {

class Button;
class GameObject;
class Image;
class Text;

// The player's balance in the store, as the table's bet book sees it.
class StoreWallet final : public roulette::Wallet {
public:
    std::int64_t Balance() const override;
    void SetBalance(std::int64_t cents) override;
};

class AmericanWheel : public Component {
public:
    static constexpr std::string_view NOT_ENOUGH_FOR_CHIP = "Your balance cannot cover this chip.";
    static constexpr std::string_view NOT_ENOUGH_FOR_REBET = "Your balance cannot cover the last bets,\nso they were not placed again.";
    static constexpr std::string_view NO_BET_TO_SPIN = "Place a chip on the table first.";
    static constexpr std::string_view QUIT_QUESTION = "Do you want to quit?";
    static constexpr float RESULT_VIEW_SECONDS = 2.0F; // the ball is seen resting before the table returns
    static constexpr float ENABLE_BETS_SECONDS = 3.0F;

    static const BoundFields<AmericanWheel>& Fields();
    // The names of the layout's spaces and of the numbers' highlights.
    static std::string BetSpaceName(std::size_t index);
    static std::string HighlightName(std::size_t slot);

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // ---- presses ----
    void ClickedBetSpace(int space);
    void Spin();
    void Undo();
    void ClearBets();
    void ClickedBetButton(int nIndex);
    void ClickedReBetButton();
    void ClickedExitButton();

    // ---- state, for the views and the tests ----
    const roulette::BetBook& Book() const { return *m_book; }
    const roulette::WheelSimulation& Wheel() const { return *m_wheel; }
    const roulette::ResultHistory& History() const { return m_history; }
    int SelectedChip() const { return m_BntnIndex; }
    bool RebetOn() const { return m_nRebetState == 1; }

    // ---- bound views ----
    GameObject* m_TableView = nullptr;
    GameObject* m_WheelView = nullptr;
    Button* m_exitButton = nullptr;
    Button* spinButton = nullptr;
    Button* undoButton = nullptr;
    Button* clearButton = nullptr;
    Text* spinText = nullptr;
    Text* undoText = nullptr;
    Text* clearText = nullptr;
    Text* totalbetText = nullptr;
    Text* balanceText = nullptr;
    GameObject* StartPanel = nullptr;
    GameObject* ResultPanel = nullptr;
    GameObject* BalancePanel = nullptr;
    Text* resultText = nullptr;
    Image* HitBallBackground = nullptr;
    GameObject* winPanel = nullptr;
    Text* winText = nullptr;
    Text* redHistoryText = nullptr;
    Text* blackHistoryText = nullptr;
    Text* m_hotText = nullptr;
    Text* m_coldText = nullptr;
    std::array<Button*, roulette::CHIP_COUNT> m_btnRLBet{};
    Image* m_chipSelection = nullptr;
    Button* m_btnRebet = nullptr;
    GameObject* rebetCheckImg = nullptr;
    Text* m_txtRLRebet = nullptr;
    GameObject* m_RebetTitle = nullptr;
    std::array<Button*, roulette::BET_SPACE_COUNT> m_betSpaces{};
    std::array<GameObject*, roulette::POCKET_COUNT> m_highlights{};
    GameObject* m_pileLayer = nullptr;
    GameObject* winningPosition = nullptr;
    GameObject* losingPosition = nullptr;
    GameObject* m_rotor = nullptr;
    GameObject* ball = nullptr;
    Text* m_wheelStatusText = nullptr;
    Text* m_wheelBetText = nullptr;
    Text* m_wheelResultText = nullptr;

private:
    // A space's pile on the table: its object (made when the space first takes a chip),
    // and the value it shows.
    struct PileView {
        ObjectHandle object;
        std::int64_t shown = 0;
    };

    // ---- the wheel (american_wheel.cpp) ----
    void StepWheel(float deltaSeconds);
    void DrawWheel();
    void OnBallHole();
    void OnWheelResult(int number);
    void ShowTableView();
    void ShowWheelView();
    void SaveBalanceOnServer();
    // Gives back every stake that still lies on the table, or a spin that can no longer
    // end; used on every way out.
    void ReturnStakes();

    // ---- bets and the result display (american_wheel_bets.cpp) ----
    void RefreshPiles();
    void RefreshPile(int space, std::int64_t value);
    void RefreshBetButtons();
    void UpdateBalace();
    void SelectChip(int index);
    void SetChipButtonsOn(bool on);
    void LightResult(int number, bool on);
    Task ResultSequence(int number, std::int64_t totalWin);
    void SlidePilesAway();
    void ShowHistory();
    void EnableBets();
    void RLRebet();
    void HideGameResultPanel();
    void ShowNotice(std::string_view text);
    static void PlaySound(std::string_view clip);

    StoreWallet m_wallet;
    std::unique_ptr<roulette::BetBook> m_book;
    std::unique_ptr<roulette::WheelSimulation> m_wheel;
    roulette::ResultHistory m_history;
    std::array<PileView, roulette::BET_SPACE_COUNT> m_piles{};
    double m_stepTime = 0.0;
    int m_BntnIndex = 0;
    int m_nRebetState = 1;
    bool m_rolling = false;
    bool m_resultShowing = false;
    std::optional<int> m_litResult;
};

// Registers "AmericanWheelScene".
void RegisterAmericanWheelScene();

} // namespace casino
