// Layout of the colour-or-suit double-up panel, laid over the single-hand table while a
// double-up runs. It leaves the top bar and the win line in view and takes every press
// below it, so the table waits until the player leaves the panel.

#include "poker/table/double_up_panel.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/text.h"
#include "cards/card_art.h"
#include "poker/table/card_object.h"
#include "poker/table/card_view_builder.h"
#include "poker/table/multi_art.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/table_art.h"

namespace casino {

namespace {

using table_art::kCream;
using table_art::kGold;

constexpr Vec2 kBoardPosition{0.0F, 62.0F};
constexpr Vec2 kBoardSize{1880.0F, 800.0F};
constexpr Vec2 kResultCardSize{224.0F, 314.0F};
constexpr Vec2 kHistoryCardSize{96.0F, 134.0F};
// The guess, take and exit buttons share this y and height, so the whole row moves together.
constexpr float kButtonRowY = -250.0F;
constexpr float kButtonHeight = 100.0F;

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 200);

TextStyle Bold(int size, TextAlign align = TextAlign::Center) {
    return {.fontSize = size, .weight = FontWeight::Bold, .align = align, .shadow = kShadow, .shadowOffset = {2, -3}};
}

// The art is requested at the button's own size cut to whole pixels, so a fractional size would
// lose its fraction in the sprite but not in the layout.
Button& FaceButton(GameObject& parent, std::string name, Vec2 position, Vec2 size, std::string caption, Color top,
                   Color bottom, Color rim, Color captionColor, int captionSize) {
    return AddButton(parent, std::move(name), {.position = position, .size = size},
                     {.caption = std::move(caption),
                      .captionStyle = {.fontSize = captionSize, .weight = FontWeight::Bold},
                      .captionColor = captionColor,
                      .sprite = table_art::ButtonFace(static_cast<int>(size.x), static_cast<int>(size.y), top, bottom, rim)});
}

// A small caption over a larger value text that the controller writes.
Text& StakeLine(GameObject& parent, std::string valueName, float y, std::string label) {
    // Both texts share this x, which lines the stake lines up in one column. The label is created
    // first because it still needs valueName, which the second call moves away.
    constexpr float kX = -640.0F;
    AddText(parent, valueName + " Label", {.position = {kX, y + 44.0F}, .size = {520.0F, 36.0F}}, std::move(label),
            Bold(30), kCream.WithAlpha(0.85F));
    return AddText(parent, std::move(valueName), {.position = {kX, y}, .size = {520.0F, 56.0F}}, "", Bold(48), kGold);
}

} // namespace

