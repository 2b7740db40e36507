/*
 * Draws two lucky cards for a round, shows them and checks them against the final cards of the
 * hands in play. The draw stores type and number in four integer fields; the sprites and the check
 * both rebuild the cards from these, so a draw has to come before either. The check only answers
 * the round, and blinking the double-pay sign is a separate call. SetTable must have supplied the
 * round before a card is shown or checked.
 */
#include "poker/table/table_lucky_cards.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/random.h"
#include "poker/table/lucky_card_rules.h"
#include "poker/table/tablet_fit.h"
#include "poker/table/poker_round.h"

namespace casino {

namespace {

constexpr float kDoublePayPeriod = 0.25F;
// The step index is compared after it is raised: steps 0 to 4 run, showing, hiding, showing,
// hiding and showing the sign, and index 5 ends the repeat. An even value here leaves the sign
// lit.
constexpr int kDoublePayLastStep = 4;
constexpr std::string_view kDoublePayOperation = "DobulePayRepeat";
constexpr float kTabletLuckyPanelShift = 76.0F;

} // namespace

const BoundFields<TableLuckyCards>& TableLuckyCards::Fields() {
    static const BoundFields<TableLuckyCards> fields{
        {&TableLuckyCards::m_hasViews,
         {
             {"m_LuckCardPanel", &TableLuckyCards::m_LuckCardPanel},
             {"m_ImgLuckyCard1", &TableLuckyCards::m_ImgLuckyCard1},
             {"m_ImgLuckyCard2", &TableLuckyCards::m_ImgLuckyCard2},
             {"m_objLuckyMark1", &TableLuckyCards::m_objLuckyMark1},
             {"m_objLuckyMark2", &TableLuckyCards::m_objLuckyMark2},
             {"m_objLuckyJokerMark1", &TableLuckyCards::m_objLuckyJokerMark1},
             {"m_objLuckyJokerMark2", &TableLuckyCards::m_objLuckyJokerMark2},
             {"m_objDoublePay", &TableLuckyCards::m_objDoublePay},
             {"m_LevelUpPanel", &TableLuckyCards::m_LevelUpPanel},
         }},
    };
    return fields;
}

void TableLuckyCards::Awake() { Bind(std::string(kDoublePayOperation), [this] { DobulePayRepeat(); }); }

void TableLuckyCards::ResetFindLuckyCard() {
    for (Image* image : {m_ImgLuckyCard1, m_ImgLuckyCard2}) {
        image->SetSprite(m_sprLuckyCardBack);
    }
    SetShown(m_objLuckyMark1, true);
    SetShown(m_objLuckyMark2, true);
    SetShown(m_objLuckyJokerMark1, false);
    SetShown(m_objLuckyJokerMark2, false);
    SetShown(m_objDoublePay, false);
}

void TableLuckyCards::DrawLuckyCards() {
    // The qualifier is needed because this method's own name hides the free function.
    const LuckyCards lucky = casino::DrawLuckyCards(Random::Instance());
    m_nLuckyCardType1 = lucky.first.type;
    m_nLuckyCardNum1 = lucky.first.number;
    m_nLuckyCardType2 = lucky.second.type;
    m_nLuckyCardNum2 = lucky.second.number;
}

void TableLuckyCards::SetFindLuckyCard() {
    SetShown(m_objLuckyMark1, false);
    SetShown(m_objLuckyMark2, false);
    DrawLuckyCards();
    // The face follows the variant as a dealt card's does: a deuce is drawn wild in the
    // deuces family.
    m_ImgLuckyCard1->SetSprite(m_table->CardSprite(CardInfoData(m_nLuckyCardType1, m_nLuckyCardNum1)));
    m_ImgLuckyCard2->SetSprite(m_table->CardSprite(CardInfoData(m_nLuckyCardType2, m_nLuckyCardNum2)));
}

bool TableLuckyCards::IsFindResultLuckyCard() {
    std::array<CardHand, PokerRound::HAND_COUNT_MAX> hands{};
    // The clamp keeps the index inside the array and always includes the main hand. With 3 hands
    // in play the span covers entries 0 to 2, so the empty hands behind them are not searched.
    const int inPlay = std::clamp(m_table->HandsInPlay(), 1, PokerRound::HAND_COUNT_MAX);
    for (int k = 0; k < inPlay; ++k) {
        hands[static_cast<std::size_t>(k)] = m_table->HandCards(k);
    }
    const LuckyCards lucky{CardInfoData(m_nLuckyCardType1, m_nLuckyCardNum1),
                           CardInfoData(m_nLuckyCardType2, m_nLuckyCardNum2)};
    const LuckyCardsFound found =
        FindLuckyCards(lucky, std::span<const CardHand>(hands.data(), static_cast<std::size_t>(inPlay)));
    SetShown(m_objLuckyJokerMark1, found.first);
    SetShown(m_objLuckyJokerMark2, found.second);
    return found.Both();
}

void TableLuckyCards::StartDoublePayBlinking() {
    SetShown(m_objDoublePay, true);
    m_nDoublePayShowIndex = 0;
    // Dropping a repeat still running lets a restart begin at step 0 on a single schedule.
    CancelInvoke(kDoublePayOperation);
    InvokeRepeating(kDoublePayOperation, 0.0F, kDoublePayPeriod);
}

void TableLuckyCards::StopDoublePayBlinking() { CancelInvoke(kDoublePayOperation); }

void TableLuckyCards::DobulePayRepeat() {
    SetShown(m_objDoublePay, m_nDoublePayShowIndex % 2 == 0);
    ++m_nDoublePayShowIndex;
    if (m_nDoublePayShowIndex > kDoublePayLastStep) {
        CancelInvoke(kDoublePayOperation);
    }
}

void TableLuckyCards::FitTablet() {
    // Call this once: every call scales the width by 0.75 again.
    if (IsTabletModel()) {
        NarrowForTablet(*m_LuckCardPanel, kTabletLuckyPanelShift);
    }
}

} // namespace casino
