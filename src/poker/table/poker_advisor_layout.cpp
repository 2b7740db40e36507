/*
 * Builds the advisor's whole interface in code and joins it to the poker table. BuildPokerAdvisor
 * creates the advisor, gives it a TableRound that reads the live state of PokerMgr, and then adds
 * the HINT button, the advice panel, the draw warning, the true-odds panel and the card frames.
 * Widget pointers are stored in the advisor and the odds panel, and button presses reach those two
 * through click handlers. The table adapter has to be set before the odds panel is built, because
 * that panel borrows the advisor's pointer to it. The last link is PokerMgr's own pointer to the
 * advisor, through which DRAW and the back key consult it.
 */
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
#include "poker/table/true_odds.h"

namespace casino {

namespace {

constexpr Color kHintColour = Color::Rgb255(80, 230, 255);

// The round as the advisor sees it, read from the table's controller.
class TableRound final : public AdvisedTable {
public:
    // Keeps a reference and copies nothing, so each call sees the table as it is at that moment.
    // The controller has to outlive the advisor that owns this adapter.
    explicit TableRound(PokerMgr& mgr) : m_mgr(mgr) {}

    PokerMode Mode() const override { return PokerHandsManager::CurrentMode(); }
    int BetCount() const override { return m_mgr.m_currentBetCount; }
    // In multi-hand play the HAND button cycles the count from 1 up to the maximum, so a result of
    // 1 does not by itself mean the single-hand table.
    int HandsInPlay() const override { return m_mgr.m_bHandMulti ? m_mgr.m_bHandMultiCount : 1; }
    bool LuckyCardsInPlay() const override { return m_mgr.m_bHandMulti; }
    // This is a reference to the live main hand. The draw overwrites its discarded slots in place,
    // so a caller that needs the cards as dealt after the draw must have copied them before.
    const CardHand& DealtCards() const override { return m_mgr.m_cardInfoDatas; }
    // Holds are read from the card views, which are where the table itself keeps them. Turning a
    // card face down clears its hold, so the answer is meaningful up to the start of the draw.
    CardMarks HeldCards() const override {
        CardMarks held{};
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            held[slot] = m_mgr.m_cardObjects[slot]->IsHoldActive();
        }
        return held;
    }
    // Each condition rules out a different moment. A game is in progress from the start of the
    // deal, but DRAW is still hidden then. Once DRAW is pressed it is disabled, and the draw's own
    // reveal enables it again, which is when the revealing flag keeps the answer false.
    bool AwaitingDraw() const override {
        // DRAW also stays live while the cards turn up, to skip the reveal.
        return m_mgr.m_isPlayingGame && !m_mgr.m_revealing && m_mgr.m_drawButton->Object().IsActiveSelf() &&
               m_mgr.m_drawButton->IsInteractable();
    }

