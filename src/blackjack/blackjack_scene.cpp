// The layout of the blackjack table. Sections:
//   geometry   where the table's parts sit on the 1920x1080 canvas
//   hands      the dealer's and the player's two hands with their totals and labels
//   controls   the top rail, the chips and the action buttons
//   panels     insurance, winnings, hint, mistake warning and the loading overlay
//   scene      the builder and its registration

#include "blackjack/blackjack_scene.h"

#include <array>
#include <string>

#include "blackjack/blackjack_art.h"
#include "blackjack/blackjack_game.h"
#include "cards/card_art.h"
#include "minigame/busy_overlay.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/bound_fields.h"
#include "state/common_mgr.h"
#include "state/scene_names.h"

namespace casino {
namespace {

using blackjack::BlackjackGame;
using blackjack::HandViews;
using blackjack_art::kGold;

// ---- geometry ----------------------------------------------------------------------

constexpr Vec2 kDealerPosition{0.0F, 250.0F};
// Parent position for both player hands, so moving it shifts the standard and the split hand
// together with their totals, labels and bet badges.
constexpr Vec2 kPlayerPosition{0.0F, -128.0F};
// Offset from the Player object, not from the canvas. At 330 the split hand's 300-wide outcome
// label starts at 180, clear of the standard hand's label ending at 150, and its total badge
// starts at 94, just past the standard card place ending at 85.
constexpr float kSplitHandX = 330.0F;
constexpr float kRailY = 497.0F;
constexpr float kBarY = -474.0F;
constexpr Vec2 kShoePosition{800.0F, 300.0F};
constexpr Vec2 kDiscardPosition{-800.0F, 300.0F};

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 200);

// Style shared by the captions and most table texts. The hint and mistake texts spell out their
// own style because they need top alignment or wrapping.
TextStyle Bold(int size, TextAlign align = TextAlign::Center) {
    return {.fontSize = size, .weight = FontWeight::Bold, .align = align, .fit = TextFit::Shrink, .shadow = kShadow};
}

// Returns the button so that callers can chain AddClickHandler or resize it. The height is fixed
// at 96 for both the layout and the face; callers wanting a lower button call SetSize afterwards,
// and the face stays the one made for 96.
Button& AddActionButton(GameObject& parent, std::string name, Vec2 position, float width, std::string caption,
                        Color top, Color bottom, int fontSize = 40) {
    // The face is made in whole pixels, so a fractional width would be cut off here while the
    // layout kept it.
    const int w = static_cast<int>(width);
    return AddButton(parent, std::move(name), {.position = position, .size = {width, 96.0F}},
                     {.caption = std::move(caption), .captionStyle = Bold(fontSize),
                      .sprite = blackjack_art::ButtonFace(w, 96, top, bottom)});
}

// ---- hands -------------------------------------------------------------------------

GameObject& BuildHand(GameObject& parent, std::string name, Vec2 position) {
    // Every hand gets children with the same names, so they can only be told apart by the path
    // through the hand's own name. Renaming a child or putting it under another parent has to be
    // matched in HandViews::Fields.
    GameObject& hand = Spawn(parent, std::move(name), {.position = position});
    AddImage(hand, "cardPlace", {.position = {0.0F, 0.0F}, .size = {170.0F, 230.0F}, .depth = 5.0F},
             blackjack_art::CardPlace(170, 230));
    Spawn(hand, "tableCards", {});
    // Hidden at the start. The number is a child of the badge, so switching the badge on or off
    // takes its text along.
    Image& badge = AddImage(hand, "scorePanel", {.position = {-190.0F, 50.0F}, .size = {92.0F, 92.0F}, .depth = -2.0F,
                                                 .active = Activity::Inactive},
                            blackjack_art::TotalBadge(92));
    AddText(badge.Object(), "scoreOutput", {.size = {80.0F, 70.0F}}, "0", Bold(46));
    // The label spans -167 to -105 and so covers the lowest 10 units of the card place, which ends
    // at -115; its smaller depth puts it in front.
    Image& label = AddImage(hand, "outcomePanel", {.position = {0.0F, -136.0F}, .size = {300.0F, 62.0F}, .depth = -2.0F,
                                                  .active = Activity::Inactive},
                            blackjack_art::Plate(300, 62));
    AddText(label.Object(), "outcomeText", {.size = {280.0F, 54.0F}}, "", Bold(38), kGold);
    AddImage(hand, "splitArrow", {.position = {0.0F, 160.0F}, .size = {64.0F, 64.0F}, .active = Activity::Inactive},
             blackjack_art::SplitArrow(64));
    return hand;
}

// A bet badge under a player hand: a chip and the amount.
void BuildBetBadge(GameObject& hand, std::string name, std::string textName) {
    // An object without an image holds the chip and the amount, so the two can be shown, hidden
    // and slid as one. At -206 the 62-high chip tops out at -175, below the outcome label's lower
    // edge at -167.
    GameObject& badge = Spawn(hand, std::move(name), {.position = {0.0F, -206.0F}, .active = Activity::Inactive});
    AddImage(badge, "chip", {.position = {-92.0F, 0.0F}, .size = {62.0F, 62.0F}},
             blackjack_art::Chip(96, Color::Rgb255(210, 40, 40), ""));
    AddText(badge, std::move(textName), {.position = {40.0F, 0.0F}, .size = {210.0F, 50.0F}}, "",
            Bold(38, TextAlign::Left));
}

// ---- controls ----------------------------------------------------------------------

struct ChipLook {
    Color colour;
    // Written by hand, so it has to agree with CHIP_VALUES at the button's bet index: 1'000'000
    // cents there is "$10K" here.
    const char* label;
};

// In the order of the chip toggle's buttons (blackjack::CHIP_NAMES).
constexpr std::array<ChipLook, blackjack::CHIP_BUTTONS> kChips{{
    {Color::Rgb255(226, 88, 160), "10\u00A2"},
    {Color::Rgb255(70, 176, 232), "$5"},
    {Color::Rgb255(206, 36, 40), "$100"},
    {Color::Rgb255(236, 136, 28), "$10K"},
    {Color::Rgb255(34, 150, 70), "$500K"},
    {Color::Rgb255(40, 64, 196), "$10M"},
}};

// The click handlers keep a reference to the game component, so it must exist before this runs and
// live as long as the buttons can be clicked.
void BuildControls(GameObject& root, BlackjackGame& game) {
    const auto railButton = [&root](std::string name, float x, float width, std::string caption, Color top,
                                    Color bottom) -> Button& {
        Button& button =
            AddActionButton(root, std::move(name), {x, kRailY}, width, std::move(caption), top, bottom, 34);
        // The action button's 96 units would reach from 497 up to 545, beyond the canvas edge at
        // 540; with 72 the rail ends at 533.
        button.Object().SetSize({width, 72.0F});
        return button;
    };
    railButton("m_exitButton", -820.0F, 220.0F, "EXIT", Color::Rgb255(120, 30, 30), Color::Rgb255(60, 10, 10))
        .AddClickHandler([&game](GameObject&) { game.ClickedExitButton(); });
    AddText(root, "m_balanceLabel", {.position = {-330.0F, kRailY}, .size = {220.0F, 60.0F}}, "BALANCE",
            Bold(32, TextAlign::Right), blackjack_art::kFeltText);
    // Left-aligned from -210, while the BALANCE label is right-aligned up to -220, so the 10-unit
    // gap stays the same however long the amount gets.
    AddText(root, "creditsText", {.position = {-20.0F, kRailY}, .size = {380.0F, 64.0F}}, "", Bold(46, TextAlign::Left),
            kGold);
    railButton("m_hintButton", 540.0F, 200.0F, "HINT", Color::Rgb255(40, 120, 200), Color::Rgb255(10, 50, 110))
        .AddClickHandler([&game](GameObject&) { game.ClickedHint(); });
    // Read once while the scene is built, just for the first caption. A later change of the
    // setting has to update the button's text separately.
    const bool warning = CommonMgr::Instance().BlackjackMistakeWarning() != 0;
    railButton("m_warnButton", 800.0F, 260.0F, warning ? "WARN: ON" : "WARN: OFF", Color::Rgb255(90, 90, 100),
               Color::Rgb255(36, 36, 44))
        .AddClickHandler([&game](GameObject&) { game.ClickedMistakeWarning(); });

    GameObject& toggle = Spawn(root, "chipToggle", {.position = {0.0F, kBarY}});
    // kChips, CHIP_NAMES and CHIP_BET_INDEX are parallel arrays of CHIP_BUTTONS entries, so a new
    // chip needs an entry in each. CHIP_VALUES is longer: bet indexes 6 and 7 have no button in
    // this row.
    for (std::size_t index = 0; index < kChips.size(); ++index) {
        const ChipLook& look = kChips[index];
        // A step of 118 with 108-wide chips leaves gaps of 10. The centres run from -866 to -276
        // (-866 + 5 * 118), so the row ends at -222, before the Deal button's left edge at -160.
        Button& chip = AddButton(toggle, blackjack::CHIP_NAMES[index],
                                 {.position = {-866.0F + 118.0F * static_cast<float>(index), 0.0F}, .size = {108.0F, 108.0F}},
                                 {.sprite = blackjack_art::Chip(160, look.colour, look.label)});
        // A copy per chip, captured by value, because the handler runs long after the loop
        // variable is gone.
        const int betIndex = blackjack::CHIP_BET_INDEX[index];
        chip.AddClickHandler([&game, betIndex](GameObject&) { game.OnClickedChip(betIndex); });
    }
    // Has no image: it merely marks the spot near the middle of the chip row to which the sweep
    // slides the bet badges.
    Spawn(root, "chipTray", {.position = {-560.0F, kBarY}});

    AddActionButton(root, "dealButton", {-50.0F, kBarY}, 220.0F, "Deal", Color::Rgb255(40, 170, 80),
                    Color::Rgb255(10, 90, 40))
        .AddClickHandler([&game](GameObject&) { game.Deal(); });
    AddActionButton(root, "standButton", {200.0F, kBarY}, 240.0F, "Stand", Color::Rgb255(200, 50, 50),
                    Color::Rgb255(110, 16, 16))
        .AddClickHandler([&game](GameObject&) { game.Stand(); });
    // Lies exactly on top of standButton, with the same position and width. Neither is hidden
    // here, so which of the two the player sees is left to the game's button states.
    AddActionButton(root, "clearButton", {200.0F, kBarY}, 240.0F, "Clear", Color::Rgb255(150, 150, 160),
                    Color::Rgb255(70, 70, 80))
        .AddClickHandler([&game](GameObject&) { game.ClearBet(); });
    AddActionButton(root, "doubleDownButton", {490.0F, kBarY}, 300.0F, "Double Down", Color::Rgb255(236, 170, 30),
                    Color::Rgb255(150, 90, 0), 36)
        .AddClickHandler([&game](GameObject&) { game.DoubleDown(); });
    AddActionButton(root, "splitButton", {790.0F, kBarY}, 240.0F, "Split", Color::Rgb255(60, 110, 220),
                    Color::Rgb255(20, 40, 120))
        .AddClickHandler([&game](GameObject&) { game.Split(); });
    // Fills the strip from -406 to -366, between the bet badges, whose chips end at -365 on the
    // canvas, and the chip row, which starts at -420. There is hardly room to move or enlarge any
    // of the three alone.
    AddText(root, "m_statusText", {.position = {0.0F, -386.0F}, .size = {900.0F, 40.0F}}, "", Bold(30),
            blackjack_art::kFeltText);
}

// ---- panels ------------------------------------------------------------------------

GameObject& AddPlatePanel(GameObject& root, std::string name, Vec2 position, Vec2 size) {
    // Panels start hidden. Their depth of -20 puts them in front of the hands' labels at -2 and
    // behind the loading overlay at -30.
    Image& plate = AddImage(root, std::move(name),
                            {.position = position, .size = size, .depth = -20.0F, .active = Activity::Inactive},
                            blackjack_art::Plate(static_cast<int>(size.x), static_cast<int>(size.y)));
    // Blocking is the default so that a question keeps clicks from the controls under it; panels
    // that only display something switch it back to Pass.
    plate.Object().SetInputBlocking(InputBlocking::Block);
    return plate.Object();
}

Button& AddAnswerButton(GameObject& panel, std::string name, Vec2 position, float width, std::string caption, Color top,
                        Color bottom) {
    // The lower height matters in the insurance panel, which is 162 high: centred at -34, a
    // 72-high button ends at -70, inside the plate's edge at -81, while 96 would end at -82 and
    // run into the question above.
    Button& button = AddActionButton(panel, std::move(name), position, width, std::move(caption), top, bottom);
    button.Object().SetSize({width, 72.0F});
    return button;
}

void BuildPanels(GameObject& root, BlackjackGame& game) {
    const Color green = Color::Rgb255(40, 170, 80);
    const Color darkGreen = Color::Rgb255(10, 90, 40);
    const Color red = Color::Rgb255(200, 50, 50);
    const Color darkRed = Color::Rgb255(110, 16, 16);

    // The question sits in the gap between the dealer's cards and the player's, so both
    // hands stay in view while the player decides.
    GameObject& insurance = AddPlatePanel(root, "insurancePanel", {0.0F, 63.0F}, {820.0F, 162.0F});
    AddText(insurance, "m_insuranceText", {.position = {0.0F, 38.0F}, .size = {780.0F, 56.0F}},
            "Would you like insurance?", Bold(40));
    AddAnswerButton(insurance, "YesButton", {-150.0F, -34.0F}, 220.0F, "Yes", green, darkGreen)
        .AddClickHandler([&game](GameObject&) { game.InsuranceYes(); });
    AddAnswerButton(insurance, "NoButton", {150.0F, -34.0F}, 220.0F, "No", red, darkRed)
        .AddClickHandler([&game](GameObject&) { game.InsuranceNo(); });

    // Between the dealer's cards and the player's, over the printed rules.
    GameObject& over = AddPlatePanel(root, "gameOverPanel", {0.0F, 62.0F}, {560.0F, 150.0F});
    // Nothing here needs an answer, so input goes through to whatever lies beneath while the
    // winnings are shown.
    over.SetInputBlocking(InputBlocking::Pass);
    AddText(over, "m_winTitleText", {.position = {0.0F, 34.0F}, .size = {520.0F, 56.0F}}, "WIN", Bold(44), kGold);
    AddText(over, "gameOverText", {.position = {0.0F, -28.0F}, .size = {520.0F, 66.0F}}, "", Bold(56));

    GameObject& hint = AddPlatePanel(root, "m_hintPanel", {670.0F, 70.0F}, {460.0F, 320.0F});
    hint.SetInputBlocking(InputBlocking::Pass);
    AddText(hint, "m_hintTitle", {.position = {0.0F, 124.0F}, .size = {420.0F, 50.0F}}, "STRATEGY HINT", Bold(36), kGold);
    // This text and m_hintValues share one box, one aligned left and the other right, which makes
    // two columns. Rows line up only while both use the same font size and the same line breaks,
    // so change them together.
    AddText(hint, "m_hintText", {.position = {0.0F, -34.0F}, .size = {424.0F, 240.0F}}, "",
            {.fontSize = 30, .weight = FontWeight::Bold, .align = TextAlign::Left, .verticalAlign = VerticalAlign::Top});
    AddText(hint, "m_hintValues", {.position = {0.0F, -34.0F}, .size = {424.0F, 240.0F}}, "",
            {.fontSize = 30, .weight = FontWeight::Bold, .align = TextAlign::Right, .verticalAlign = VerticalAlign::Top});

    // Keeps the blocking from AddPlatePanel, since a move is held back until the player picks one
    // of the two answers.
    GameObject& mistake = AddPlatePanel(root, "m_mistakePanel", {0.0F, 40.0F}, {1000.0F, 330.0F});
    AddText(mistake, "m_mistakeText", {.position = {0.0F, 60.0F}, .size = {920.0F, 150.0F}}, "",
            {.fontSize = 42, .weight = FontWeight::Bold, .wrap = TextWrap::Wrap});
    // The colours are turned round compared with the insurance question: red goes on with the
    // warned move and green backs out.
    AddAnswerButton(mistake, "m_mistakeGoOnButton", {-190.0F, -90.0F}, 300.0F, "PLAY IT", red, darkRed)
        .AddClickHandler([&game](GameObject&) { game.MistakeGoOn(); });
    AddAnswerButton(mistake, "m_mistakeCancelButton", {190.0F, -90.0F}, 300.0F, "CANCEL", green, darkGreen)
        .AddClickHandler([&game](GameObject&) { game.MistakeCancel(); });

    AddBusyOverlay(root, {.depth = -30.0F});
}

// ---- scene -------------------------------------------------------------------------

void BuildBlackjackScene(Scene& scene) {
    // The order matters: the game component comes first because the handlers refer to it, then the
    // views, and the binding last because it looks the views up.
    GameObject& root = scene.Root();
    // Depth falls towards the viewer: the felt at 10, card places at 5, labels at -2, panels at
    // -20 and the loading overlay at -30.
    AddImage(root, "m_felt", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, blackjack_art::Felt());
    BlackjackGame& game = Spawn(root, "BlackjackGame", {}).AddComponent<BlackjackGame>();
    // The cards are drawn in the player's colour scheme, as at the video poker tables.
    card_art::SetFourColourDeck(CommonMgr::Instance().FourColourDeck() != 0);

    AddImage(root, "m_shoe", {.position = kShoePosition, .size = {200.0F, 150.0F}, .depth = 4.0F},
             blackjack_art::Shoe(200, 150));
    AddImage(root, "discardPile", {.position = kDiscardPosition, .size = {170.0F, 230.0F}, .depth = 5.0F},
             blackjack_art::CardPlace(170, 230));

    // The dealer's hand hangs directly under the root and gets no bet badge, while the player's
    // two hands share the Player parent; the bound paths differ accordingly.
    BuildHand(root, "Dealer", kDealerPosition);
    GameObject& player = Spawn(root, "Player", {.position = kPlayerPosition});
    GameObject& standard = BuildHand(player, "standardHand", {0.0F, 0.0F});
    GameObject& split = BuildHand(player, "splitHand", {kSplitHandX, 0.0F});
    // The split hand has no place of its own on the felt until a pair is split.
    split.FindChild("cardPlace")->SetActive(false);
    BuildBetBadge(standard, "imgTotalBet", "TotalBetText");
    BuildBetBadge(split, "imgSplitBet", "SplitBetText");

    BuildControls(root, game);
    BuildPanels(root, game);
    // Must follow every Spawn and Add call above, as the fields are filled from objects found by
    // name. A view added to BlackjackGame needs both an object here and an entry in Fields().
    BindFields(root, game, BlackjackGame::Fields());
    // The same seat number picks the slot in m_hands and the set of paths, so both must keep the
    // order standard, split, dealer.
    for (std::size_t seat = 0; seat < game.m_hands.size(); ++seat) {
        BindFields(root, game.m_hands[seat], HandViews::Fields(seat));
    }
}

} // namespace

// Only files the builder under the scene's name; nothing is built by this call, which has to come
// before the scene is first asked for.
void RegisterBlackjackScene() { SceneRegistry::Register(std::string(scene_names::BLACKJACK), BuildBlackjackScene); }

} // namespace casino
