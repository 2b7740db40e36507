// Layout of the ten-hand table. Sections:
//   geometry     where the parts sit on the 1920x1080 canvas
//   extra hands  the 3 x 3 grid of small hands, their covers and win markers
//   pay table    the multi-hand pay table with one bet column and the badges
//   lucky cards  the two lucky cards, their marks and the double-pay sign
//   high card    the overlay of the high-card double-up
//   builder

#include "poker/table/multi_hand_layout.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/text.h"
#include "poker/rules/poker_hands_manager.h"
#include "cards/card_art.h"
#include "poker/table/card_object.h"
#include "poker/table/card_view_builder.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/multi_art.h"
#include "poker/table/table_art.h"

namespace casino {

namespace {

using table_art::kCream;
using table_art::kGold;
using table_art::kPayYellow;

// ---- geometry ----------------------------------------------------------------------

constexpr Vec2 kSmallCardSize{84.0F, 118.0F};
// Cards are 84 wide, so neighbours stand 7 apart.
constexpr float kSmallCardSpacing = 91.0F;
// Four steps plus one card: 4 * 91 + 84 = 448.
constexpr float kHandWidth = kSmallCardSpacing * 4.0F + kSmallCardSize.x;
// Columns are 485 apart, which leaves 37 between hands of 448 and 25 between the covers, which are
// 12 wider. Rows are 140 apart for covers 130 high.
constexpr std::array<float, 3> kHandColumns{-265.0F, 220.0F, 705.0F};
// Extra hand 1 sits in the bottom row, nearest the main hand; the grid fills upwards.
constexpr std::array<float, 3> kHandRows{95.0F, 235.0F, 375.0F};

// The x is that of the grid's middle column, so the main hand stands centred under the extra
// hands.
constexpr Vec2 kMainCardsPosition{220.0F, -165.0F};
// Scales the card row itself and also the high-card overlay's sums in MainCardWorldPosition. Both
// must use this one value, or the press areas drift off the cards.
constexpr float kMainCardsScale = 0.62F;
// The big marker is 62 high, so it spans y -47 to 15. That fits between the top of the scaled main
// cards, near -68, and the lowest covers, which end at 30.
constexpr Vec2 kMainMarkerPosition{220.0F, -16.0F};

// With the width below, the rows end at x -520 and the board, 8 wider on each side, at -512. The
// left column's covers begin at -495, so widening the table soon runs into them.
constexpr float kPayLeft = -950.0F;
constexpr float kPayWidth = 430.0F;
// The centre of the first row, not its upper edge; the board's own top is worked out from it in
// BuildMultiPayTable.
constexpr float kPayTop = 424.0F;
// Rows are 47 high, so a step of 52 keeps 5 between them.
constexpr float kPayStep = 52.0F;
constexpr float kPayRowHeight = 47.0F;
constexpr int kPayTitleSize = 26;
constexpr float kPayTitleWidth = 278.0F;

// The panel is 240 wide, so its right edge is at x 945, 15 short of the canvas edge at 960.
constexpr Vec2 kLuckyPanelPosition{825.0F, -195.0F};
constexpr Vec2 kLuckyPanelSize{240.0F, 290.0F};
constexpr Vec2 kLuckyCardSize{84.0F, 118.0F};

constexpr Vec2 kHandButtonPosition{-360.0F, -165.0F};

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 200);
constexpr Color kMarkerRed = Color::Rgb255(170, 12, 24, 235);

// Shrinking to fit keeps a long hand name or a large figure inside its box, so the size given is
// the largest the text is drawn at.
TextStyle Bold(int size, TextAlign align = TextAlign::Center) {
    return {.fontSize = size, .weight = FontWeight::Bold, .align = align, .fit = TextFit::Shrink, .shadow = kShadow,
            .shadowOffset = {2, -2}};
}

// Takes the one-based number of an extra hand and fills a row from left to right before going up.
// Hand 5 has index 4, so column 1 and row 1, which is {220, 235}. The tables have room for 1 to 9
// and nothing checks k, so a larger grid needs longer tables first.
Vec2 HandCenter(int k) {
    const int index = k - 1;
    return {kHandColumns[static_cast<std::size_t>(index % 3)], kHandRows[static_cast<std::size_t>(index / 3)]};
}

// A win marker: a red banner with a gold rim and the hand's name, hidden until a hand pays.
void AddWinMarker(GameObject& parent, std::string imageName, std::string textName, Vec2 position, Vec2 size,
                  int fontSize) {
    GameObject& image = AddImage(parent, std::move(imageName),
                                 {.position = position, .size = size, .depth = -4, .active = Activity::Inactive},
                                 table_art::ButtonFace(static_cast<int>(size.x), static_cast<int>(size.y),
                                                       Color::Rgb255(214, 30, 40), kMarkerRed, kGold))
                            .Object();
    // The banner is decoration lying over cards, so it is set to let presses through.
    image.SetInputBlocking(InputBlocking::Pass);
    // The text is a child of the banner, so switching the banner on or off takes the name with it.
    // The box is 12 narrower than the banner, which keeps letters off the rim.
    AddText(image, std::move(textName), {.position = {0.0F, 1.0F}, .size = {size.x - 12.0F, size.y}}, "", Bold(fontSize),
            kPayYellow);
}

// ---- extra hands -------------------------------------------------------------------

void BuildExtraHands(GameObject& root, PokerMgr& mgr) {
    GameObject& grid = Spawn(root, "m_CardsMultiSmallPanel", {.size = {1460.0F, 420.0F}});
    // Two numberings meet in this loop. The hand and its cards are named from 1, while the marker
    // and cover arrays count from 0: the first extra hand has m_Hand1[0] but m_ImgHandMultiWin[0].
    // Keep both when renaming, as a slip would tie a marker to its neighbour's cards.
    for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
        const Vec2 center = HandCenter(k);
        GameObject& hand = Spawn(grid, fmt::format("Hand{}", k), {.position = center, .size = {kHandWidth, kSmallCardSize.y}});
        for (int i = 0; i < casino::CARD_COUNT; ++i) {
            // Slot 2 sits at the hand's centre, so five cards stand at -182, -91, 0, 91 and 182.
            const float x = kSmallCardSpacing * static_cast<float>(i - 2);
            BuildCardView(hand, fmt::format("m_Hand{}[{}]", k, i), {x, 0.0F}, kSmallCardSize, mgr);
        }
        const auto index = static_cast<std::size_t>(k - 1);
        // Centred at y -39 and 40 high, the banner ends level with the cards' lower edge at -59
        // and leaves their upper part in view.
        AddWinMarker(hand, fmt::format("m_ImgHandMultiWin[{}]", index), fmt::format("m_TextHandMultiWin[{}]", index),
                     {0.0F, -kSmallCardSize.y * 0.5F + 20.0F}, {kHandWidth - 30.0F, 40.0F}, 26);
        // Reaches 6 past the cards on each side, and its depth of -6 against the marker's -4 puts
        // it in front of both.
        Panel& cover = AddPanel(hand, fmt::format("m_objDeadHandCover[{}]", index),
                                {.size = {kHandWidth + 12.0F, kSmallCardSize.y + 12.0F}, .depth = -6,
                                 .active = Activity::Inactive},
                                {.fill = Color::Rgb255(4, 6, 22, 215), .cornerRadius = 10.0F,
                                 .border = kGold.WithAlpha(0.35F), .borderWidth = 2.0F});
        // The main hand counts as hand 1, so extra hand 1 is labelled HAND 2.
        AddText(cover.Object(), "Text", {.size = {kHandWidth, 40.0F}}, fmt::format("HAND {}", k + 1), Bold(26),
                kCream.WithAlpha(0.45F));
    }
}

