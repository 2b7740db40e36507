/*
 * Shows the player the best holds and warns before a draw that gives up value. CurrentAdvice picks
 * the source: the round worker when lucky cards are in play, the shared HoldValueStore otherwise.
 * Values can arrive late, so Update requests them, fills an open hint once they are in and carries
 * out a draw that was waiting. WarnBeforeDraw decides whether a draw is held back, and
 * KeepHoldClicked gets past it by setting m_holdConfirmed around the table's Draw. Hint and
 * warning both close once the table no longer awaits a draw.
 */
#include "poker/table/poker_advisor.h"

#include <fmt/format.h>

#include "platform/engine/bound_fields.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "poker/table/hold_value_store.h"
#include "poker/table/true_odds.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"

namespace casino {

namespace {

// Clubs are the default, so an unknown suit is shown as a club too.
std::string_view SuitGlyph(const int type) {
    switch (type) {
    case CardInfoData::SPADE_TYPE: return "\u2660";
    case CardInfoData::HEART_TYPE: return "\u2665";
    case CardInfoData::DIAMOND_TYPE: return "\u2666";
    default: return "\u2663";
    }
}

std::string CardLabel(const CardInfoData& card) {
    if (card.number == 20) {
        return "JOKER";
    }
    static constexpr std::array<std::string_view, 14> kRanks{"?", "A", "2", "3", "4", "5", "6",
                                                             "7", "8", "9", "10", "J", "Q", "K"};
    // A rank outside 1 to 13 falls back to index 0 and reads as a question mark instead of running
    // past the table.
    const auto rank = static_cast<std::size_t>(card.number >= 1 && card.number <= 13 ? card.number : 0);
    return fmt::format("{}{}", kRanks[rank], SuitGlyph(card.type));
}

} // namespace

// Bit n of the mask stands for slot n, and a slot not held shows a dash so that the cards keep
// their places. Mask 5 shows slots 0 and 2 and dashes for the other three.
std::string HeldCardsText(const CardHand& dealt, const unsigned mask) {
    std::string text;
    for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
        text += slot == 0 ? "" : "  ";
        text += (mask & (1U << slot)) != 0 ? CardLabel(dealt[slot]) : "\u2013";
    }
    return text;
}

void PokerAdvisor::Start() {
    SetShown(m_AdvicePanel, false);
    for (GameObject* mark : m_HintMark) {
        SetShown(mark, false);
    }
    // The setting is changed in the lobby, so it is read once as the table opens.
    m_hintsEnabled = CommonMgr::Instance().VideoPokerHints() != 0;
    m_mistakeWarning = CommonMgr::Instance().VideoPokerMistakeWarning() != 0;
    SetShown(m_MistakePanel, false);
    SetShown(m_HintButton, m_hintsEnabled);
    // Update turns the button on once the table awaits a draw.
    m_HintButton->SetInteractable(false);
}

// Null means that the values are not there yet or could not be built; AdviceFailed tells the two
// apart.
std::shared_ptr<const analysis::HoldEvaluator> PokerAdvisor::Evaluator() const {
    return HoldValueStore::Instance().Request(m_table->Mode(), m_table->BetCount());
}

// Describes the round for the worker. Request, Advice and Failed are all given this same
// description, so an answer is asked for by the cards now on the table.
AdvisedRound PokerAdvisor::CurrentRound() const {
    return {.mode = m_table->Mode(), .bet = m_table->BetCount(), .hands = m_table->HandsInPlay(),
            .dealt = m_table->DealtCards()};
}

std::optional<HoldAdvice> PokerAdvisor::CurrentAdvice() const {
    // With lucky cards the worth of a hold depends on the whole round, so the values per mode and
    // bet in the store do not serve.
    if (m_table->LuckyCardsInPlay()) {
        return m_roundWorker.Advice(CurrentRound());
    }
    const std::shared_ptr<const analysis::HoldEvaluator> evaluator = Evaluator();
    if (evaluator == nullptr) {
        return std::nullopt;
    }
    return AdviseHolds(*evaluator, m_table->DealtCards(), m_table->HandsInPlay());
}

bool PokerAdvisor::AdviceFailed() const {
    return m_table->LuckyCardsInPlay() ? m_roundWorker.Failed(CurrentRound())
                                       : HoldValueStore::Instance().Failed(m_table->Mode(), m_table->BetCount());
}

