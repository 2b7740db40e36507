// The layout of the video poker table scene. Sections:
//   geometry   where the cabinet's parts sit on the 1920x1080 canvas
//   pay table  the board, the column and row highlights and the rows
//   cards      the five large card views with their HELD signs
//   controls   the top bar, the win and info lines and the button row
//   panels     the denomination panel, the rules page and the loading overlay
//   scene      the builder and its registration

#include "poker/table/poker_table_scene.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "minigame/busy_overlay.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "cards/card_art.h"
#include "poker/table/card_object.h"
#include "poker/table/double_up_panel.h"
#include "poker/table/hands_object.h"
#include "poker/table/multi_hand_layout.h"
#include "poker/table/poker_advisor_layout.h"
#include "poker/table/table_keys.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/table_art.h"
#include "poker/table/table_chips.h"
#include "poker/table/table_double_up.h"
#include "poker/table/table_lucky_cards.h"
#include "poker/table/table_multi_hand.h"
#include "services/offline_mark.h"
#include "state/common_mgr.h"
#include "state/denomination.h"

namespace casino {

namespace {

using table_art::kCream;
using table_art::kGold;
using table_art::kPayYellow;

// ---- geometry ----------------------------------------------------------------------

// The pay table is laid out in its own units (rows 290 down to about -300) and scaled
// onto the canvas.
constexpr float kPayTableScale = 0.6F;
// At scale 0.6 the panel's 700 units of height cover 420 on the canvas, so around y 256 it reaches
// from 46 to 466, between the top bar and the cards.
constexpr Vec2 kPayTablePosition{0.0F, 256.0F};
// The width is divided by the scale so that the panel comes out 1840 wide on the canvas: about
// 3067 of its own units. The height is given in panel units directly.
constexpr Vec2 kPayTableSize{1840.0F / kPayTableScale, 700.0F};
constexpr float kTitleColumnLeft = -1440.0F;
constexpr float kTitleColumnEnd = -250.0F;
constexpr float kBetColumnsRight = 1515.0F;
// The five bet columns share what lies right of the titles: (1515 + 250) / 5 = 353 panel units
// each.
constexpr float kBetColumnWidth = (kBetColumnsRight - kTitleColumnEnd) / 5.0F;
constexpr float kPayRowHeight = 72.0F;

constexpr Vec2 kCardSize{224.0F, 314.0F};
// Measured from centre to centre, so 224-wide cards stand 54 apart. A wider card needs a larger
// step here.
constexpr float kCardSpacing = 278.0F;
constexpr Vec2 kCardsPosition{0.0F, -186.0F};
constexpr Vec2 kHeldSignSize{128.0F, 50.0F};
// The offset is from the card's centre: half a card to the corner, 12 of margin, then half a sign
// back in. That gives x = -112 + 12 + 64 = -36 and y = -157 + 12 + 25 = -120.
constexpr Vec2 kHeldSignPosition{-kCardSize.x * 0.5F + 12.0F + kHeldSignSize.x * 0.5F,
                                 -kCardSize.y * 0.5F + 12.0F + kHeldSignSize.y * 0.5F};

constexpr float kTopBarY = 500.0F;
constexpr float kWinNameY = 22.0F;
// The 56-high info texts fill -408 to -352, which leaves 9 below the cards' lower edge at -343 and
// 6 above the button row's upper edge at -414. Moving any one of the three means checking the
// other two.
constexpr float kInfoLineY = -380.0F;
constexpr float kButtonRowY = -470.0F;
constexpr float kButtonHeight = 112.0F;

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 200);

// The column is counted from 0, so bet n uses column n - 1. Column 0 is centred at -250 + 353 *
// 0.5 = -73.5 and column 4 at 1338.5, in panel units.
float BetColumnCenter(int column) {
    return kTitleColumnEnd + kBetColumnWidth * (static_cast<float>(column) + 0.5F);
}

// The sizes are in panel units, so 68 shows as about 41 on the canvas. For the rows in use it is
// only a starting size, because InitHandCategories sets the font size its layout gives.
TextStyle PayTextStyle(TextAlign align) {
    return {.fontSize = 68, .weight = FontWeight::Bold, .align = align, .shadow = kShadow, .shadowOffset = {3, -3}};
}

// ---- pay table ---------------------------------------------------------------------

void BuildPayTable(GameObject& root) {
    // Names matter throughout this builder: BindFields pairs them with the tables returned by
    // Fields(), so renaming an object here means renaming its entry there as well.
    GameObject& panel = Spawn(root, "m_handCategoriesPanel",
                              {.position = kPayTablePosition, .size = kPayTableSize,
                               .scale = {kPayTableScale, kPayTableScale}});
    // The board art takes the end of the title column as a fraction of its width, which holds at
    // any scale: (-250 + 1533.3) / 3066.7 is about 0.418.
    const float titleEnd = (kTitleColumnEnd - (-kPayTableSize.x * 0.5F)) / kPayTableSize.x;
    // A larger depth lies further back, as the scene's background at 100 shows. The board at 10 is
    // therefore behind the column highlights at 8, the winning-row mark at 6 and the row texts,
    // which keep the default depth.
    AddImage(panel, "PayTableBoard", {.size = kPayTableSize, .depth = 10},
             table_art::PayTableBoard(1840, 420, titleEnd, 5))
        .Object()
        .SetInputBlocking(InputBlocking::Pass);

    // There is one highlight for each bet count, and only the first starts lit. The index in the
    // name is the element of the bound m_betSelectionImage array.
    for (int column = 0; column < PokerMgr::BET_MAX_COUNT; ++column) {
        Image& highlight = AddImage(panel, fmt::format("m_betSelectionImage[{}]", column),
                                    {.position = {BetColumnCenter(column), -4.0F},
                                     .size = {kBetColumnWidth - 6.0F, kPayTableSize.y - 34.0F},
                                     .depth = 8,
                                     .active = column == 0 ? Activity::Active : Activity::Inactive},
                                    table_art::BetColumnHighlight(200, 400));
        highlight.Object().SetInputBlocking(InputBlocking::Pass);
    }

    // It starts hidden on the first row's height. UpdateWinMark moves it to the winning row and
    // shows it, while InitHandCategories only changes its vertical scale to suit the row spacing.
    Image& winMark = AddImage(panel, "m_winMarkOnHandCategoriesImage",
                              {.position = {4.0F, 290.0F}, .size = {kPayTableSize.x - 72.0F, kPayRowHeight},
                               .depth = 6, .active = Activity::Inactive},
                              table_art::WinRowHighlight(1200, 48));
    winMark.Object().SetInputBlocking(InputBlocking::Pass);

    // Views are made for the largest table, 13 rows, whatever the variant. At this step row 12
    // would sit at 290 - 864 = -574, below the panel's edge at -350, so these heights are
    // provisional: InitHandCategories places the rows in use and hides the rest.
    for (int row = 0; row < PokerMgr::CATEGORY_ROW_MAX; ++row) {
        GameObject& rowObject = Spawn(panel, fmt::format("m_handCategoryObjects[{}]", row),
                                      {.position = {0.0F, 290.0F - kPayRowHeight * static_cast<float>(row)},
                                       .size = {kPayTableSize.x, kPayRowHeight}});
        HandsObject& hands = rowObject.AddComponent<HandsObject>();
        // The title box stops 20 units short of the bet columns: it is -250 + 1440 - 20 = 1170
        // wide. Positions are centres, hence the half width added to the left edge below.
        const float titleWidth = kTitleColumnEnd - kTitleColumnLeft - 20.0F;
        AddText(rowObject, "m_titleLabel",
                {.position = {kTitleColumnLeft + titleWidth * 0.5F, 0.0F}, .size = {titleWidth, kPayRowHeight}}, "",
                PayTextStyle(TextAlign::Left), kPayYellow);
        for (int column = 0; column < PokerMgr::BET_MAX_COUNT; ++column) {
            // The box is 60 narrower than its column and moved 10 to the left, so right-aligned
            // amounts end 40 units before the column's right edge. The number in the name is the
            // bet count, from 1, not the column index.
            AddText(rowObject, fmt::format("m_bet{}Label", column + 1),
                    {.position = {BetColumnCenter(column) - 10.0F, 0.0F}, .size = {kBetColumnWidth - 60.0F, kPayRowHeight}},
                    "", PayTextStyle(TextAlign::Right), kPayYellow);
        }
        // Binding comes after the six texts because it looks them up by name under this row. The
        // bound labels are what the multi-hand table later reads its titles and amounts from.
        BindFields(rowObject, hands, HandsObject::Fields());
    }
}

// ---- cards -------------------------------------------------------------------------

CardObject& BuildCard(GameObject& parent, std::string name, Vec2 position, PokerMgr& mgr) {
    // The card object itself has the full card size, while its pictures let input pass, so a press
    // anywhere on the card is left to this object.
    GameObject& object = Spawn(parent, std::move(name), {.position = position, .size = kCardSize});
    CardObject& card = object.AddComponent<CardObject>();
    // A plain pointer back to the controller, not ownership. The controller therefore has to exist
    // before the cards are built.
    card.m_PokerMgr = &mgr;
    // The back is visible and the front inactive, so a new card lies face down. The back's greater
    // depth puts it behind the front.
    AddImage(object, "m_backObject", {.size = kCardSize, .depth = 2}, card_art::Back())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    // The ace of spades is merely the picture the view starts with; the dealt card arrives later
    // through SetCardInfoData.
    AddImage(object, "m_frontObject", {.size = kCardSize, .depth = 1, .active = Activity::Inactive},
             card_art::Face(card_art::SUIT_SPADES, 1))
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    // The sign sits in the card's lower-left corner, which the art leaves empty: the
    // indices are top left and bottom right, and the pip ends above it.
    const Vec2 signSize{kHeldSignSize};
    // Depth -1 keeps the sign in front of both the back (2) and the front (1), so a held card
    // shows it whichever side is up.
    Image& sign = AddImage(object, "m_holdObject",
                           {.position = kHeldSignPosition, .size = signSize, .depth = -1, .active = Activity::Inactive},
                           table_art::HeldSign(static_cast<int>(signSize.x), static_cast<int>(signSize.y)));
    sign.Object().SetInputBlocking(InputBlocking::Pass);
    // The word is a child of the sign, so showing or hiding the sign takes it along.
    AddText(sign.Object(), "Text", {.position = {0.0F, 2.0F}, .size = signSize}, "HELD",
            {.fontSize = 36, .weight = FontWeight::Bold}, Color::Rgb255(176, 8, 16));
    // The back, front and sign have to exist by now, as they are bound by name.
    BindFields(object, card, CardObject::Fields());
    return card;
}

void BuildCards(GameObject& root, PokerMgr& mgr) {
    GameObject& panel = Spawn(root, "m_CardsSingleBigPanel", {.position = kCardsPosition, .size = {1400.0F, 340.0F}});
    for (int i = 0; i < casino::CARD_COUNT; ++i) {
        // Subtracting 2 centres a row of five on the panel: card 0 is at -556, card 2 at 0 and
        // card 4 at 556. Another card count would need another middle index.
        const float x = kCardSpacing * static_cast<float>(i - 2);
        BuildCard(panel, fmt::format("m_cardObjects[{}]", i), {x, 0.0F}, mgr);
    }
}

// The controller keeps a ready sprite for each rank and suit. The deck's colour setting has to be
// chosen before this runs, since the faces are requested here.
void LoadCardSprites(PokerMgr& mgr) {
    for (int rank = 1; rank <= 13; ++rank) {
        // Ranks run from 1 for the ace to 13 for the king, while the arrays start at 0: the ace is
        // element 0 and the king element 12.
        const auto index = static_cast<std::size_t>(rank - 1);
        mgr.m_Card_s[index] = card_art::Face(card_art::SUIT_SPADES, rank);
        mgr.m_Card_h[index] = card_art::Face(card_art::SUIT_HEARTS, rank);
        mgr.m_Card_d[index] = card_art::Face(card_art::SUIT_DIAMONDS, rank);
        mgr.m_Card_c[index] = card_art::Face(card_art::SUIT_CLUBS, rank);
    }
    // Wild deuces have pictures of their own beside the plain deuces at index 1, so both stay
    // available to the controller when it picks the face for a variant.
    mgr.m_Card_s_wild = card_art::WildDeuce(card_art::SUIT_SPADES);
    mgr.m_Card_h_wild = card_art::WildDeuce(card_art::SUIT_HEARTS);
    mgr.m_Card_d_wild = card_art::WildDeuce(card_art::SUIT_DIAMONDS);
    mgr.m_Card_c_wild = card_art::WildDeuce(card_art::SUIT_CLUBS);
    mgr.m_joker = card_art::Joker();
}

// ---- controls ----------------------------------------------------------------------

struct ButtonPaint {
    Color top;
    Color bottom;
    Color rim;
};

constexpr ButtonPaint kGreenPaint{Color::Rgb255(64, 196, 80), Color::Rgb255(14, 110, 34), Color::Rgb255(190, 255, 180)};
constexpr ButtonPaint kAmberPaint{Color::Rgb255(250, 170, 30), Color::Rgb255(190, 84, 0), Color::Rgb255(255, 226, 150)};
constexpr ButtonPaint kBluePaint{Color::Rgb255(56, 110, 226), Color::Rgb255(18, 42, 132), Color::Rgb255(170, 200, 255)};
constexpr ButtonPaint kRedPaint{Color::Rgb255(214, 44, 52), Color::Rgb255(120, 10, 18), Color::Rgb255(255, 170, 160)};
constexpr ButtonPaint kPurplePaint{Color::Rgb255(160, 70, 220), Color::Rgb255(80, 20, 130), Color::Rgb255(230, 190, 255)};

// Captions keep the given size and do not shrink, so a long caption needs a smaller size from the
// caller, as DOUBLE UP at 34 and BET ONE at 38 have.
TextStyle CaptionStyle(int size) {
    return {.fontSize = size, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160), .shadowOffset = {2, -3}};
}