    // Takes the same path as a press of DRAW, so WarnBeforeDraw is asked again and has to return
    // false this time for the cards to be drawn. During a reveal the call would merely skip the
    // animation.
    void Draw() override { m_mgr.DrawButtonClicked(); }
    // The counter goes up at the start of judging, and the win is filled in later in the same call
    // without a wait between. Code that polls once per frame therefore sees the new count together
    // with that round's win.
    std::int64_t RoundsJudged() const override { return m_mgr.m_roundsJudged; }
    // Hand 0 is the main hand and the extra hands follow from 1. Rows are reset to -1 at each
    // draw, so hands out of play also read as -1.
    int HandRow(const int hand) const override {
        return hand >= 0 && hand < PokerMgr::HAND_COUNT_MAX ? m_mgr.m_handRows[static_cast<std::size_t>(hand)] : -1;
    }
    std::int64_t LastWinCredits() const override {
        // The win is stored as credits times the value of one credit, so the division gives the
        // credits back: 45 credits at 25 are stored as 1125, and 1125 / 25 = 45. That holds while
        // the denomination is still the round's. With an empty balance the credit value is set to
        // 0, and the test avoids dividing by it.
        return m_mgr.m_realBetCash > 0 ? m_mgr.m_CurrentWinCash / m_mgr.m_realBetCash : 0;
    }

private:
    PokerMgr& m_mgr;
};

// Shrink fit makes a long text smaller instead of letting it spill out of its box, which matters
// because most of these labels are filled at run time.
TextStyle AdviceStyle(const int size, const TextAlign align) {
    return {.fontSize = size, .weight = FontWeight::Bold, .align = align, .fit = TextFit::Shrink,
            .shadow = Color::Rgb255(0, 0, 0, 200), .shadowOffset = {2, -3}};
}

// Returns the button so that the caller can attach its handler or store its address. The face is
// drawn at exactly the button's size, so a change of size needs no second edit.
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
    // The two buttons are 360 wide and centred at -220 and 220, so they span -400 to -40 and 40 to
    // 400, leaving a gap of 80 between opposite choices.
    advisor.m_btnChangeHold = &WarningButton(frame.Object(), "m_btnChangeHold", {-220.0F, -190.0F}, "CHANGE HOLD",
                                             Color::Rgb255(64, 196, 80), Color::Rgb255(14, 110, 34));
    advisor.m_btnKeepHold = &WarningButton(frame.Object(), "m_btnKeepHold", {220.0F, -190.0F}, "KEEP MINE",
                                           Color::Rgb255(214, 44, 52), Color::Rgb255(120, 10, 18));
    // The handlers capture the advisor by reference, so it must live as long as these buttons can
    // be pressed.
    advisor.m_btnChangeHold->AddClickHandler([&advisor](GameObject&) { advisor.ChangeHoldClicked(); });
    advisor.m_btnKeepHold->AddClickHandler([&advisor](GameObject&) { advisor.KeepHoldClicked(); });
}