void PokerAdvisor::HintButtonClicked() {
    if (!m_hintsEnabled || !m_table->AwaitingDraw()) {
        return;
    }
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // A second press closes the hint.
    if (m_hintOpen) {
        CloseHint();
        return;
    }
    m_hintOpen = true;
    m_hintFilled = false;
    SetShown(m_AdvicePanel, true);
    m_AdviceTitle->SetText(std::string(WORKING_TEXT));
    m_AdviceNote->SetText("");
    for (std::size_t row = 0; row < m_AdviceHold.size(); ++row) {
        m_AdviceHold[row]->SetText("");
        m_AdviceValue[row]->SetText("");
    }
    // Fills the panel within the same press when the values are ready; otherwise the working text
    // stays until a later frame.
    Update(0.0F);
}

void PokerAdvisor::CloseHint() {
    m_hintOpen = false;
    m_hintFilled = false;
    SetShown(m_AdvicePanel, false);
    for (GameObject* mark : m_HintMark) {
        SetShown(mark, false);
    }
}

// Expects at least as many holds as the panel has rows, as the rows index them unchecked.
void PokerAdvisor::ShowAdvice(const HoldAdvice& advice) {
    m_hintFilled = true;
    const int hands = m_table->HandsInPlay();
    const bool lucky = m_table->LuckyCardsInPlay();
    m_AdviceTitle->SetText(lucky ? fmt::format("BEST HOLDS \u00b7 CREDITS BACK FOR {} {} AT BET {}", hands,
                                               hands == 1 ? "HAND" : "HANDS", m_table->BetCount())
                                 : fmt::format("BEST HOLDS \u00b7 CREDITS BACK AT BET {}", m_table->BetCount()));
    m_AdviceNote->SetText(lucky ? std::string(LUCKY_NOTE) : std::string());
    const CardHand& dealt = m_table->DealtCards();
    for (std::size_t row = 0; row < m_AdviceHold.size(); ++row) {
        const analysis::HoldValue& hold = advice.holds[row];
        m_AdviceHold[row]->SetText(hold.mask == 0 ? std::string("DRAW FIVE NEW CARDS") : HeldCardsText(dealt, hold.mask));
        m_AdviceValue[row]->SetText(fmt::format("{:.2f}", static_cast<double>(hold.credits)));
    }
    // The marks on the cards show the best hold alone, even though the panel lists several.
    const CardMarks best = MarksOf(advice.Best().mask);
    for (std::size_t slot = 0; slot < m_HintMark.size(); ++slot) {
        SetShown(m_HintMark[slot], best[slot]);
    }
}

bool PokerAdvisor::IsWarningOpen() const { return m_MistakePanel->IsActiveSelf(); }

// True means that the draw must not go ahead now, either because the warning is open or because
// values are awaited.
bool PokerAdvisor::WarnBeforeDraw() {
    // The confirmation is used up here, so it covers a single draw.
    if (m_holdConfirmed) {
        m_holdConfirmed = false;
        return false;
    }
    if (!m_mistakeWarning || !m_table->AwaitingDraw()) {
        return false;
    }
    const std::optional<HoldAdvice> advice = CurrentAdvice();
    if (!advice) {
        // A multi-hand deal's values take a fraction of a second on their worker, so a quick
        // DRAW waits for them and Update draws once they are in. Single-hand values may still
        // be building for a new pay table, which can take long, so the draw goes ahead.
        m_drawAwaitingAdvice = m_table->LuckyCardsInPlay() && !AdviceFailed();
        return m_drawAwaitingAdvice;
    }
    m_drawAwaitingAdvice = false;
    const unsigned held = MaskOf(m_table->HeldCards());
    // The slack in the test below is relative: with a best hold worth 5 credits, a cost up to
    // 0.000000005 counts as none. The test includes equality, so a cost of zero passes even when
    // the best is worth nothing.
    const long double cost = advice->CostOf(held);
    // Holds of the same worth differ only by rounding in the last digits.
    if (cost <= advice->Best().credits * 1e-9L) {
        return false;
    }
    const CardHand& dealt = m_table->DealtCards();
    const auto holdText = [&dealt](const unsigned mask) {
        return mask == 0 ? std::string("NOTHING") : HeldCardsText(dealt, mask);
    };
    // In multi-hand play the figures are the whole round's, so the text says so.
    const int hands = m_table->HandsInPlay();
    const bool lucky = m_table->LuckyCardsInPlay();
    m_MistakeText->SetText(fmt::format("YOUR HOLD  {}  returns {:.2f} credits on average.\n"
                                       "BEST HOLD  {}  returns {:.2f}.\nThe difference: {:.2f} credits.{}",
                                       holdText(held), static_cast<double>(advice->ValueOf(held)),
                                       holdText(advice->Best().mask), static_cast<double>(advice->Best().credits),
                                       static_cast<double>(cost),
                                       !lucky      ? std::string()
                                       : hands == 1 ? std::string("\nFor the one hand in play, with the lucky cards' double pay.")
                                                    : fmt::format("\nFor all {} hands in play, with the lucky cards' double pay.",
                                                                  hands)));
    SetShown(m_MistakePanel, true);
    JSAudioManager::PlaySoundEffect("Notice_Show");
    return true;
}