// ---- pay table ---------------------------------------------------------------------

void BuildMultiPayTable(GameObject& root) {
    // The board fits the variant's rows; the scene is built for the variant in play.
    const auto rowsInUse = std::clamp<std::size_t>(
        PokerHandsManager::EvaluatorFor(PokerHandsManager::CurrentMode()).GetHandCategories().size(), 1,
        PokerMgr::CATEGORY_ROW_MAX);
    // Half a step of room above the first row's centre and below the last one's, plus 8 of margin
    // at each end. Nine rows give 9 * 52 + 16 = 484.
    const float height = kPayStep * static_cast<float>(rowsInUse) + 16.0F;
    // Places the board so that its top edge stays at 424 + 26 + 8 = 458 whatever the row count; a
    // shorter table loses height at the bottom. For nine rows the centre's y is 458 - 242 = 216.
    const Vec2 center{kPayLeft + kPayWidth * 0.5F, kPayTop + kPayStep * 0.5F - height * 0.5F + 8.0F};
    Panel& panel = AddPanel(root, "m_handMultiCategoriesPanel", {.position = center, .size = {kPayWidth + 16.0F, height}, .depth = 10},
                            {.fill = Color::Rgb255(6, 12, 84, 235), .cornerRadius = 14.0F, .border = kGold,
                             .borderWidth = 4.0F});
    panel.Object().SetInputBlocking(InputBlocking::Pass);
    // Builds the full CATEGORY_ROW_MAX set whatever the variant, so the numbered names exist for
    // each index. The variant's own count sets the board's height alone.
    for (int row = 0; row < PokerMgr::CATEGORY_ROW_MAX; ++row) {
        // Rows are children of the board, so its centre is taken off. With nine rows the first
        // lies at 424 - 216 = 208 and the ninth at -208.
        const float y = kPayTop - kPayStep * static_cast<float>(row) - center.y;
        Panel& rect = AddPanel(panel.Object(), fmt::format("m_objPayRect[{}]", row),
                               {.position = {0.0F, y}, .size = {kPayWidth - 8.0F, kPayRowHeight}, .depth = -1},
                               {.fill = Color::Rgb255(20, 34, 160, 200), .cornerRadius = 8.0F,
                                .border = kGold.WithAlpha(0.45F), .borderWidth = 1.5F});
        rect.Object().SetInputBlocking(InputBlocking::Pass);
        // The row's left edge, -211, measured from its centre; -left serves as the right edge
        // below.
        const float left = -(kPayWidth - 8.0F) * 0.5F;
        // Positions are centres, so half the width is added: the box runs from -199 to 79, and
        // left alignment starts the names in one line.
        AddText(rect.Object(), fmt::format("m_txtPayTitle[{}]", row),
                                            {.position = {left + 12.0F + kPayTitleWidth * 0.5F, 0.0F},
                                             .size = {kPayTitleWidth, kPayRowHeight}},
                                            "", Bold(kPayTitleSize, TextAlign::Left), kPayYellow);
        // Centred at 161, the box ends at 203, 8 inside the row's edge. Right alignment lines the
        // figures up by their last digit.
        AddText(rect.Object(), fmt::format("m_txtPayNum[{}]", row),
                                          {.position = {-left - 50.0F, 0.0F}, .size = {84.0F, kPayRowHeight}}, "",
                                          Bold(28, TextAlign::Right), kPayYellow);
        // Centred at 101 and 42 wide, the badge starts at 80, just past the title's box. Moving or
        // widening the title means moving this too.
        Image& circle = AddImage(rect.Object(), fmt::format("m_objPayCircle[{}]", row),
                                 {.position = {left + kPayTitleWidth + 34.0F, 0.0F}, .size = {42.0F, 42.0F}, .depth = -1,
                                  .active = Activity::Inactive},
                                 multi_art::CountBadge(42));
        circle.Object().SetInputBlocking(InputBlocking::Pass);
        // Being a child of the badge, the count shows and hides with it and needs no switch of its
        // own.
        AddText(circle.Object(), fmt::format("m_txtPayNumCircle[{}]", row),
                                                {.position = {0.0F, 1.0F}, .size = {42.0F, 42.0F}}, "", Bold(21),
                                                Color::White());
    }
}