Button& CabinetButton(GameObject& parent, std::string name, Vec2 position, Vec2 size, std::string caption,
                      const ButtonPaint& paint, int captionSize = 40) {
    // The face is drawn at the button's own size, so different sizes get their own art and the rim
    // is not stretched. The button is returned for callers that hide it, add texts to it or attach
    // a handler.
    return AddButton(parent, std::move(name), {.position = position, .size = size},
                     {.caption = std::move(caption),
                      .captionStyle = CaptionStyle(captionSize),
                      .sprite = table_art::ButtonFace(static_cast<int>(size.x), static_cast<int>(size.y), paint.top,
                                                      paint.bottom, paint.rim)});
}

// A button with a small label above a larger value text, which the controller writes
// (the speed and the denomination).
void ValueButton(GameObject& parent, std::string name, Vec2 position, Vec2 size, std::string label,
                 std::string valueName, const ButtonPaint& paint) {
    // The built-in caption stays empty because two separate texts take its place. Only the value
    // needs a bound name; the label above it is fixed.
    GameObject& object = CabinetButton(parent, std::move(name), position, size, "", paint).Object();
    // The value shrinks to the button: NORMAL is wider than the button at full size.
    TextStyle valueStyle = CaptionStyle(44);
    valueStyle.fit = TextFit::Shrink;
    AddText(object, std::move(valueName), {.position = {0.0F, -14.0F}, .size = {size.x - 16.0F, 56.0F}}, "",
            valueStyle, Color::White());
    AddText(object, "Label", {.position = {0.0F, 28.0F}, .size = {size.x - 16.0F, 30.0F}}, std::move(label),
            CaptionStyle(24), kCream.WithAlpha(0.9F));
}