// Leaves the player's holds as they are and opens the advice in place of the warning.
void PokerAdvisor::ChangeHoldClicked() {
    if (!IsWarningOpen()) {
        return;
    }
    JSAudioManager::PlaySoundEffect("ButtonClick");
    SetShown(m_MistakePanel, false);
    if (const std::optional<HoldAdvice> advice = CurrentAdvice()) {
        m_hintOpen = true;
        SetShown(m_AdvicePanel, true);
        ShowAdvice(*advice);
    }
}

// The flag must be set before Draw, or WarnBeforeDraw would open the same warning again. It is
// cleared afterwards in case Draw returned without using it, which would silence the next warning.
void PokerAdvisor::KeepHoldClicked() {
    if (!IsWarningOpen()) {
        return;
    }
    SetShown(m_MistakePanel, false);
    m_holdConfirmed = true;
    m_table->Draw();
    m_holdConfirmed = false;
}

// Puts away one thing per press, from the odds panel to the warning to the hint; false leaves the
// key to the caller.
bool PokerAdvisor::TakeBackKey() {
    if (m_oddsPanel != nullptr && m_oddsPanel->TakeBackKey()) {
        return true;
    }
    if (IsWarningOpen()) {
        // Back counts as the choice to change the hold, so it never draws.
        ChangeHoldClicked();
        return true;
    }
    // The advice lies over the pay table like any panel, so the back key puts it away
    // rather than asking to quit over it.
    if (m_hintOpen) {
        JSAudioManager::PlaySoundEffect("ButtonClick");
        CloseHint();
        return true;
    }
    return false;
}

// Stops the round's worker and waits for store builds under way before the table goes.
void PokerAdvisor::OnDestroy() {
    m_roundWorker.Stop();
    HoldValueStore::Instance().WaitForBuilds();
}

void PokerAdvisor::Update(float /*deltaSeconds*/) {
    const bool awaiting = m_table->AwaitingDraw();
    // Ask early, so that the values are usually ready by the time the player asks. The round's
    // walk is asked for every frame: it starts again only when the cards on the table change.
    if (awaiting && m_table->LuckyCardsInPlay() && (m_hintsEnabled || m_mistakeWarning)) {
        m_roundWorker.Request(CurrentRound());
    } else if (awaiting && !m_wasAwaiting) {
        // Called for the request alone, on the first frame of the wait; the result is fetched
        // again when needed.
        static_cast<void>(Evaluator());
    } else if (!awaiting && m_wasAwaiting) {
        m_roundWorker.Stop();
    }
    if (!awaiting && m_hintOpen) {
        CloseHint();
    }
    if (!awaiting && IsWarningOpen()) {
        SetShown(m_MistakePanel, false);
    }
    // Updated after the comparisons above, which rely on last frame's value to see the wait begin
    // or end.
    m_wasAwaiting = awaiting;
    // The wait ends when the values arrive, when they fail, or when the table has moved on; in the
    // last case nothing is drawn.
    if (m_drawAwaitingAdvice && (!awaiting || CurrentAdvice() || AdviceFailed())) {
        // Cleared before Draw, which can lead back into WarnBeforeDraw, where the flag may be set
        // anew.
        m_drawAwaitingAdvice = false;
        if (awaiting) {
            // The DRAW the player pressed: it warns now if the hold is worse, else it draws.
            m_table->Draw();
        }
    }
    if (m_HintButton->IsInteractable() != awaiting) {
        m_HintButton->SetInteractable(awaiting);
    }
    // Tried each frame until the panel is filled; a failure counts as filled too, so its message
    // stays and the asking stops.
    if (m_hintOpen && !m_hintFilled) {
        if (const std::optional<HoldAdvice> advice = CurrentAdvice()) {
            ShowAdvice(*advice);
        } else if (AdviceFailed()) {
            m_AdviceTitle->SetText("The odds of this table could not be worked out.");
            m_hintFilled = true;
        }
    }
}

} // namespace casino
