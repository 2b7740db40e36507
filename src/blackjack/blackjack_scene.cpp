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
#include "minigame/busy_overlay.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "state/common_mgr.h"

namespace casino {
namespace {

using blackjack::BlackjackGame;
using blackjack::HandViews;
using blackjack_art::kGold;

// ---- geometry ----------------------------------------------------------------------

constexpr Vec2 kDealerPosition{0.0F, 250.0F};
constexpr Vec2 kPlayerPosition{0.0F, -128.0F};
constexpr float kSplitHandX = 330.0F;
constexpr float kRailY = 497.0F;
constexpr float kBarY = -474.0F;
constexpr Vec2 kShoePosition{800.0F, 300.0F};
constexpr Vec2 kDiscardPosition{-800.0F, 300.0F};

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 200);

TextStyle Bold(int size, TextAlign align = TextAlign::Center) {
    return {.fontSize = size, .weight = FontWeight::Bold, .align = align, .fit = TextFit::Shrink, .shadow = kShadow};
}

Button& AddActionButton(GameObject& parent, std::string name, Vec2 position, float width, std::string caption,
                        Color top, Color bottom) {
    const int w = static_cast<int>(width);
    return AddButton(parent, std::move(name), {.position = position, .size = {width, 96.0F}},
                     {.caption = std::move(caption), .captionStyle = Bold(40),
                      .sprite = blackjack_art::ButtonFace(w, 96, top, bottom)});
}

// ---- hands -------------------------------------------------------------------------

HandViews BuildHand(GameObject& parent, std::string name, Vec2 position, bool playerHand) {
    HandViews views;
    GameObject& hand = Spawn(parent, std::move(name), {.position = position});
    views.hand = &hand;
    AddImage(hand, "cardPlace", {.position = {0.0F, 0.0F}, .size = {170.0F, 230.0F}, .depth = 5.0F},
             blackjack_art::CardPlace(170, 230));
    views.m_cards = &Spawn(hand, "tableCards", {});
    Image& badge = AddImage(hand, "scorePanel", {.position = {-190.0F, 50.0F}, .size = {92.0F, 92.0F}, .depth = -2.0F,
                                                 .active = Activity::Inactive},
                            blackjack_art::TotalBadge(92));
    views.scorePanel = &badge.Object();
    views.scoreOutput = &AddText(badge.Object(), "scoreOutput", {.size = {80.0F, 70.0F}}, "0", Bold(46));
    Image& label = AddImage(hand, "outcomePanel", {.position = {0.0F, -136.0F}, .size = {300.0F, 62.0F}, .depth = -2.0F,
                                                  .active = Activity::Inactive},
                            blackjack_art::Plate(300, 62));
    views.outcomePanel = &label.Object();
    views.outcomeText = &AddText(label.Object(), "outcomeText", {.size = {280.0F, 54.0F}}, "", Bold(38), kGold);
    views.splitArrow = &AddImage(hand, "splitArrow", {.position = {0.0F, 160.0F}, .size = {64.0F, 64.0F},
                                                      .active = Activity::Inactive},
                                 blackjack_art::SplitArrow(64))
                            .Object();
    (void)playerHand;
    return views;
}

// A bet badge under a player hand: a chip and the amount.
GameObject& BuildBetBadge(GameObject& hand, std::string name, Text*& amount, std::string textName) {
    GameObject& badge = Spawn(hand, std::move(name), {.position = {0.0F, -206.0F}, .active = Activity::Inactive});
    AddImage(badge, "chip", {.position = {-92.0F, 0.0F}, .size = {62.0F, 62.0F}},
             blackjack_art::Chip(96, Color::Rgb255(210, 40, 40), ""));
    amount = &AddText(badge, std::move(textName), {.position = {40.0F, 0.0F}, .size = {210.0F, 50.0F}}, "",
                      Bold(38, TextAlign::Left));
    return badge;
}

// ---- controls ----------------------------------------------------------------------

struct ChipSpec {
    const char* name;
    int betIndex;
    Color colour;
    const char* label;
};

constexpr std::array<ChipSpec, blackjack::CHIP_BUTTONS> kChips{{
    {"pinkChip", 0, Color::Rgb255(226, 88, 160), "10\u00A2"},
    {"blueSkyChip", 1, Color::Rgb255(70, 176, 232), "$5"},
    {"redChip", 2, Color::Rgb255(206, 36, 40), "$100"},
    {"orangeChip", 3, Color::Rgb255(236, 136, 28), "$10K"},
    {"greenChip", 4, Color::Rgb255(34, 150, 70), "$500K"},
    {"blueChip", 5, Color::Rgb255(40, 64, 196), "$10M"},
}};

void BuildControls(GameObject& root, BlackjackGame& game) {
    Button& exit = AddActionButton(root, "m_exitButton", {-820.0F, kRailY}, 220.0F, "EXIT", Color::Rgb255(120, 30, 30),
                                   Color::Rgb255(60, 10, 10));
    exit.AddClickHandler([&game](GameObject&) { game.ClickedExitButton(); });
    exit.Object().SetSize({220.0F, 72.0F});
    AddText(root, "m_balanceLabel", {.position = {-330.0F, kRailY}, .size = {220.0F, 60.0F}}, "BALANCE",
            Bold(32, TextAlign::Right), blackjack_art::kFeltText);
    game.creditsText = &AddText(root, "creditsText", {.position = {-20.0F, kRailY}, .size = {380.0F, 64.0F}}, "",
                                Bold(46, TextAlign::Left), kGold);
    game.m_hintButton = &AddActionButton(root, "m_hintButton", {540.0F, kRailY}, 200.0F, "HINT",
                                         Color::Rgb255(40, 120, 200), Color::Rgb255(10, 50, 110));
    game.m_hintButton->Object().SetSize({200.0F, 72.0F});
    game.m_hintButton->AddClickHandler([&game](GameObject&) { game.ClickedHint(); });
    const bool warning = CommonMgr::Instance().BlackjackMistakeWarning() != 0;
    game.m_warnButton = &AddActionButton(root, "m_warnButton", {800.0F, kRailY}, 260.0F,
                                         warning ? "WARN: ON" : "WARN: OFF", Color::Rgb255(90, 90, 100),
                                         Color::Rgb255(36, 36, 44));
    game.m_warnButton->Object().SetSize({260.0F, 72.0F});
    game.m_warnButton->AddClickHandler([&game](GameObject&) { game.ClickedMistakeWarning(); });

    GameObject& toggle = Spawn(root, "chipToggle", {.position = {0.0F, kBarY}});
    for (std::size_t index = 0; index < kChips.size(); ++index) {
        const ChipSpec& spec = kChips[index];
        Button& chip = AddButton(toggle, spec.name,
                                 {.position = {-866.0F + 118.0F * static_cast<float>(index), 0.0F}, .size = {108.0F, 108.0F}},
                                 {.sprite = blackjack_art::Chip(160, spec.colour, spec.label)});
        const int betIndex = spec.betIndex;
        chip.AddClickHandler([&game, betIndex](GameObject&) { game.OnClickedChip(betIndex); });
        game.m_chips[index] = &chip;
        game.m_chipBetIndex[index] = betIndex;
    }
    game.chipTray = &Spawn(root, "chipTray", {.position = {-560.0F, kBarY}});

    game.dealButton = &AddActionButton(root, "dealButton", {-50.0F, kBarY}, 220.0F, "Deal", Color::Rgb255(40, 170, 80),
                                       Color::Rgb255(10, 90, 40));
    game.dealButton->AddClickHandler([&game](GameObject&) { game.Deal(); });
    game.standButton = &AddActionButton(root, "standButton", {200.0F, kBarY}, 240.0F, "Stand",
                                        Color::Rgb255(200, 50, 50), Color::Rgb255(110, 16, 16));
    game.standButton->AddClickHandler([&game](GameObject&) { game.Stand(); });
    game.clearButton = &AddActionButton(root, "clearButton", {200.0F, kBarY}, 240.0F, "Clear",
                                        Color::Rgb255(150, 150, 160), Color::Rgb255(70, 70, 80));
    game.clearButton->AddClickHandler([&game](GameObject&) { game.ClearBet(); });
    game.doubleDownButton = &AddActionButton(root, "doubleDownButton", {490.0F, kBarY}, 300.0F, "Double Down",
                                             Color::Rgb255(236, 170, 30), Color::Rgb255(150, 90, 0));
    game.doubleDownButton->AddClickHandler([&game](GameObject&) { game.DoubleDown(); });
    game.splitButton = &AddActionButton(root, "splitButton", {790.0F, kBarY}, 240.0F, "Split",
                                        Color::Rgb255(60, 110, 220), Color::Rgb255(20, 40, 120));
    game.splitButton->AddClickHandler([&game](GameObject&) { game.Split(); });
    game.m_statusText = &AddText(root, "m_statusText", {.position = {0.0F, -386.0F}, .size = {900.0F, 40.0F}}, "",
                                 Bold(30), blackjack_art::kFeltText);
}

// ---- panels ------------------------------------------------------------------------

GameObject& AddPlatePanel(GameObject& root, std::string name, Vec2 position, Vec2 size) {
    Image& plate = AddImage(root, std::move(name),
                            {.position = position, .size = size, .depth = -20.0F, .active = Activity::Inactive},
                            blackjack_art::Plate(static_cast<int>(size.x), static_cast<int>(size.y)));
    plate.Object().SetInputBlocking(InputBlocking::Block);
    return plate.Object();
}

void BuildPanels(GameObject& root, BlackjackGame& game) {
    // The question sits in the gap between the dealer's cards and the player's, so both
    // hands stay in view while the player decides.
    GameObject& insurance = AddPlatePanel(root, "insurancePanel", {0.0F, 63.0F}, {820.0F, 162.0F});
    game.insurancePanel = &insurance;
    game.m_insuranceText = &AddText(insurance, "questionText", {.position = {0.0F, 38.0F}, .size = {780.0F, 56.0F}},
                                    "Would you like insurance?", Bold(40));
    Button& yes = AddActionButton(insurance, "YesButton", {-150.0F, -34.0F}, 220.0F, "Yes", Color::Rgb255(40, 170, 80),
                                  Color::Rgb255(10, 90, 40));
    yes.Object().SetSize({220.0F, 72.0F});
    yes.AddClickHandler([&game](GameObject&) { game.InsuranceYes(); });
    Button& no = AddActionButton(insurance, "NoButton", {150.0F, -34.0F}, 220.0F, "No", Color::Rgb255(200, 50, 50),
                                 Color::Rgb255(110, 16, 16));
    no.Object().SetSize({220.0F, 72.0F});
    no.AddClickHandler([&game](GameObject&) { game.InsuranceNo(); });

    // Between the dealer's cards and the player's, over the printed rules.
    GameObject& over = AddPlatePanel(root, "gameOverPanel", {0.0F, 62.0F}, {560.0F, 150.0F});
    over.SetInputBlocking(InputBlocking::Pass);
    game.gameOverPanel = &over;
    game.m_winTitleText = &AddText(over, "m_winTitleText", {.position = {0.0F, 34.0F}, .size = {520.0F, 56.0F}}, "WIN",
                                   Bold(44), kGold);
    game.gameOverText = &AddText(over, "gameOverText", {.position = {0.0F, -28.0F}, .size = {520.0F, 66.0F}}, "",
                                 Bold(56));

    GameObject& hint = AddPlatePanel(root, "m_hintPanel", {670.0F, 70.0F}, {460.0F, 320.0F});
    hint.SetInputBlocking(InputBlocking::Pass);
    game.m_hintPanel = &hint;
    AddText(hint, "m_hintTitle", {.position = {0.0F, 124.0F}, .size = {420.0F, 50.0F}}, "STRATEGY HINT", Bold(36), kGold);
    game.m_hintText = &AddText(hint, "m_hintText", {.position = {0.0F, -34.0F}, .size = {400.0F, 240.0F}}, "",
                               {.fontSize = 32, .weight = FontWeight::Bold, .align = TextAlign::Left,
                                .verticalAlign = VerticalAlign::Top, .wrap = TextWrap::Wrap});

    GameObject& mistake = AddPlatePanel(root, "m_mistakePanel", {0.0F, 40.0F}, {1000.0F, 330.0F});
    game.m_mistakePanel = &mistake;
    game.m_mistakeText = &AddText(mistake, "m_mistakeText", {.position = {0.0F, 60.0F}, .size = {920.0F, 150.0F}}, "",
                                  {.fontSize = 42, .weight = FontWeight::Bold, .wrap = TextWrap::Wrap});
    Button& goOn = AddActionButton(mistake, "m_mistakeGoOnButton", {-190.0F, -90.0F}, 300.0F, "PLAY IT",
                                   Color::Rgb255(200, 50, 50), Color::Rgb255(110, 16, 16));
    goOn.AddClickHandler([&game](GameObject&) { game.MistakeGoOn(); });
    Button& cancel = AddActionButton(mistake, "m_mistakeCancelButton", {190.0F, -90.0F}, 300.0F, "CANCEL",
                                     Color::Rgb255(40, 170, 80), Color::Rgb255(10, 90, 40));
    cancel.AddClickHandler([&game](GameObject&) { game.MistakeCancel(); });

    game.m_LoadingPanel = &AddBusyOverlay(root, {.depth = -30.0F}).Object();
}

// ---- scene -------------------------------------------------------------------------

void BuildBlackjackScene(Scene& scene) {
    GameObject& root = scene.Root();
    AddImage(root, "m_felt", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, blackjack_art::Felt());
    BlackjackGame& game = Spawn(root, "BlackjackGame", {}).AddComponent<BlackjackGame>();

    game.m_shoe = &AddImage(root, "m_shoe", {.position = kShoePosition, .size = {200.0F, 150.0F}, .depth = 4.0F},
                            blackjack_art::Shoe(200, 150))
                       .Object();
    game.discardPile = &AddImage(root, "discardPile", {.position = kDiscardPosition, .size = {170.0F, 230.0F}, .depth = 5.0F},
                                 blackjack_art::CardPlace(170, 230))
                            .Object();

    game.m_hands[2] = BuildHand(root, "Dealer", kDealerPosition, false);
    GameObject& player = Spawn(root, "Player", {.position = kPlayerPosition});
    game.m_hands[0] = BuildHand(player, "standardHand", {0.0F, 0.0F}, true);
    game.m_hands[1] = BuildHand(player, "splitHand", {kSplitHandX, 0.0F}, true);
    game.m_hands[1].hand->Find("cardPlace")->SetActive(false);
    game.imgTotalBet = &BuildBetBadge(*game.m_hands[0].hand, "imgTotalBet", game.m_totalBetText, "TotalBetText");
    game.imgSplitBet = &BuildBetBadge(*game.m_hands[1].hand, "imgSplitBet", game.m_splitBetText, "SplitBetText");

    BuildControls(root, game);
    BuildPanels(root, game);
}

} // namespace

void RegisterBlackjackScene() { SceneRegistry::Register(std::string(BLACKJACK_SCENE), BuildBlackjackScene); }

} // namespace casino