// The point passed in is the left-column spot beside the cards, which on the multi-hand table is
// not where HINT stands.
void BuildTrueOdds(GameObject& root, PokerAdvisor& advisor, const Vec2 hintAt) {
    TrueOddsPanel& odds = Spawn(root, "TrueOddsPanel", {}).AddComponent<TrueOddsPanel>();
    // The panel gets a plain pointer while the advisor keeps ownership. Giving the advisor another
    // table later would leave this pointer dangling unless it is set again here too.
    odds.SetTable(advisor.Table());
    advisor.m_oddsPanel = &odds;
    const Vec2 buttonSize{200.0F, 100.0F};
    odds.m_OddsButton = &AddButton(
        root, "m_OddsButton", {.position = {hintAt.x, hintAt.y - 128.0F}, .size = buttonSize},
        {.caption = "ODDS",
         .captionStyle = AdviceStyle(42, TextAlign::Center),
         .sprite = table_art::ButtonFace(static_cast<int>(buttonSize.x), static_cast<int>(buttonSize.y),
                                         Color::Rgb255(120, 90, 210), Color::Rgb255(40, 20, 110),
                                         Color::Rgb255(220, 200, 255))});
    odds.m_OddsButton->AddClickHandler([&odds](GameObject&) { odds.OddsButtonClicked(); });

    Panel& shade = AddPanel(root, "m_OddsPanel", {.size = {1920.0F, 1080.0F}, .depth = -24, .active = Activity::Inactive},
                            {.fill = Color::Rgb255(0, 0, 0, 170)});
    odds.m_OddsPanel = &shade.Object();
    GameObject& frame = AddPanel(shade.Object(), "Frame", {.size = {1640.0F, 1000.0F}},
                                 {.fill = Color::Rgb255(6, 16, 44, 250), .cornerRadius = 28, .border = kHintColour,
                                  .borderWidth = 5})
                            .Object();
    // Makes one centred line across the frame and returns its address for the panel's field. The
    // text starts empty.
    const auto line = [&frame](std::string name, const float y, const int size, const Color colour) {
        return &AddText(frame, std::move(name), {.position = {0.0F, y}, .size = {1540.0F, 54.0F}}, "",
                        AdviceStyle(size, TextAlign::Center), colour);
    };
    odds.m_OddsTitle = line("m_OddsTitle", 440.0F, 48, kHintColour);
    odds.m_FairReturnText = line("m_FairReturnText", 376.0F, 38, Color::Rgb255(255, 236, 120));
    odds.m_MachineReturnText = line("m_MachineReturnText", 322.0F, 34, Color::White());
    odds.m_SessionText = line("m_SessionText", 268.0F, 32, Color::Rgb255(150, 255, 170));
    // These are column centres. With widths of 700, 340 and 340 the columns span -770 to -70, -30
    // to 310 and 430 to 770, inside a frame that reaches 820 to each side.
    constexpr float kTitleX = -420.0F;
    constexpr float kChanceX = 140.0F;
    constexpr float kCountX = 600.0F;
    const Color header = kHintColour.WithAlpha(0.85F);
    AddText(frame, "RowHeader", {.position = {kTitleX, 206.0F}, .size = {700.0F, 44.0F}}, "ROW",
            AdviceStyle(28, TextAlign::Left), header);
    AddText(frame, "ChanceHeader", {.position = {kChanceX, 206.0F}, .size = {340.0F, 44.0F}}, "CHANCE",
            AdviceStyle(28, TextAlign::Right), header);
    AddText(frame, "CountHeader", {.position = {kCountX, 206.0F}, .size = {340.0F, 44.0F}}, "SESSION / EXPECTED",
            AdviceStyle(28, TextAlign::Right), header);
    for (int row = 0; row < TrueOddsPanel::ROW_MAX; ++row) {
        // Rows are 40 high and 41 apart: 160, 119, 78 and so on. Row 12 is centred at -332 and
        // clears the CLOSE button, whose top edge is at -380. A row 13 would reach down to -393
        // and overlap it, so 13 rows are the limit of this layout.
        const float y = 160.0F - 41.0F * static_cast<float>(row);
        const auto index = static_cast<std::size_t>(row);
        odds.m_OddsRowTitle[index] = &AddText(frame, fmt::format("m_OddsRowTitle[{}]", row),
                                              {.position = {kTitleX, y}, .size = {700.0F, 40.0F}}, "",
                                              AdviceStyle(30, TextAlign::Left), Color::White());
        odds.m_OddsRowChance[index] = &AddText(frame, fmt::format("m_OddsRowChance[{}]", row),
                                               {.position = {kChanceX, y}, .size = {340.0F, 40.0F}}, "",
                                               AdviceStyle(30, TextAlign::Right), Color::White());
        odds.m_OddsRowCount[index] = &AddText(frame, fmt::format("m_OddsRowCount[{}]", row),
                                              {.position = {kCountX, y}, .size = {340.0F, 40.0F}}, "",
                                              AdviceStyle(30, TextAlign::Right), Color::White());
    }
    WarningButton(frame, "m_OddsCloseButton", {0.0F, -430.0F}, "CLOSE", Color::Rgb255(214, 44, 52),
                  Color::Rgb255(120, 10, 18))
        .AddClickHandler([&odds](GameObject&) { odds.CloseClicked(); });
}

} // namespace