// Shrinking keeps long balances inside their box, so neighbouring texts on the line are not
// overrun.
TextStyle InfoStyle(TextAlign align) {
    return {.fontSize = 44, .weight = FontWeight::Bold, .align = align, .fit = TextFit::Shrink, .shadow = kShadow,
            .shadowOffset = {2, -3}};
}

void BuildTopBar(GameObject& root) {
    // HELP mirrors BANK at the other end of the bar; the notice sits between HELP and the
    // title.
    CabinetButton(root, "m_HelpButton", {-856.0F, kTopBarY}, {150.0F, 66.0F}, "HELP", kBluePaint, 30);
    // The bar's parts are fitted closely: HELP ends at -781, the notice runs from -765 to -365 and
    // the title box starts at -350. Widening any of them uses up gaps of about 15.
    Image& notice = AddImage(root, "m_noticeContainerImage", {.position = {-565.0F, kTopBarY}, .size = {400.0F, 60.0F}},
                             table_art::NoticeBar(400, 60));
    notice.Object().SetInputBlocking(InputBlocking::Pass);
    // As a child of the bar, the label is hidden together with it.
    AddText(notice.Object(), "m_noticeLabel", {.position = {0.0F, 2.0F}, .size = {380.0F, 56.0F}},
                                 "GOOD LUCK!", CaptionStyle(36), kGold);

    AddText(root, "TextTopTitle", {.position = {0.0F, kTopBarY}, .size = {700.0F, 70.0F}}, "",
                                {.fontSize = 54, .weight = FontWeight::Bold, .fit = TextFit::Shrink, .shadow = kShadow,
                                 .shadowOffset = {3, -4}, .outline = Color::Rgb255(90, 40, 0), .outlineWidth = 2},
                                kGold);
    // This box spans 360 to 770, between the title's edge at 350 and BANK's at 781, and its text
    // is aligned right, so a growing amount extends towards the title.
    AddText(root, "m_CreditsText", {.position = {565.0F, kTopBarY}, .size = {410.0F, 64.0F}}, "",
                                 InfoStyle(TextAlign::Right), Color::Rgb255(120, 255, 140));
    CabinetButton(root, "m_BankButton", {856.0F, kTopBarY}, {150.0F, 66.0F}, "BANK", kAmberPaint, 30);
}

