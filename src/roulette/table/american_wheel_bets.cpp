/*
 * Turns presses on the betting table into calls on the bet book, then redraws piles, buttons and
 * balance from what the book holds. The book decides whether betting is open, so a change there
 * has to be followed by a refresh of the views. After a spin, a timed task shows the result, turns
 * the piles into payouts, slides them away and reopens betting, either directly or through a
 * delayed rebet. The piles keep the value they show, which lets a refresh skip those that have not
 * changed.
 */
#include "roulette/table/american_wheel.h"

#include <algorithm>
#include <string>

#include "platform/engine/ui.h"
#include "roulette/rules/roulette_numbers.h"
#include "roulette/table/roulette_art.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr Color kLabelOn = Color{1.0F, 1.0F, 1.0F, 196.0F / 255.0F};
constexpr Color kLabelOff = Color{1.0F, 1.0F, 1.0F, 16.0F / 255.0F};
constexpr float kChipRise = 7.0F;     // pixels between two chips of a pile
constexpr float kChipSize = 60.0F;
constexpr float kCollectDelay = 2.0F; // a settled pile waits, then slides off
// Fits into the 1.0 second that remains between kCollectDelay and ENABLE_BETS_SECONDS.
constexpr float kCollectSeconds = 0.7F;
constexpr float kRebetTitleDelay = 0.5F;
constexpr float kRebetDelay = 0.8F;

Color ResultBackground(const int number) {
    switch (roulette::ColourOf(number)) {
    case roulette::NumberColour::Red: return Color::Rgb255(128, 10, 0);
    case roulette::NumberColour::Black: return Color::Rgb255(50, 50, 50);
    case roulette::NumberColour::Green: break;
    }
    // Green, meaning 0 and 00, breaks out of the switch and ends here.
    return Color::Rgb255(8, 108, 8);
}

// The numbers, those that never came left out when `cameOnly` is set.
std::string NumberList(const std::array<int, roulette::HOT_COLD_COUNT>& numbers, const roulette::ResultHistory& history,
                       const bool cameOnly) {
    std::string text;
    for (const int number : numbers) {
        if (!cameOnly || history.Count(number) > 0) {
            // The separator goes in front of each entry after the first one added, so a number
            // left out leaves no gap.
            text += (text.empty() ? "" : "  ") + roulette::NumberText(number);
        }
    }
    return text;
}

} // namespace

void AmericanWheel::PlaySound(const std::string_view clip) {
    JSAudioManager::PlaySoundEffect(clip);
}

void AmericanWheel::ShowNotice(const std::string_view text) {
    CommonMgr::Instance().ShowKenoPopupCoroutine(text, "NOTICE");
    PlaySound("Notice_Show");
}

void AmericanWheel::UpdateBalace() {
    balanceText->SetText(FormatMoney(m_wallet.Balance(), MoneyStyle::WholeNumber));
    totalbetText->SetText(FormatMoney(m_book->TotalBet(), MoneyStyle::WholeNumber));
}

// ---- chips on the table -----------------------------------------------------------------

void AmericanWheel::ClickedBetSpace(const int space) {
    const roulette::BetRefusal refusal = m_book->Place(space, roulette::ChipValue(m_BntnIndex));
    if (refusal == roulette::BetRefusal::BalanceTooLow) {
        ShowNotice(NOT_ENOUGH_FOR_CHIP);
        return;
    }
    // Other refusals are passed over without a notice, and nothing is redrawn.
    if (refusal != roulette::BetRefusal::None) {
        return;
    }
    PlaySound("chip");
    RefreshPile(space, m_book->Stake(space));
    RefreshBetButtons();
    UpdateBalace();
}

void AmericanWheel::Undo() {
    if (!m_book->Undo()) {
        return;
    }
    PlaySound("press_but");
    RefreshPiles();
    RefreshBetButtons();
    UpdateBalace();
}

void AmericanWheel::ClearBets() {
    // The empty table is caught first, so pressing clear with no chips down gives neither sound
    // nor redraw.
    if (m_book->Placements().empty() || !m_book->ClearBets()) {
        return;
    }
    PlaySound("press_but");
    RefreshPiles();
    RefreshBetButtons();
    UpdateBalace();
}

// Safe to call after a change to any number of spaces, because RefreshPile returns early where the
// value on show is still right.
void AmericanWheel::RefreshPiles() {
    for (std::size_t space = 0; space < m_piles.size(); ++space) {
        RefreshPile(static_cast<int>(space), m_book->Stake(static_cast<int>(space)));
    }
}