// ---- lucky cards -------------------------------------------------------------------

void BuildLuckyCards(GameObject& root, PokerMgr& mgr) {
    Panel& panel = AddPanel(root, "m_LuckCardPanel", {.position = kLuckyPanelPosition, .size = kLuckyPanelSize, .depth = 5},
                            {.fill = Color::Rgb255(40, 8, 70, 225), .cornerRadius = 14.0F, .border = kGold,
                             .borderWidth = 3.0F});
    panel.Object().SetInputBlocking(InputBlocking::Pass);
    AddText(panel.Object(), "Title", {.position = {0.0F, 118.0F}, .size = {kLuckyPanelSize.x - 10.0F, 40.0F}},
            "LUCKY CARDS", Bold(28), kGold);
    // Set before the loop, which gives this sprite to both cards as their first face.
    mgr.m_sprLuckyCardBack = card_art::Back(card_art::BackStyle::Red);
    for (int i = 0; i < 2; ++i) {
        // Gives x -52 and 52, so the 84-wide cards stand 20 apart.
        const Vec2 position{(static_cast<float>(i) - 0.5F) * 104.0F, 20.0F};
        Image& card = AddImage(panel.Object(), fmt::format("m_ImgLuckyCard{}", i + 1),
                               {.position = position, .size = kLuckyCardSize}, mgr.m_sprLuckyCardBack);
        card.Object().SetInputBlocking(InputBlocking::Pass);
        // Starts visible, unlike the FOUND tag below: a card that has not been drawn yet shows its
        // back with a question mark.
        Image& mark = AddImage(card.Object(), fmt::format("m_objLuckyMark{}", i + 1), {.size = {58.0F, 58.0F}, .depth = -1},
                               multi_art::CountBadge(58));
        mark.Object().SetInputBlocking(InputBlocking::Pass);
        AddText(mark.Object(), "Text", {.position = {0.0F, 2.0F}, .size = {58.0F, 58.0F}}, "?", Bold(40), Color::White());
        // Carries the word FOUND and has no tie to jokers, in spite of its name. It hangs over the
        // card's lower edge, 6 wider on each side, which still leaves 8 between the two tags.
        Image& foundMark = AddImage(card.Object(), fmt::format("m_objLuckyJokerMark{}", i + 1),
                                    {.position = {0.0F, -kLuckyCardSize.y * 0.5F + 4.0F}, .size = {96.0F, 34.0F},
                                     .depth = -1, .active = Activity::Inactive},
                                    table_art::ButtonFace(96, 34, Color::Rgb255(64, 196, 80), Color::Rgb255(14, 110, 34),
                                                          Color::Rgb255(190, 255, 180)));
        foundMark.Object().SetInputBlocking(InputBlocking::Pass);
        AddText(foundMark.Object(), "Text", {.position = {0.0F, 1.0F}, .size = {96.0F, 34.0F}}, "FOUND", Bold(19),
                Color::White());
    }
    // Shares its place with the hint below and is a little higher, 58 against 50. Its depth of -2
    // against 1 puts it in front, so showing it covers the hint and nothing has to hide that one.
    Image& doublePay = AddImage(panel.Object(), "m_objDoublePay",
                                {.position = {0.0F, -103.0F}, .size = {kLuckyPanelSize.x - 20.0F, 58.0F}, .depth = -2,
                                 .active = Activity::Inactive},
                                table_art::ButtonFace(static_cast<int>(kLuckyPanelSize.x - 20.0F), 58,
                                                      Color::Rgb255(255, 214, 60), Color::Rgb255(206, 110, 0),
                                                      Color::Rgb255(255, 246, 200)));
    doublePay.Object().SetInputBlocking(InputBlocking::Pass);
    AddText(doublePay.Object(), "Text", {.position = {0.0F, 1.0F}, .size = {kLuckyPanelSize.x - 30.0F, 58.0F}},
            "DOUBLE PAY", Bold(28), Color::Rgb255(120, 10, 18));
    AddText(panel.Object(), "Hint", {.position = {0.0F, -103.0F}, .size = {kLuckyPanelSize.x - 20.0F, 50.0F}, .depth = 1},
            "BOTH FOUND: PAY x2", Bold(17), kCream.WithAlpha(0.8F));
}