void BuildInfoLine(GameObject& root) {
    // Its centre lies above the cards, whose upper edge is at -29. Multi-hand play hides this text
    // in RevealExtraHands, once the main hand's own marker takes over.
    AddText(root, "m_winCategoryNameText", {.position = {0.0F, kWinNameY}, .size = {1200.0F, 64.0F}},
                                         "", {.fontSize = 56, .weight = FontWeight::Bold, .shadow = kShadow,
                                              .shadowOffset = {3, -4}, .outline = Color::Rgb255(150, 10, 20),
                                              .outlineWidth = 3},
                                         kPayYellow);
    // Left-aligned from -840, while the credits at the other end are right-aligned to 840, so both
    // grow towards the middle and their outer edges stay still.
    AddText(root, "m_totalWinAmountLabel", {.position = {-560.0F, kInfoLineY}, .size = {560.0F, 56.0F}},
                                         "", InfoStyle(TextAlign::Left), kGold);
    // This is the bet count on the info line. The similarly named m_betCountLabel is the value on
    // the DENOM $ button.
    AddText(root, "m_betCountByBET", {.position = {0.0F, kInfoLineY}, .size = {360.0F, 56.0F}}, "",
                                   InfoStyle(TextAlign::Center), kCream);
    // Between the bet and the credits, clear of both at any length.
    AddOfflineMark(root, {.position = {250.0F, kInfoLineY}, .size = {180.0F, 40.0F}}, 28);
    AddText(root, "m_RoomCredit", {.position = {560.0F, kInfoLineY}, .size = {560.0F, 56.0F}}, "",
                                InfoStyle(TextAlign::Right), kGold);
}