// The large cards must already be bound and placed, since their positions and sizes are read here
// once and not followed later.
void BuildPokerAdvisor(GameObject& root, PokerMgr& mgr) {
    GameObject& object = Spawn(root, "PokerAdvisor", {});
    PokerAdvisor& advisor = object.AddComponent<PokerAdvisor>();
    advisor.SetTable(std::make_unique<TableRound>(mgr));

    const Vec2 buttonSize{200.0F, 112.0F};
    const GameObject& firstCard = mgr.m_cardObjects[0]->Object();
    // The height comes from the cards' parent, so the left-column buttons line up with the card
    // row as a whole. Without a parent the origin is used.
    const Vec2 cardsAt = firstCard.Parent() != nullptr ? firstCard.Parent()->WorldPosition() : Vec2{};
    // Beside the main hand on the single table; on the ten-hand table the pay table runs
    // down the left edge, so HINT sits above HAND, between the pay table and the cards.
    const Vec2 hintAt = mgr.m_hasMultiHandViews
                            ? mgr.m_HandButton->Object().WorldPosition() + Vec2{0.0F, buttonSize.y + 14.0F}
                            : Vec2{-820.0F, cardsAt.y};
    advisor.m_HintButton = &AddButton(
        root, "m_HintButton", {.position = hintAt, .size = buttonSize},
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
    // Lets presses through to whatever the panel covers, so open advice does not block the table.
    panel.Object().SetInputBlocking(InputBlocking::Pass);
    advisor.m_AdvicePanel = &panel.Object();
    advisor.m_AdviceTitle = &AddText(panel.Object(), "m_AdviceTitle", {.position = {0.0F, 176.0F}, .size = {1180.0F, 56.0F}},
                                     "", AdviceStyle(38, TextAlign::Center), kHintColour);
    advisor.m_AdviceNote = &AddText(panel.Object(), "m_AdviceNote", {.position = {0.0F, 136.0F}, .size = {1180.0F, 34.0F}},
                                    "", AdviceStyle(26, TextAlign::Center), kHintColour.WithAlpha(0.8F));
    for (int row = 0; row < PokerAdvisor::SHOWN_HOLDS; ++row) {
        // The five rows sit at 86, 24, -38, -100 and -162. The last ends at -191, inside the
        // panel's lower edge at -210, so showing a sixth hold would need a taller panel or a
        // smaller step.
        const float y = 86.0F - 62.0F * static_cast<float>(row);
        const Color colour = row == 0 ? Color::Rgb255(255, 236, 120) : Color::White();
        advisor.m_AdviceHold[static_cast<std::size_t>(row)] =
            &AddText(panel.Object(), fmt::format("m_AdviceHold[{}]", row),
                     {.position = {-150.0F, y}, .size = {860.0F, 58.0F}}, "", AdviceStyle(44, TextAlign::Left), colour);
        advisor.m_AdviceValue[static_cast<std::size_t>(row)] =
            &AddText(panel.Object(), fmt::format("m_AdviceValue[{}]", row),
                     {.position = {450.0F, y}, .size = {260.0F, 58.0F}}, "", AdviceStyle(44, TextAlign::Right), colour);
    }

    BuildMistakeWarning(root, advisor);
    BuildTrueOdds(root, advisor, {-820.0F, cardsAt.y});
    // From here on DRAW asks the advisor before drawing and the back key is offered to it first.
    // While this pointer is null the table skips both steps.
    mgr.m_advisor = &advisor;

    for (std::size_t slot = 0; slot < mgr.m_cardObjects.size(); ++slot) {
        GameObject& card = mgr.m_cardObjects[slot]->Object();
        const Vec2 size = card.Size();
        // The frame reaches 12 units past the card on each side. As a child of the card it moves
        // and scales with it.
        const Vec2 markSize{size.x + 24.0F, size.y + 24.0F};
        Image& mark = AddImage(card, fmt::format("m_HintMark[{}]", slot),
                               {.size = markSize, .depth = -3, .active = Activity::Inactive},
                               shapes::RoundedRect(static_cast<int>(markSize.x), static_cast<int>(markSize.y), 20.0F,
                                                   Color::Clear(), kHintColour, 10.0F));
        // The frame covers the whole card, so it has to pass presses on for the card beneath to be
        // held or released.
        mark.Object().SetInputBlocking(InputBlocking::Pass);
        // Marks share the slot order of the card views, the same order HeldCards uses, so one slot
        // number means the same card in both.
        advisor.m_HintMark[slot] = &mark.Object();
    }
}

} // namespace casino
