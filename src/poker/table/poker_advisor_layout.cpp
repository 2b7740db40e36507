#include "poker/table/poker_advisor_layout.h"

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/image.h"
#include "platform/engine/panel.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "poker/table/card_object.h"
#include "poker/table/poker_advisor.h"
#include "poker/table/poker_mgr.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/table_art.h"

namespace casino {

namespace {

constexpr Color kHintColour = Color::Rgb255(80, 230, 255);

// The round as the advisor sees it, read from the table's controller.
class TableRound final : public AdvisedTable {
public:
    explicit TableRound(PokerMgr& mgr) : m_mgr(mgr) {}

    PokerMode Mode() const override { return PokerHandsManager::CurrentMode(); }
    int BetCount() const override { return m_mgr.m_currentBetCount; }
    int HandsInPlay() const override { return m_mgr.m_bHandMulti ? m_mgr.m_bHandMultiCount : 1; }
    const CardHand& DealtCards() const override { return m_mgr.m_cardInfoDatas; }
    CardMarks HeldCards() const override {
        CardMarks held{};
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            held[slot] = m_mgr.m_cardObjects[slot]->IsHoldActive();
        }
        return held;
    }
    bool AwaitingDraw() const override {
        // DRAW also stays live while the cards turn up, to skip the reveal.
        return m_mgr.m_isPlayingGame && !m_mgr.m_revealing && m_mgr.m_drawButton->Object().IsActiveSelf() &&
               m_mgr.m_drawButton->IsInteractable();
    }

    void Draw() override { m_mgr.DrawButtonClicked(); }

private:
    PokerMgr& m_mgr;
};

TextStyle AdviceStyle(const int size, const TextAlign align) {
    return {.fontSize = size, .weight = FontWeight::Bold, .align = align, .fit = TextFit::Shrink,
            .shadow = Color::Rgb255(0, 0, 0, 200), .shadowOffset = {2, -3}};
}

Button& WarningButton(GameObject& parent, std::string name, const Vec2 position, std::string caption, const Color top,
                      const Color bottom) {
    const Vec2 size{360.0F, 100.0F};
    return AddButton(parent, std::move(name), {.position = position, .size = size},
                     {.caption = std::move(caption),
                      .captionStyle = AdviceStyle(40, TextAlign::Center),
                      .sprite = table_art::ButtonFace(static_cast<int>(size.x), static_cast<int>(size.y), top, bottom,
                                                      Color::Rgb255(255, 240, 200))});
}

// A full-canvas shade, so that nothing below takes a touch while the player decides.
void BuildMistakeWarning(GameObject& root, PokerAdvisor& advisor) {
    Panel& shade = AddPanel(root, "m_MistakePanel", {.size = {1920.0F, 1080.0F}, .depth = -25, .active = Activity::Inactive},
                            {.fill = Color::Rgb255(0, 0, 0, 150)});
    advisor.m_MistakePanel = &shade.Object();
    Panel& frame = AddPanel(shade.Object(), "Frame", {.size = {1320.0F, 560.0F}},
                            {.fill = Color::Rgb255(60, 10, 20, 250), .cornerRadius = 28,
                             .border = Color::Rgb255(255, 200, 80), .borderWidth = 5});
    AddText(frame.Object(), "Title", {.position = {0.0F, 214.0F}, .size = {1200.0F, 70.0F}}, "A BETTER HOLD",
            AdviceStyle(54, TextAlign::Center), Color::Rgb255(255, 214, 90));
    advisor.m_MistakeText = &AddText(frame.Object(), "m_MistakeText", {.position = {0.0F, 40.0F}, .size = {1220.0F, 230.0F}},
                                     "", {.fontSize = 42, .weight = FontWeight::Bold, .fit = TextFit::Shrink},
                                     Color::White());
    advisor.m_btnChangeHold = &WarningButton(frame.Object(), "m_btnChangeHold", {-220.0F, -190.0F}, "CHANGE HOLD",
                                             Color::Rgb255(64, 196, 80), Color::Rgb255(14, 110, 34));
    advisor.m_btnKeepHold = &WarningButton(frame.Object(), "m_btnKeepHold", {220.0F, -190.0F}, "KEEP MINE",
                                           Color::Rgb255(214, 44, 52), Color::Rgb255(120, 10, 18));
    advisor.m_btnChangeHold->AddClickHandler([&advisor](GameObject&) { advisor.ChangeHoldClicked(); });
    advisor.m_btnKeepHold->AddClickHandler([&advisor](GameObject&) { advisor.KeepHoldClicked(); });
}

} // namespace