void BuildButtonRow(GameObject& root) {
    constexpr float kGap = 26.0F;
    constexpr float kSmall = 212.0F;
    constexpr float kWide = 340.0F;
    // Six small buttons, one wide one and the six gaps between them: 1272 + 340 + 156 = 1768.
    // Starting at minus half of that, -884, centres the row; adding a button means changing this
    // sum too.
    constexpr float kTotal = kSmall * 6.0F + kWide + kGap * 6.0F;
    float x = -kTotal * 0.5F;
    // Each call returns the centre of the next button and moves x past it, so the order of the
    // calls is the order from left to right. EXIT gets -884 + 106 = -778, after which x is -646
    // and SPEED gets -540.
    const auto next = [&x](float width) {
        const float center = x + width * 0.5F;
        x += width + kGap;
        return Vec2{center, kButtonRowY};
    };
    const Vec2 small{kSmall, kButtonHeight};
    const Vec2 wide{kWide, kButtonHeight};

    CabinetButton(root, "m_ExitButton", next(kSmall), small, "EXIT", kRedPaint);
    ValueButton(root, "m_SpeedButton", next(kSmall), small, "SPEED", "m_SpeedText",
                                   kBluePaint);
    ValueButton(root, "m_chipsButton", next(kSmall), small, "DENOM $",
                                       "m_betCountLabel", kBluePaint);
    CabinetButton(root, "m_DoubleUpButton", next(kSmall), small, "DOUBLE\nUP", kPurplePaint, 34);
    CabinetButton(root, "m_betButton", next(kSmall), small, "BET ONE", kAmberPaint, 38);
    CabinetButton(root, "m_betMaxButton", next(kSmall), small, "BET MAX", kAmberPaint, 38);
    // Taken once and used twice, because DEAL and DRAW share one place. A second call to next
    // would push DRAW beyond the right end of the row.
    const Vec2 dealPosition = next(kWide);
    CabinetButton(root, "m_dealButton", dealPosition, wide, "DEAL", kGreenPaint, 54);
    // Only one of the pair may show at a time; the table starts idle, with DEAL visible.
    CabinetButton(root, "m_drawButton", dealPosition, wide, "DRAW", kGreenPaint, 54).Object().SetActive(false);

    // The hand count belongs to multi-hand play; the single-hand table keeps it hidden.
    GameObject& hand = CabinetButton(root, "m_HandButton", {0.0F, kButtonRowY + 130.0F}, small, "", kBluePaint).Object();
    // The count is a text of its own, with the caption left empty, because ClickedMultiHandButton
    // rewrites it through m_HandCountText at each press that changes the count.
    AddText(hand, "m_HandCountText", {.size = small}, "HAND 10", CaptionStyle(38), Color::White());
    hand.SetActive(false);
}

// ---- panels ------------------------------------------------------------------------