void AmericanWheel::RefreshPile(const int space, const std::int64_t value) {
    PileView& pile = m_piles[static_cast<std::size_t>(space)];
    // An unchanged value is enough to skip only if the pile's object still exists; an empty space
    // needs no object.
    if (pile.shown == value && (value == 0 || pile.object.Get() != nullptr)) {
        return;
    }
    if (GameObject* old = pile.object.Get()) {
        old->Destroy();
    }
    // The old handle and value are replaced before the early return below, so an emptied space
    // ends with no object and nothing left to destroy later.
    pile.object = {};
    pile.shown = value;
    if (value <= 0) {
        return;
    }
    // The pile stands on its space; at most MAX_DRAWN_CHIPS chips are drawn, largest at
    // the bottom, and the label says what the pile is worth.
    const Button& spaceButton = *m_betSpaces[static_cast<std::size_t>(space)];
    GameObject& root = Spawn(*m_pileLayer, "chipstack[" + std::to_string(space) + "]",
                             {.position = {spaceButton.Object().LocalPosition().x, spaceButton.Object().LocalPosition().y}});
    const roulette::PileChips chips = roulette::ChipsOfPile(value);
    for (int i = 0; i < chips.count; ++i) {
        // The chips and the tag let input pass, so the space under a pile can still take presses.
        AddImage(root, "chip", {.position = {0.0F, kChipRise * static_cast<float>(i)}, .size = {kChipSize, kChipSize}},
                 roulette_art::Chip(chips.indices[static_cast<std::size_t>(i)]))
            .Object()
            .SetInputBlocking(InputBlocking::Pass);
    }
    // The tag rises with the pile: with three chips it sits at 7 * 3 + 34 = 55, while the top
    // chip's centre is at 14.
    Panel& tag = AddPanel(root, "value", {.position = {0.0F, kChipRise * static_cast<float>(chips.count) + 34.0F},
                                          .size = {96.0F, 30.0F}},
                          {.fill = Color::Rgb255(0, 0, 0, 190), .cornerRadius = 12.0F});
    tag.Object().SetInputBlocking(InputBlocking::Pass);
    AddText(tag.Object(), "Text", {.size = {92.0F, 28.0F}}, FormatMoney(value, MoneyStyle::WholeNumber),
            {.fontSize = 22, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, Color::Rgb255(255, 236, 150));
    pile.object = root.Handle();
}

void AmericanWheel::RefreshBetButtons() {
    const bool open = m_book->BetsEnabled();
    const bool hasBets = !m_book->Placements().empty();
    const bool canSpin = open && m_book->TotalBet() > 0;
    spinButton->SetInteractable(canSpin);
    undoButton->SetInteractable(open && hasBets);
    clearButton->SetInteractable(open && hasBets);
    spinText->SetColor(canSpin ? kLabelOn : kLabelOff);
    undoText->SetColor(open && hasBets ? kLabelOn : kLabelOff);
    clearText->SetColor(open && hasBets ? kLabelOn : kLabelOff);
    // Leaving depends on the ball alone, not on whether bets are open.
    m_exitButton->SetInteractable(!m_book->Spinning());
    for (Button* space : m_betSpaces) {
        space->SetInteractable(open);
    }
}

// ---- the chip selector and the rebet switch -----------------------------------------------

void AmericanWheel::SelectChip(const int index) {
    // The index is made valid before it is stored, because the next line uses it to pick a button
    // from the array.
    m_BntnIndex = roulette::ValidChipIndex(index);
    const GameObject& chip = m_btnRLBet[static_cast<std::size_t>(m_BntnIndex)]->Object();
    m_chipSelection->Object().SetLocalPosition(chip.LocalPosition());
}

void AmericanWheel::ClickedBetButton(const int nIndex) {
    PlaySound("press_but");
    CommonMgr& store = CommonMgr::Instance();
    SelectChip(nIndex);
    // Saves the index SelectChip settled on, not the raw argument.
    store.SetRouletteBetIndex(m_BntnIndex);
    store.SaveRouletteBetIndex();
}

void AmericanWheel::ClickedReBetButton() {
    PlaySound("press_but");
    m_nRebetState = m_nRebetState == 1 ? 0 : 1;
    SetShown(rebetCheckImg, m_nRebetState == 1);
}

// The rebet switch goes on and off with the chips. Spin turns them off through HideGameResultPanel
// and EnableBets turns them back on, so the setting ResultSequence reads is the one chosen before
// the spin.
void AmericanWheel::SetChipButtonsOn(const bool on) {
    for (Button* chip : m_btnRLBet) {
        chip->SetInteractable(on);
    }
    m_btnRebet->SetInteractable(on);
}

void AmericanWheel::HideGameResultPanel() {
    SetChipButtonsOn(false);
    SetShown(StartPanel, false);
    SetShown(ResultPanel, false);
}

// ---- the result ---------------------------------------------------------------------------

void AmericanWheel::LightResult(const int number, const bool on) {
    SetShown(m_highlights[static_cast<std::size_t>(roulette::NumberSlot(number))], on);
    // Remembers the lit number so that Spin can put it out at the next launch. There is room for
    // one only, so the old light has to go out before another comes on.
    m_litResult = on ? std::optional<int>(number) : std::nullopt;
}

// Runs as a timed sequence counted from the result: the table returns at 2 seconds, the piles
// slide at 4, and betting reopens at 5, or at 6.3 when a rebet follows. The arguments are taken by
// value because the task goes on after its caller has returned.
Task AmericanWheel::ResultSequence(const int number, const std::int64_t totalWin) {
    // The ball is seen resting in its pocket for a moment before the table returns.
    co_await Wait(RESULT_VIEW_SECONDS);
    ShowTableView();
    LightResult(number, true);
    for (std::size_t space = 0; space < m_piles.size(); ++space) {
        // A winning pile shows what it pays until it slides away; a losing one its stake.
        const std::int64_t win = m_book->SettledWins()[space];
        const std::int64_t stake = m_book->SettledStakes()[space];
        // A space with neither win nor stake gets 0, which removes any pile still on it.
        RefreshPile(static_cast<int>(space), win > 0 ? win : stake);
    }
    if (totalWin > 0) {
        PlaySound("win");
        winText->SetText(FormatMoney(totalWin, MoneyStyle::WholeNumber));
        SetShown(winPanel, true);
    } else {
        PlaySound("rl_lose");
    }
    resultText->SetText(roulette::NumberText(number));
    HitBallBackground->SetColor(ResultBackground(number));
    SetShown(ResultPanel, true);
    ShowHistory();
    RefreshBetButtons();
    UpdateBalace();
    co_await Wait(kCollectDelay);
    SlidePilesAway();
    co_await Wait(ENABLE_BETS_SECONDS - kCollectDelay);
    // With the switch on and earlier bets to repeat, betting stays closed for another 0.5 + 0.8 =
    // 1.3 seconds. RLRebet then opens it itself, so EnableBets is called here only in the other
    // case.
    if (m_nRebetState == 1 && !m_book->LastSpinPlacements().empty()) {
        Invoke("ShowRLRebetTitle", kRebetTitleDelay);
        Invoke("RLRebet", kRebetTitleDelay + kRebetDelay);
    } else {
        EnableBets();
    }
}

void AmericanWheel::SlidePilesAway() {
    PlaySound("collect");
    for (std::size_t space = 0; space < m_piles.size(); ++space) {
        PileView& pile = m_piles[space];
        GameObject* object = pile.object.Get();
        if (object == nullptr) {
            continue;
        }
        const GameObject& target = m_book->SettledWins()[space] > 0 ? *winningPosition : *losingPosition;
        const Vec3 to = target.LocalPosition();
        // The callback holds a handle instead of the pointer, since the object may be gone before
        // the slide ends; the lookup then gives null and nothing is destroyed twice.
        const ObjectHandle handle = object->Handle();
        GetTweens().MoveTo(*object, {to.x, to.y, object->LocalPosition().z}, kCollectSeconds,
                           {.ease = Ease::InCubic, .onComplete = [handle] {
                                if (GameObject* done = handle.Get()) {
                                    done->Destroy();
                                }
                            }});
        // From here the sliding object belongs to its tween. Forgetting it and its value lets a
        // new bet build a fresh pile on this space without destroying the one on its way out.
        pile = {};
    }
}

void AmericanWheel::EnableBets() {
    // While this is set, OnApplicationPause leaves the table alone; from now on a pause returns
    // the stakes again.
    m_resultShowing = false;
    SetShown(winPanel, false);
    SetShown(m_RebetTitle, false);
    SetShown(BalancePanel, true);
    SetShown(StartPanel, true);
    SetShown(ResultPanel, true);
    SetChipButtonsOn(true);
    m_txtRLRebet->SetColor(Color{1.0F, 1.0F, 1.0F, 169.0F / 255.0F});
    // Has to come before RefreshBetButtons, which reads the open state from the book.
    m_book->EnableBets();
    RefreshBetButtons();
}

void AmericanWheel::RLRebet() {
    // Betting opens before the book is asked, so a refused rebet still leaves the player a table
    // to bet on by hand.
    EnableBets();
    const roulette::BetRefusal refusal = m_book->Rebet();
    if (refusal == roulette::BetRefusal::BalanceTooLow) {
        ShowNotice(NOT_ENOUGH_FOR_REBET);
        return;
    }
    if (refusal != roulette::BetRefusal::None) {
        return;
    }
    PlaySound("rl_chip_bet");
    // A rebet can fill several spaces at once, so all piles are checked, not just one.
    RefreshPiles();
    RefreshBetButtons();
    UpdateBalace();
}

void AmericanWheel::ShowHistory() {
    std::string red;
    std::string black;
    // Each result adds a line to both columns, blank in one of them, so the rows stay level: 7
    // then 8 gives 7 and a blank in red, a blank and 8 in black. The green numbers go in the black
    // column.
    for (const int number : m_history.Recent()) {
        const bool isRed = roulette::ColourOf(number) == roulette::NumberColour::Red;
        red += (isRed ? roulette::NumberText(number) : std::string()) + "\n";
        black += (isRed ? std::string() : roulette::NumberText(number)) + "\n";
    }
    redHistoryText->SetText(red);
    blackHistoryText->SetText(black);
    const bool any = m_history.Spins() > 0;
    // Hot leaves out numbers that never came, while cold keeps them. After a single 17, hot shows
    // just 17 and cold shows 0, 1, 2 and 3.
    m_hotText->SetText(any ? NumberList(m_history.Hot(), m_history, true) : "-");
    m_coldText->SetText(any ? NumberList(m_history.Cold(), m_history, false) : "-");
}

} // namespace casino
