/*
 * Drives one card on the table: its two faces, its hold state and the tweens that press or flip
 * it. A pointer press may toggle the hold, and then the manager is told which card was touched.
 * Flags for the visible side and for a running press animation decide, with m_enableHold, whether
 * the toggle happens. Each animation has two steps chained by completion callbacks, and the last
 * callback updates the matching flag.
 */
#include "poker/table/card_object.h"

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/rules/poker_mode.h"
#include "poker/table/poker_mgr.h"
#include "state/js_audio_manager.h"

namespace casino {

namespace {

constexpr float kPressDownSeconds = 0.08F;
constexpr float kPressUpSeconds = 0.12F;
constexpr float kFlipHalfSeconds = 0.15F;

} // namespace

// m_holdObject is listed under m_hasHoldSign, and code that touches it must check that flag first.
const BoundFields<CardObject>& CardObject::Fields() {
    static const BoundFields<CardObject> fields{
        {"m_frontObject", &CardObject::m_frontObject},
        {"m_backObject", &CardObject::m_backObject},
        {&CardObject::m_hasHoldSign, {{"m_holdObject", &CardObject::m_holdObject}}},
    };
    return fields;
}

void CardObject::Awake() { Object().SetInputBlocking(InputBlocking::Block); }

void CardObject::OnPointerDown(const PointerEvent&) {
    CardObjectPressed(true);
    // In multi-hand play the new hold is copied into the extra hands; the controller
    // reads the state the toggle has just set.
    if (m_PokerMgr != nullptr) {
        for (std::size_t i = 0; i < m_PokerMgr->m_cardObjects.size(); ++i) {
            if (m_PokerMgr->m_cardObjects[i] == this) {
                m_PokerMgr->ClickedCaraObject(static_cast<int>(i));
            }
        }
    }
}

void CardObject::CardObjectPressed(bool isDown) {
    static_cast<void>(isDown);
    // A card that is face down, locked or still in its press animation ignores the press, so a
    // quick second tap cannot undo the first.
    if (!m_isShowFront || !m_enableHold || m_isHoldAnimation) {
        return;
    }
    SetHoldActive(!m_isHoldActive, HoldAnimation::On);
    const bool jacks = PokerHandsManager::CurrentMode() == PokerMode::JACKS_OR_BETTER_MODE;
    JSAudioManager::PlaySoundEffect(jacks ? "poker_held_2" : "poker_held");
}

void CardObject::SetCardInfoData(const CardInfoData& target) {
    // The data is stored even for an empty card, but the picture then stays as it was. It also
    // stays when the manager has no sprite for the card.
    m_cardInfoData.SetObject(target);
    if (target.IsTypeNone() || m_PokerMgr == nullptr) {
        return;
    }
    if (Sprite face = m_PokerMgr->CardSprite(m_cardInfoData)) {
        m_frontObject->SetSprite(std::move(face));
    }
}

// Hides the hold sign but leaves m_isHoldActive alone, so callers that need a definite hold state
// set it afterwards. Clearing m_isHoldAnimation lets the card take presses again.
void CardObject::ShowFace() {
    SetShown(m_frontObject, true);
    SetShown(m_backObject, false);
    if (m_hasHoldSign) {
        m_holdObject->SetActive(false);
    }
    m_isHoldAnimation = false;
    m_isShowFront = true;
}

void CardObject::ShowFront() {
    ShowFace();
    // Stopping the sound first makes it restart for each card instead of overlapping when several
    // turn up together.
    JSAudioManager::StopSoundEffect("card_flip1");
    JSAudioManager::PlaySoundEffect("card_flip1");
}

void CardObject::ShowFrontSmallCard() {
    ShowFront();
    SetHoldActive(true, HoldAnimation::Off);
}

void CardObject::ShowFrontSmallCardFast() {
    ShowFace();
    SetHoldActive(true, HoldAnimation::Off);
}

void CardObject::ShowFrontDoubleUpCard() {
    ShowFrontAnimationStart();
    m_isShowFront = true;
    m_isHoldAnimation = false;
    SetHoldActive(false, HoldAnimation::Off);
}

void CardObject::ShowBack() {
    SetHoldActive(false, HoldAnimation::Off);
    SetShown(m_frontObject, false);
    SetShown(m_backObject, true);
    if (m_hasHoldSign) {
        m_holdObject->SetActive(false);
    }
    m_isShowFront = false;
    // A finished flip leaves the back turned by 90 degrees, edge-on to the viewer, so without this
    // reset it would be active but not visible.
    m_backObject->Object().SetLocalRotation({});
}

void CardObject::SetHoldActive(bool active, HoldAnimation animated) {
    m_isHoldActive = active;
    if (m_hasHoldSign) {
        m_holdObject->SetActive(active);
    }
    if (animated == HoldAnimation::On) {
        HoldAnimationStart();
    }
}

void CardObject::HoldAnimationStart() {
    m_isHoldAnimation = true;
    // The card shrinks to 0.9 in 0.08 s and grows back in 0.12 s, so hold presses are blocked for
    // about 0.2 s.
    GetTweens().ScaleTo(Object(), {0.9F, 0.9F, 1.0F}, kPressDownSeconds, {.onComplete = [this] { HoldAnimationStep2(); }});
}

void CardObject::HoldAnimationStep2() {
    GetTweens().ScaleTo(Object(), {1.0F, 1.0F, 1.0F}, kPressUpSeconds, {.onComplete = [this] { HoldAnimationComplete(); }});
}

void CardObject::HoldAnimationComplete() { m_isHoldAnimation = false; }

void CardObject::ShowFrontAnimationStart() {
    if (m_hasHoldSign) {
        m_holdObject->SetActive(false);
    }
    m_backObject->Object().SetLocalRotation({});
    // The front starts edge-on, so when the back reaches 90 degrees after 0.15 s the two can be
    // swapped unseen. The front then turns flat in another 0.15 s, 0.3 s in all.
    m_frontObject->Object().SetLocalRotation({0.0F, 90.0F, 0.0F});
    GetTweens().RotateTo(m_backObject->Object(), {0.0F, 90.0F, 0.0F}, kFlipHalfSeconds,
                         {.onComplete = [this] { ShowFrontAnimationStep2(); }});
}

void CardObject::ShowFrontAnimationStep2() {
    SetShown(m_frontObject, true);
    SetShown(m_backObject, false);
    GetTweens().RotateTo(m_frontObject->Object(), {}, kFlipHalfSeconds,
                         {.onComplete = [this] { ShowFrontAnimationComplete(); }});
}

// ShowFrontDoubleUpCard has already set this flag at the start of its flip; otherwise a face-down
// card counts as face up only from here.
void CardObject::ShowFrontAnimationComplete() { m_isShowFront = true; }

} // namespace casino