// Every element is added under the one panel object rather than under root, so the double-up
// screen forms a single subtree next to the table.
void BuildDoubleUpPanel(GameObject& root, PokerMgr& mgr) {
    // Starts inactive, so building the table does not open the double-up. The image is transparent
    // and has no sprite; the visible background is the board added below.
    Image& panel = AddImage(root, "m_DoubleUpPanel", {.size = {1920.0F, 1080.0F}, .depth = -12, .active = Activity::Inactive},
                            {}, Color::Clear());
    // The click handlers capture this reference, so the double-up object must outlive the buttons.
    TableDoubleUp& doubleUp = mgr.DoubleUp();
    // Read once while building, so the manager's big card panel must already be set when this
    // function is called.
    doubleUp.m_CardsPanel = mgr.m_CardsSingleBigPanel;
    GameObject& board = AddImage(panel.Object(), "Board", {.position = kBoardPosition, .size = kBoardSize, .depth = 2},
                                 multi_art::DoubleUpBoard(static_cast<int>(kBoardSize.x), static_cast<int>(kBoardSize.y)))
                            .Object();
    board.SetInputBlocking(InputBlocking::Pass);

    AddText(panel.Object(), "Title", {.position = {0.0F, 408.0F}, .size = {900.0F, 70.0F}}, "DOUBLE UP",
            {.fontSize = 60, .weight = FontWeight::Bold, .shadow = kShadow, .shadowOffset = {3, -4},
             .outline = Color::Rgb255(90, 40, 0), .outlineWidth = 2},
            kGold);

    // The four lines are 120 units apart, from 250 down to -110. The x2 and x4 in the captions are
    // plain text: they have to be edited by hand whenever COLOUR_WIN_FACTOR or SUIT_WIN_FACTOR
    // changes.
    StakeLine(panel.Object(), "m_textBetDU", 250.0F, "BET $");
    StakeLine(panel.Object(), "m_text2WinDU", 130.0F, "COLOUR PAYS (x2) $");
    StakeLine(panel.Object(), "m_text4WinDU", 10.0F, "SUIT PAYS (x4) $");
    StakeLine(panel.Object(), "m_textCashDU", -110.0F, "BALANCE $");

    // This card starts face down, unlike the history cards, which are plain images already showing
    // a face. The returned reference is not kept, so later access goes through the object name.
    BuildCardView(panel.Object(), "m_CardBigDU", {0.0F, 168.0F}, kResultCardSize, mgr);
    AddText(panel.Object(), "m_textGameResultDU", {.position = {0.0F, -48.0F}, .size = {700.0F, 80.0F}},
                                      "", {.fontSize = 68, .weight = FontWeight::Bold, .shadow = kShadow,
                                           .shadowOffset = {3, -4}, .outline = Color::Rgb255(150, 10, 20),
                                           .outlineWidth = 3},
                                      Color::Rgb255(255, 226, 40));
    // The hint can name the ace because a result differs only in suit; DoubleUpResult carries no
    // rank.
    AddText(panel.Object(), "Hint", {.position = {0.0F, -130.0F}, .size = {760.0F, 40.0F}},
            "GUESS THE COLOUR OR THE SUIT OF THE ACE", Bold(28), kCream.WithAlpha(0.85F));

    AddText(panel.Object(), "History Label", {.position = {640.0F, 300.0F}, .size = {560.0F, 40.0F}},
            "LAST FIVE CARDS", Bold(30), kCream.WithAlpha(0.85F));
    // One image per entry of DoubleUpHistory, so the count here must follow that array's size. k
    // runs from 0 to 4 while the names run from m_Card1DU to m_Card5DU.
    for (int k = 0; k < 5; ++k) {
        // Subtracting 2 centres the row on x 640: the cards land at 424, 532, 640, 748 and 856.
        // The step of 108 leaves 12 units between cards 96 wide.
        Image& card = AddImage(panel.Object(), fmt::format("m_Card{}DU", k + 1),
                               {.position = {640.0F + 108.0F * static_cast<float>(k - 2), 190.0F}, .size = kHistoryCardSize},
                               card_art::Face(card_art::SUIT_SPADES, 1));
        card.Object().SetInputBlocking(InputBlocking::Pass);
    }
    // One string holds both captions and the run of spaces pushes them to the ends of the row, so
    // a change of font size or card spacing needs the spaces adjusted too. Left is oldest,
    // matching the order of DoubleUpHistory.
    AddText(panel.Object(), "History Order", {.position = {640.0F, 98.0F}, .size = {560.0F, 32.0F}},
            "OLDEST                      NEWEST", Bold(22), kCream.WithAlpha(0.6F));

    // These two also colour the suit glyphs further down. The RED button uses its own darker
    // bottom colour, so changing red affects only the glyphs.
    const Color black = Color::Rgb255(30, 30, 36);
    const Color red = Color::Rgb255(200, 16, 30);
    const Vec2 colourSize{240.0F, kButtonHeight};
    FaceButton(panel.Object(), "m_btnBlackDU", {-700.0F, kButtonRowY}, colourSize, "BLACK", Color::Rgb255(90, 90, 100),
               black, Color::Rgb255(200, 200, 210), Color::White(), 44)
        .AddClickHandler([&doubleUp](GameObject&) { doubleUp.ClickedDUBlack(); });
    FaceButton(panel.Object(), "m_btnRedDU", {-440.0F, kButtonRowY}, colourSize, "RED", Color::Rgb255(240, 70, 80),
               Color::Rgb255(130, 8, 20), Color::Rgb255(255, 180, 170), Color::White(), 44)
        .AddClickHandler([&doubleUp](GameObject&) { doubleUp.ClickedDURed(); });
    // One row per suit button: the handler as a member function pointer, the object name and the
    // suit that chooses glyph and colour. The loop below can then build all four alike.
    struct SuitButton {
        void (TableDoubleUp::*clicked)();
        const char* name;
        int suit;
    };
    // Array order is the order on screen, left to right. Handler, name and suit of a row belong
    // together; mixing them would make a button show one suit and report another.
    const std::array<SuitButton, 4> suits{{{&TableDoubleUp::ClickedDUSpade, "m_btnSpadeDU", card_art::SUIT_SPADES},
                                           {&TableDoubleUp::ClickedDUHeart, "m_btnHeartDU", card_art::SUIT_HEARTS},
                                           {&TableDoubleUp::ClickedDUDiamond, "m_btnDiamondDU", card_art::SUIT_DIAMONDS},
                                           {&TableDoubleUp::ClickedDUClova, "m_btnClovaDU", card_art::SUIT_CLUBS}}};
    for (std::size_t i = 0; i < suits.size(); ++i) {
        // Gives x -180, -30, 120 and 270. With buttons 130 wide, the step of 150 leaves gaps of
        // 20.
        const float x = -180.0F + 150.0F * static_cast<float>(i);
        // The handler copies the member pointer out of the row, because the suits array is local
        // and is gone by the time a button is pressed.
        FaceButton(panel.Object(), suits[i].name, {x, kButtonRowY}, {130.0F, kButtonHeight},
                   std::string(card_art::SuitGlyph(suits[i].suit)), Color::Rgb255(255, 252, 240),
                   Color::Rgb255(200, 196, 186), kGold, card_art::IsRedSuit(suits[i].suit) ? red : black, 70)
            .AddClickHandler([&doubleUp, clicked = suits[i].clicked](GameObject&) { (doubleUp.*clicked)(); });
    }
    FaceButton(panel.Object(), "m_btnTakeDU", {560.0F, kButtonRowY}, {280.0F, kButtonHeight}, "TAKE WIN",
               Color::Rgb255(64, 196, 80), Color::Rgb255(14, 110, 34), Color::Rgb255(190, 255, 180), Color::White(), 42)
        .AddClickHandler([&doubleUp](GameObject&) { doubleUp.ClickedCloseDoubleUpPanel(); });
    // Runs the same handler as TAKE WIN, so the two buttons differ only in look and place; the
    // handler cannot tell from its call which one was pressed.
    FaceButton(panel.Object(), "m_btnExitDU", {820.0F, kButtonRowY}, {200.0F, kButtonHeight}, "EXIT",
               Color::Rgb255(214, 44, 52), Color::Rgb255(120, 10, 18), Color::Rgb255(255, 170, 160), Color::White(), 42)
        .AddClickHandler([&doubleUp](GameObject&) { doubleUp.ClickedCloseDoubleUpPanel(); });
}

} // namespace casino