void BuildDenominationPanel(GameObject& root, TableChips& chips) {
    // It covers the whole canvas and, unlike the decorative pictures, is not set to let input
    // pass, so the table beneath takes no presses while it is open.
    Panel& panel = AddPanel(root, "m_BetChipSelectPanel", {.size = {1920.0F, 1080.0F}, .depth = -20, .active = Activity::Inactive},
                            {.fill = Color::Rgb255(0, 0, 0, 170)});
    Panel& frame = AddPanel(panel.Object(), "Frame", {.size = {1240.0F, 760.0F}},
                            {.fill = Color::Rgb255(10, 20, 96, 250), .cornerRadius = 28, .border = kGold, .borderWidth = 5});
    AddText(frame.Object(), "Title", {.position = {0.0F, 318.0F}, .size = {1100.0F, 70.0F}}, "SELECT DENOMINATION",
            CaptionStyle(52), kGold);
    constexpr Vec2 kTokenSize{250.0F, 118.0F};
    // Tokens are numbered from 1, like the denomination index, and laid out four to a row. Token 6
    // gives column 1 and row 1, so it sits at -420 + 280 = -140 and 226 - 140 = 86.
    for (int k = 1; k <= PokerMgr::BET_SELECT_BUTTON_COUNT; ++k) {
        const int column = (k - 1) % 4;
        const int row = (k - 1) / 4;
        const Vec2 position{-420.0F + 280.0F * static_cast<float>(column), 226.0F - 140.0F * static_cast<float>(row)};
        const std::string caption = std::string(ChipUnitLabel(ChipUnitCents(k)));
        // The name is made from the controller's shared pattern and carries k. Changing how it is
        // formed affects whatever finds a token by that pattern.
        Button& button = AddButton(frame.Object(), fmt::format(PokerMgr::BET_SELECT_BUTTON_PATTERN, k),
                                   {.position = position, .size = kTokenSize},
                                   {.caption = "$" + caption,
                                    .captionStyle = {.fontSize = 52, .weight = FontWeight::Bold},
                                    .captionColor = Color::Rgb255(255, 0, 0),
                                    .sprite = table_art::DenominationFace(static_cast<int>(kTokenSize.x),
                                                                          static_cast<int>(kTokenSize.y))});
        // One handler serves all the tokens and receives only the pressed object, so that object
        // is what tells the denominations apart. The captured chips component outlives this
        // function because it belongs to the table's object.
        button.AddClickHandler([&chips](GameObject& pressed) { chips.ClickBetAmountSelectButton(pressed); });
        // The green frame extends 11 beyond the token on each side. At 140 high it exactly fills
        // the row step, so a larger margin would run into the next row's frame. Its fill is clear
        // and it lets input pass, so the token stays readable and can still be pressed.
        AddPanel(button.Object(), std::string(PokerMgr::DENOMINATION_IN_USE_MARK),
                 {.size = {kTokenSize.x + 22.0F, kTokenSize.y + 22.0F}, .depth = -1, .active = Activity::Inactive},
                 {.fill = Color::Clear(), .cornerRadius = 18, .border = Color::Rgb255(120, 255, 140), .borderWidth = 7})
            .Object()
            .SetInputBlocking(InputBlocking::Pass);
    }
    // The close button is not among the controller's bound fields, so its handler is attached
    // here, where the button is at hand.
    CabinetButton(frame.Object(), "m_BetChipSelectPanelCloseButton", {0.0F, -318.0F}, {300.0F, 90.0F}, "CLOSE", kRedPaint)
        .AddClickHandler([&chips](GameObject&) { chips.ClickBetSelectPannelCloseButton(); });
}