// ---- high card ---------------------------------------------------------------------

Vec2 MainCardWorldPosition(const PokerMgr& mgr, int view) {
    // Turns a main card's place in its row into the overlay's coordinates: a card 100 right of the
    // row's centre comes out at 220 + 100 * 0.62 = 282. It reads the constants rather than the
    // panel, so moving or scaling the row elsewhere would not be followed. The card objects must
    // exist already.
    const CardObject* const card = mgr.m_cardObjects[static_cast<std::size_t>(view)];
    const Vec3 local = card->Object().LocalPosition();
    return {kMainCardsPosition.x + local.x * kMainCardsScale, kMainCardsPosition.y + local.y * kMainCardsScale};
}

// Lays tags and press areas over the main hand's five cards: view 0 is the dealer's, views 1 to 4
// are the player's. The positions are taken once, at build time, so the cards must already stand
// in their places in the row.
void BuildHighCardOverlay(GameObject& root, PokerMgr& mgr) {
    // The overlay takes every press outside the four cards, so the table waits while the
    // game runs; it is clear, so the table stays in view.
    Image& overlay = AddImage(root, "m_DoubleUpHighPanel", {.size = {1920.0F, 1080.0F}, .depth = -15,
                                                            .active = Activity::Inactive},
                              {}, Color::Clear());
    // The full card size brought to the row's scale, about 139 by 195.
    const Vec2 cardSize{224.0F * kMainCardsScale, 314.0F * kMainCardsScale};
    const Vec2 dealer = MainCardWorldPosition(mgr, 0);
    // The tag's centre is 22 below the card and the tag is 40 high, which leaves a gap of 2.
    Image& dealerTag = AddImage(overlay.Object(), "DealerTag", {.position = {dealer.x, dealer.y - cardSize.y * 0.5F - 22.0F},
                                                                 .size = {cardSize.x + 10.0F, 40.0F}},
                                table_art::ButtonFace(static_cast<int>(cardSize.x + 10.0F), 40, Color::Rgb255(214, 44, 52),
                                                      Color::Rgb255(120, 10, 18), Color::Rgb255(255, 170, 160)));
    AddText(dealerTag.Object(), "Text", {.position = {0.0F, 1.0F}, .size = {cardSize.x, 40.0F}}, "DEALER", Bold(26),
            Color::White());
    const Vec2 first = MainCardWorldPosition(mgr, 1);
    const Vec2 last = MainCardWorldPosition(mgr, 4);
    // Centred between the first and last player cards and as wide as the span between their outer
    // edges, so it keeps clear of the dealer's tag.
    AddText(overlay.Object(), "PickHint", {.position = {(first.x + last.x) * 0.5F, first.y - cardSize.y * 0.5F - 22.0F},
                                           .size = {last.x - first.x + cardSize.x, 40.0F}},
            "PICK A CARD HIGHER THAN THE DEALER'S - ACES COUNT LOW", Bold(26), kPayYellow);
    for (int j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
        // Marks the player's pick once every card is face up, so the result reads at a glance.
        const Vec2 at = MainCardWorldPosition(mgr, j + 1);
        // The name comes from a pattern in PokerMgr, with the pick counted from 1; changing the
        // numbering here alone would break the match with that shared pattern.
        Image& pickTag = AddImage(overlay.Object(), fmt::format(PokerMgr::HIGH_CARD_PICK_TAG_PATTERN, j + 1),
                                  {.position = {at.x, at.y + cardSize.y * 0.5F + 24.0F},
                                   .size = {cardSize.x + 10.0F, 40.0F}, .active = Activity::Inactive},
                                  table_art::ButtonFace(static_cast<int>(cardSize.x + 10.0F), 40,
                                                        Color::Rgb255(64, 196, 80), Color::Rgb255(14, 110, 34),
                                                        Color::Rgb255(190, 255, 180)));
        AddText(pickTag.Object(), "Text", {.position = {0.0F, 1.0F}, .size = {cardSize.x, 40.0F}}, "YOUR PICK", Bold(26),
                Color::White());
        // A clear button of exactly the card's size, so the card itself seems to take the press.
        // Its depth of -1 keeps it in front of the overlay, which would otherwise swallow the
        // press.
        Button& pick = AddButton(overlay.Object(), fmt::format("Button HighCard{}", j + 1),
                                 {.position = MainCardWorldPosition(mgr, j + 1), .size = cardSize, .depth = -1},
                                 {.fill = Color::Clear()});
        // The handler holds a reference to the manager's double-up object, which must therefore
        // outlive the buttons. The index is captured by value, as the loop variable is gone by the
        // time of a press.
        TableDoubleUp& doubleUp = mgr.DoubleUp();
        pick.AddClickHandler([&doubleUp, j](GameObject&) {
            // The default stands for j = 3. With more player cards, the further ones would also
            // report card 4 until they get cases of their own.
            switch (j) {
            case 0: doubleUp.ClickedHighCard1(); break;
            case 1: doubleUp.ClickedHighCard2(); break;
            case 2: doubleUp.ClickedHighCard3(); break;
            default: doubleUp.ClickedHighCard4(); break;
            }
        });
    }
}

} // namespace