void BuildPokerAdvisor(GameObject& root, PokerMgr& mgr) {
    GameObject& object = Spawn(root, "PokerAdvisor", {});
    PokerAdvisor& advisor = object.AddComponent<PokerAdvisor>();
    advisor.SetTable(std::make_unique<TableRound>(mgr));

    const Vec2 buttonSize{200.0F, 112.0F};
    const GameObject& firstCard = mgr.m_cardObjects[0]->Object();
    const Vec2 cardsAt = firstCard.Parent() != nullptr ? firstCard.Parent()->WorldPosition() : Vec2{};
    advisor.m_HintButton = &AddButton(
        root, "m_HintButton", {.position = {-820.0F, cardsAt.y}, .size = buttonSize},
        {.caption = "HINT",
         .captionStyle = AdviceStyle(46, TextAlign::Center),
         .sprite = table_art::ButtonFace(static_cast<int>(buttonSize.x), static_cast<int>(buttonSize.y),
                                         Color::Rgb255(40, 190, 210), Color::Rgb255(6, 80, 110),
                                         Color::Rgb255(190, 250, 255))});
    advisor.m_HintButton->AddClickHandler([&advisor](GameObject&) { advisor.HintButtonClicked(); });

    constexpr Vec2 kPanelSize{1240.0F, 420.0F};
    Panel& panel = AddPanel(root, "m_AdvicePanel", {.position = {0.0F, 262.0F}, .size = kPanelSize, .depth = -6},
                            {.fill = Color::Rgb255(4, 18, 40, 252), .cornerRadius = 22, .border = kHintColour,
                             .borderWidth = 4});
    panel.Object().SetInputBlocking(InputBlocking::Pass);
    advisor.m_AdvicePanel = &panel.Object();
    advisor.m_AdviceTitle = &AddText(panel.Object(), "m_AdviceTitle", {.position = {0.0F, 168.0F}, .size = {1180.0F, 56.0F}},
                                     "", AdviceStyle(38, TextAlign::Center), kHintColour);
    for (int row = 0; row < PokerAdvisor::SHOWN_HOLDS; ++row) {
        const float y = 96.0F - 62.0F * static_cast<float>(row);
        const Color colour = row == 0 ? Color::Rgb255(255, 236, 120) : Color::White();
        advisor.m_AdviceHold[static_cast<std::size_t>(row)] =
            &AddText(panel.Object(), fmt::format("m_AdviceHold[{}]", row),
                     {.position = {-150.0F, y}, .size = {860.0F, 58.0F}}, "", AdviceStyle(44, TextAlign::Left), colour);
        advisor.m_AdviceValue[static_cast<std::size_t>(row)] =
            &AddText(panel.Object(), fmt::format("m_AdviceValue[{}]", row),
                     {.position = {450.0F, y}, .size = {260.0F, 58.0F}}, "", AdviceStyle(44, TextAlign::Right), colour);
    }

    BuildMistakeWarning(root, advisor);
    mgr.m_advisor = &advisor;

    for (std::size_t slot = 0; slot < mgr.m_cardObjects.size(); ++slot) {
        GameObject& card = mgr.m_cardObjects[slot]->Object();
        const Vec2 size = card.Size();
        const Vec2 markSize{size.x + 24.0F, size.y + 24.0F};
        Image& mark = AddImage(card, fmt::format("m_HintMark[{}]", slot),
                               {.size = markSize, .depth = -3, .active = Activity::Inactive},
                               shapes::RoundedRect(static_cast<int>(markSize.x), static_cast<int>(markSize.y), 20.0F,
                                                   Color::Clear(), kHintColour, 10.0F));
        mark.Object().SetInputBlocking(InputBlocking::Pass);
        advisor.m_HintMark[slot] = &mark.Object();
    }
}

} // namespace casino