// The rules page: the variant's rules on the left, its pay table for one and for five
// credits on the right, written by the controller when the page opens.
void BuildHelpPanel(GameObject& root, PokerMgr& mgr) {
    // Depth -22 puts the rules in front of the denomination panel at -20 but behind the loading
    // overlay at -30.
    Panel& panel = AddPanel(root, "m_HelpPanel", {.size = {1920.0F, 1080.0F}, .depth = -22, .active = Activity::Inactive},
                            {.fill = Color::Rgb255(0, 0, 0, 190)});
    Panel& frame = AddPanel(panel.Object(), "Frame", {.size = {1700.0F, 960.0F}},
                            {.fill = Color::Rgb255(10, 20, 96, 250), .cornerRadius = 28, .border = kGold, .borderWidth = 5});
    AddText(frame.Object(), "m_HelpTitleText", {.position = {0.0F, 420.0F}, .size = {1500.0F, 70.0F}}, "",
            {.fontSize = 50, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    // The text fills -790 to -10 and the pay table's titles start at -10, so the two halves of the
    // page meet without overlapping. Top alignment keeps short rules level with the table instead
    // of floating in the middle.
    AddText(frame.Object(), "m_HelpRulesText", {.position = {-400.0F, 10.0F}, .size = {780.0F, 720.0F}}, "",
            {.fontSize = 28, .align = TextAlign::Left, .verticalAlign = VerticalAlign::Top, .wrap = TextWrap::Wrap},
            kCream);
    constexpr float kRowTop = 340.0F;
    constexpr float kRowStep = 52.0F;
    const TextStyle head{.fontSize = 26, .weight = FontWeight::Bold, .align = TextAlign::Right};
    AddText(frame.Object(), "Bet1Head", {.position = {560.0F, kRowTop + 46.0F}, .size = {130.0F, 40.0F}}, "BET 1", head,
            kGold);
    AddText(frame.Object(), "Bet5Head", {.position = {720.0F, kRowTop + 46.0F}, .size = {130.0F, 40.0F}}, "BET 5", head,
            kGold);
    const TextStyle row{.fontSize = 28, .weight = FontWeight::Bold, .align = TextAlign::Left, .fit = TextFit::Shrink};
    // The amounts copy the title style and change only the alignment, so size and shrinking stay
    // the same across a row.
    TextStyle amount = row;
    amount.align = TextAlign::Right;
    // All 13 rows are built empty for the largest variant. The last lies at 340 - 52 * 12 = -284,
    // still above the close button's upper edge at -365.
    for (int i = 0; i < PokerMgr::CATEGORY_ROW_MAX; ++i) {
        const float y = kRowTop - kRowStep * static_cast<float>(i);
        // The title box runs from -10 to 430, and the amounts take 495 to 625 and 655 to 785. The
        // two headings use the same centres, 560 and 720, so a column and its heading have to move
        // together.
        AddText(frame.Object(), fmt::format("m_HelpPayTitle[{}]", i), {.position = {210.0F, y}, .size = {440.0F, 46.0F}},
                "", row, kPayYellow);
        AddText(frame.Object(), fmt::format("m_HelpPayBet1[{}]", i), {.position = {560.0F, y}, .size = {130.0F, 46.0F}},
                "", amount, kPayYellow);
        AddText(frame.Object(), fmt::format("m_HelpPayBet5[{}]", i), {.position = {720.0F, y}, .size = {130.0F, 46.0F}},
                "", amount, kPayYellow);
    }
    CabinetButton(frame.Object(), "m_HelpCloseButton", {0.0F, -410.0F}, {300.0F, 90.0F}, "CLOSE", kRedPaint)
        .AddClickHandler([&mgr](GameObject&) { mgr.ClickedCloseHelp(); });
}

void BuildLoadingPanel(GameObject& root) {
    // The table's mark is drawn to turn the other way round from the lobby's.
    AddBusyOverlay(root, {.depth = -30.0F, .mark = table_art::LoadingMark(160), .degreesPerTurn = 10.0F});
}

// ---- bound views -------------------------------------------------------------------

} // namespace

// The table maps object names to the controller's members and is built once, on first use. Arrays
// are listed without an index, although their objects are named with one. As a member of PokerMgr
// it cannot be defined inside the unnamed namespace, which is why that closes above and opens
// again below.
const BoundFields<PokerMgr>& PokerMgr::Fields() {
    static const BoundFields<PokerMgr> fields{
        {"m_dealButton", &PokerMgr::m_dealButton},
        {"m_drawButton", &PokerMgr::m_drawButton},
        {"m_betButton", &PokerMgr::m_betButton},
        {"m_betMaxButton", &PokerMgr::m_betMaxButton},
        {"m_chipsButton", &PokerMgr::m_chipsButton},
        {"m_ExitButton", &PokerMgr::m_ExitButton},
        {"m_SpeedButton", &PokerMgr::m_SpeedButton},
        {"m_HandButton", &PokerMgr::m_HandButton},
        {"m_DoubleUpButton", &PokerMgr::m_DoubleUpButton},
        {"m_CreditsText", &PokerMgr::m_CreditsText},
        {"m_RoomCredit", &PokerMgr::m_RoomCredit},
        {"m_betCountByBET", &PokerMgr::m_betCountByBET},
        {"m_betCountLabel", &PokerMgr::m_betCountLabel},
        {"m_totalWinAmountLabel", &PokerMgr::m_totalWinAmountLabel},
        {"m_winCategoryNameText", &PokerMgr::m_winCategoryNameText},
        {"m_SpeedText", &PokerMgr::m_SpeedText},
        {"m_HandCountText", &PokerMgr::m_HandCountText},
        {"TextTopTitle", &PokerMgr::TextTopTitle},
        {"m_noticeContainerImage", &PokerMgr::m_noticeContainerImage},
        {"m_noticeLabel", &PokerMgr::m_noticeLabel},
        {"m_betSelectionImage", &PokerMgr::m_betSelectionImage},
        {"m_handCategoriesPanel", &PokerMgr::m_handCategoriesPanel},
        {"m_CardsSingleBigPanel", &PokerMgr::m_CardsSingleBigPanel},
        {"m_cardObjects", &PokerMgr::m_cardObjects},
        {"m_handCategoryObjects", &PokerMgr::m_handCategoryObjects},
        {"m_winMarkOnHandCategoriesImage", &PokerMgr::m_winMarkOnHandCategoriesImage},
        {"m_HelpButton", &PokerMgr::m_HelpButton},
        {"m_HelpPanel", &PokerMgr::m_HelpPanel},
        {"m_HelpTitleText", &PokerMgr::m_HelpTitleText},
        {"m_HelpRulesText", &PokerMgr::m_HelpRulesText},
        {"m_HelpPayTitle", &PokerMgr::m_HelpPayTitle},
        {"m_HelpPayBet1", &PokerMgr::m_HelpPayBet1},
        {"m_HelpPayBet5", &PokerMgr::m_HelpPayBet5},
    };
    return fields;
}

namespace {

// ---- scene -------------------------------------------------------------------------

// Which table a scene holds: one hand, or ten with the multi-hand parts laid over.
enum class TableHands { Single, Multi };

// Both tables come from this one builder, and its order matters: components first, then the views,
// then the binding that fills the view pointers, and last the click handlers that use those
// pointers.
void BuildPokerTableScene(Scene& scene, TableHands hands) {
    GameObject& root = scene.Root();
    AddImage(root, "Background", {.size = {1920.0F, 1080.0F}, .depth = 100}, table_art::Background())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);

    // The table's parts sit on the controller's object, ahead of the controller that
    // drives them.
    GameObject& table = Spawn(root, "PokerMgr", {});
    // The four parts are created first because the controller's constructor is handed them. They
    // are present on both kinds of table, so the controller has no missing part to allow for.
    TableLuckyCards& lucky = table.AddComponent<TableLuckyCards>();
    TableChips& chips = table.AddComponent<TableChips>();
    TableDoubleUp& doubleUp = table.AddComponent<TableDoubleUp>();
    TableMultiHand& multi = table.AddComponent<TableMultiHand>();
    PokerMgr& mgr = table.AddComponent<PokerMgr>(lucky, chips, doubleUp, multi);
    // This has to precede both LoadCardSprites and BuildCards, as each asks card_art for faces.
    // The setting is read while the scene is built.
    card_art::SetFourColourDeck(CommonMgr::Instance().FourColourDeck() != 0);
    LoadCardSprites(mgr);
    BuildPayTable(root);
    BuildCards(root, mgr);
    BuildTopBar(root);
    BuildInfoLine(root);
    BuildButtonRow(root);
    BuildDenominationPanel(root, chips);
    BuildHelpPanel(root, mgr);
    BuildLoadingPanel(root);
    // The views every table has are bound first: the multi-hand layout moves some of them.
    BindFields(root, mgr, PokerMgr::Fields());
    // The bank button's handler below goes through chips.m_BankButton, so this binding cannot move
    // after it.
    BindFields(root, chips, TableChips::Fields());
    if (hands == TableHands::Multi) {
        // Either branch adds views to the scene, so the multi-hand, lucky-card and double-up parts
        // are bound only after it, when the names they look for can be found.
        BuildMultiHandLayout(root, mgr);
    } else {
        BuildDoubleUpPanel(root, mgr);
    }
    BindFields(root, multi, TableMultiHand::Fields());
    BindFields(root, lucky, TableLuckyCards::Fields());
    BindFields(root, doubleUp, TableDoubleUp::Fields());
    // The advisor and the keys come after the bindings, so the controller they receive already has
    // its views.
    BuildPokerAdvisor(root, mgr);
    BuildTableKeys(root, mgr);

    // From here on the handlers are attached through the bound pointers. They capture references
    // to components on the table's object, not to locals of this function, so they stay valid
    // after it returns.
    mgr.m_dealButton->AddClickHandler([&mgr](GameObject&) { mgr.DealButtonClicked(); });
    mgr.m_drawButton->AddClickHandler([&mgr](GameObject&) { mgr.DrawButtonClicked(); });
    mgr.m_betButton->AddClickHandler([&mgr](GameObject&) { mgr.BetButtonClicked(); });
    mgr.m_betMaxButton->AddClickHandler([&mgr](GameObject&) { mgr.BetMaxButtonClicked(); });
    mgr.m_SpeedButton->AddClickHandler([&mgr](GameObject&) { mgr.ClickedSpeedButton(); });
    mgr.m_ExitButton->AddClickHandler([&mgr](GameObject&) { mgr.ClickedExitButton(); });
    // Attached on both tables. On the single-hand one the button is hidden, and
    // ClickedMultiHandButton returns without changing the count when multi-hand play is off.
    mgr.m_HandButton->AddClickHandler([&mgr](GameObject&) { mgr.ClickedMultiHandButton(); });
    // Double-up, denomination and bank presses go straight to the part that owns them, not through
    // the controller.
    mgr.m_DoubleUpButton->AddClickHandler([&doubleUp](GameObject&) { doubleUp.DoubleUpButtonClicked(); });
    mgr.m_chipsButton->AddClickHandler([&chips](GameObject&) { chips.ChipsButtonClicked(); });
    chips.m_BankButton->AddClickHandler([&chips](GameObject&) { chips.ClickedBank(); });
    mgr.m_HelpButton->AddClickHandler([&mgr](GameObject&) { mgr.ClickedHelpButton(); });
}

} // namespace

// Registering only stores the two builders under their scene names, so it must happen before
// either scene is opened. The scenes differ solely in the TableHands value passed on.
void RegisterPokerTableScenes() {
    SceneRegistry::Register(std::string(POKER_SINGLE_HAND_SCENE),
                            [](Scene& scene) { BuildPokerTableScene(scene, TableHands::Single); });
    SceneRegistry::Register(std::string(POKER_MULTI_HAND_SCENE),
                            [](Scene& scene) { BuildPokerTableScene(scene, TableHands::Multi); });
}

} // namespace casino