// ---- builder -----------------------------------------------------------------------

void BuildMultiHandLayout(GameObject& root, PokerMgr& mgr) {
    // The single pay table stays, hidden: the multi-hand one copies its texts.
    mgr.m_handCategoriesPanel->SetActive(false);
    // The parts moved here belong to the single-hand cabinet, which must be built first: its
    // pointers are used without a check.
    GameObject& cards = *mgr.m_CardsSingleBigPanel;
    // Each moved part keeps its own z, so its drawing order against its neighbours stays as the
    // cabinet set it.
    cards.SetLocalPosition({kMainCardsPosition.x, kMainCardsPosition.y, cards.LocalPosition().z});
    cards.SetLocalScale({kMainCardsScale, kMainCardsScale, 1.0F});
    // The double-up works on the same card row, now in its new place and size.
    mgr.DoubleUp().m_CardsPanel = &cards;
    GameObject& name = mgr.m_winCategoryNameText->Object();
    name.SetLocalPosition({kMainMarkerPosition.x, kMainMarkerPosition.y, name.LocalPosition().z});
    GameObject& button = mgr.m_HandButton->Object();
    button.SetLocalPosition({kHandButtonPosition.x, kHandButtonPosition.y, button.LocalPosition().z});
    BuildExtraHands(root, mgr);
    // The big marker takes the same position as the win name moved above, so both announce the
    // main hand's result in one spot.
    AddWinMarker(root, "m_ImgHandMultiWinBig", "m_TextHandMultiWinBig", kMainMarkerPosition, {600.0F, 62.0F}, 44);
    BuildMultiPayTable(root);
    BuildLuckyCards(root, mgr);
    Spawn(root, "m_LevelUpPanel", {.active = Activity::Inactive});
    // Needs the main hand's card objects, which the cabinet supplies; the calls above do not
    // affect its positions.
    BuildHighCardOverlay(root, mgr);
}

} // namespace casino
