#pragma once

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/tween.h"
#include "poker/rules/card_info_data.h"

namespace casino {

class GameObject;
class Image;
class PokerMgr;

// Whether a hold change plays the press animation.
enum class HoldAnimation { Off, On };

// The view of one video poker card: the large cards of the main hand, the small cards of
// the extra hands and the double-up result card. It shows the card's face or its back,
// keeps the hold state and animates holding and turning over. The face sprites come from
// the table controller's sprite sets.
//
// Its object holds children named as the fields: "m_backObject", "m_frontObject" and,
// on the cards that can be held, "m_holdObject" (the HELD sign).
class CardObject : public Component, public PointerHandler {
public:
    static const BoundFields<CardObject>& Fields();

    Image* m_frontObject = nullptr;
    Image* m_backObject = nullptr;
    // The HELD sign, on the main hand's cards only.
    bool m_hasHoldSign = false;
    GameObject* m_holdObject = nullptr;
    CardInfoData m_cardInfoData;
    bool m_isShowFront = false;
    bool m_isHoldActive = false;
    bool m_enableHold = false;
    bool m_isHoldAnimation = false;
    PokerMgr* m_PokerMgr = nullptr;

    // The touch handler. A touch is taken only while the face shows, holding is enabled
    // and no press animation runs; `isDown` is not used.
    void CardObjectPressed(bool isDown);

    // Copies the card and sets the face sprite; the shown side does not change.
    void SetCardInfoData(const CardInfoData& target);

    void ShowFront();
    // As ShowFront, and the card counts as turned up (its hold flag is set).
    void ShowFrontSmallCard();
    // As ShowFrontSmallCard without the sound.
    void ShowFrontSmallCardFast();
    // Turns the card over with the flip animation.
    void ShowFrontDoubleUpCard();
    // Face down; a card turned face down is never held.
    void ShowBack();

    void SetHoldActive(bool active, HoldAnimation animated);
    bool IsHoldActive() const { return m_isHoldActive; }
    void EnableHold(bool enable) { m_enableHold = enable; }
    bool IsShowFront() const { return m_isShowFront; }
    // Marking a card as part of the winning hand is holding it, without animation.
    void SetWinningMarkActive(bool avtive) { SetHoldActive(avtive, HoldAnimation::Off); }

    // Steps of the press and flip animations, run by the tweens' completions.
    void HoldAnimationStart();
    void HoldAnimationStep2();
    void HoldAnimationComplete();
    void ShowFrontAnimationStart();
    void ShowFrontAnimationStep2();
    void ShowFrontAnimationComplete();

    void Awake() override;
    void OnPointerDown(const PointerEvent& event) override;

private:
    void ShowFace();
};

} // namespace casino
