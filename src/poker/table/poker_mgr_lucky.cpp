// The lucky cards of multi-hand play: two cards drawn at every draw and shown on their
// panel. When both turn up among the final cards of the hands in play, the round pays
// double and the double-pay sign blinks.

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/random.h"
#include "poker/table/lucky_card_rules.h"
#include "poker/table/poker_mgr.h"

namespace casino {

namespace {

constexpr float kDoublePayPeriod = 0.25F;
constexpr int kDoublePayLastStep = 4;
constexpr std::string_view kDoublePayOperation = "DobulePayRepeat";

} // namespace

void PokerMgr::ResetFindLuckyCard() {
    for (Image* image : {m_ImgLuckyCard1, m_ImgLuckyCard2}) {
        image->SetSprite(m_sprLuckyCardBack);
    }
    SetShown(m_objLuckyMark1, true);
    SetShown(m_objLuckyMark2, true);
    SetShown(m_objLuckyJokerMark1, false);
    SetShown(m_objLuckyJokerMark2, false);
    SetShown(m_objDoublePay, false);
}

void PokerMgr::SetFindLuckyCard() {
    SetShown(m_objLuckyMark1, false);
    SetShown(m_objLuckyMark2, false);
    const LuckyCards lucky = DrawLuckyCards(Random::Instance());
    m_nLuckyCardType1 = lucky.first.type;
    m_nLuckyCardNum1 = lucky.first.number;
    m_nLuckyCardType2 = lucky.second.type;
    m_nLuckyCardNum2 = lucky.second.number;
    // The face follows the variant as a dealt card's does: a deuce is drawn wild in the
    // deuces family.
    m_ImgLuckyCard1->SetSprite(CardSprite(lucky.first));
    m_ImgLuckyCard2->SetSprite(CardSprite(lucky.second));
}

bool PokerMgr::IsFindResultLuckyCard() {
    std::array<CardHand, HAND_COUNT_MAX> hands{};
    hands[0] = m_cardInfoDatas;
    for (std::size_t k = 1; k < hands.size(); ++k) {
        hands[k] = m_HandInfoDatas[k - 1];
    }
    const int inPlay = std::clamp(m_bHandMultiCount, 1, HAND_COUNT_MAX);
    const LuckyCards lucky{CardInfoData(m_nLuckyCardType1, m_nLuckyCardNum1),
                           CardInfoData(m_nLuckyCardType2, m_nLuckyCardNum2)};
    const LuckyCardsFound found =
        FindLuckyCards(lucky, std::span<const CardHand>(hands.data(), static_cast<std::size_t>(inPlay)));
    SetShown(m_objLuckyJokerMark1, found.first);
    SetShown(m_objLuckyJokerMark2, found.second);
    return found.Both();
}

void PokerMgr::StartDoublePayBlinking() {
    SetShown(m_objDoublePay, true);
    m_nDoublePayShowIndex = 0;
    CancelInvoke(kDoublePayOperation);
    InvokeRepeating(kDoublePayOperation, 0.0F, kDoublePayPeriod);
}

void PokerMgr::StopDoublePayBlinking() { CancelInvoke(kDoublePayOperation); }

void PokerMgr::DobulePayRepeat() {
    SetShown(m_objDoublePay, m_nDoublePayShowIndex % 2 == 0);
    ++m_nDoublePayShowIndex;
    if (m_nDoublePayShowIndex > kDoublePayLastStep) {
        CancelInvoke(kDoublePayOperation);
    }
}

} // namespace casino
