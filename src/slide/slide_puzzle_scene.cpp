// The slide puzzle's layout: the menu with the free play and the paid plays, and the play
// screen with the grid on the left and the picture, the clock and the choices on the
// right. A backdrop over the whole screen keeps every press away from the lobby below.

#include <string>

#include <fmt/format.h>

#include "minigame/busy_overlay.h"
#include "platform/engine/controller_click.h"
#include "platform/engine/ui.h"
#include "services/bank_art.h"
#include "slide/game_controller.h"
#include "slide/slide_art.h"

namespace casino {

namespace {

using namespace slide_art;

const TextStyle kLabel{.fontSize = 30, .weight = FontWeight::Bold};

// The size is given twice, here for the layout and again in the call that draws `face`. Callers
// keep the two equal, as with {420, 120} and GreenButton(420, 120), so that the face is drawn at
// the size it is shown.
Button& AddFaceButton(GameObject& parent, std::string name, Vec2 position, Vec2 size, std::string caption,
                      Sprite face) {
    return AddButton(parent, std::move(name), {.position = position, .size = size},
                     {.caption = std::move(caption),
                      .captionStyle = {.fontSize = 44, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 140)},
                      .sprite = std::move(face)});
}

// Builds the first screen: a card for the free play, a card for the paid plays and the exit
// button. Objects named after a controller field, such as "m_WinPriceFree", are looked up by that
// name through Fields(), so renaming one means changing the table too. Names with spaces, such as
// "Free Header", are not in the table and those texts stay as written here.
void BuildMenu(GameObject& root, ObjectHandle controller) {
    GameObject& menu = Spawn(root, "mainmenuPanel", {.size = {1920.0F, 1080.0F}});
    AddText(menu, "Menu Subtitle", {.position = {0.0F, 350.0F}, .size = {1200.0F, 50.0F}},
            "Slide the tiles back into the picture and win", {.fontSize = 34}, kCream.WithAlpha(0.85F));

    // The texts and the button are children of the card, so their positions count from its centre:
    // the header at 236 on a card at -40 stands at 196 on the screen.
    GameObject& free = AddImage(menu, "Free Card", {.position = {-380.0F, -40.0F}, .size = {640.0F, 620.0F}, .depth = 2.0F},
                                Card(640, 620))
                           .Object();
    AddText(free, "Free Header", {.position = {0.0F, 236.0F}, .size = {560.0F, 70.0F}}, "FREE PLAY", bank_art::Heading(52), kGold);
    AddText(free, "Free Note", {.position = {0.0F, 180.0F}, .size = {560.0F, 40.0F}}, "ONE EVERY 5 HOURS", kLabel,
            kCream.WithAlpha(0.75F));
    // Only a starting text. The controller reaches it through its m_WinPriceFree field and can
    // replace it.
    AddText(free, "m_WinPriceFree", {.position = {0.0F, 90.0F}, .size = {420.0F, 110.0F}}, "100",
            {.fontSize = 96, .weight = FontWeight::Bold, .fit = TextFit::Shrink, .shadow = Color::Rgb255(0, 0, 0, 180)},
            kGold);
    AddImage(free, "m_CreditUnitFree", {.position = {-220.0F, 90.0F}, .size = {80.0F, 80.0F}}, bank_art::Coin());
    AddText(free, "Next Free Label", {.position = {0.0F, -10.0F}, .size = {560.0F, 40.0F}}, "NEXT FREE PLAY", kLabel,
            kCream.WithAlpha(0.75F));
    // Starts with the same word as GameController::READY_TEXT, but as a separate literal, so a
    // change of wording has to be made in both places.
    AddText(free, "NextFreeTurnTimerText", {.position = {0.0F, -70.0F}, .size = {560.0F, 80.0F}}, "READY",
            {.fontSize = 64, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kTeal);
    // The handler captures nothing; OnClickOf gets the handle and passes the controller in when
    // the button is clicked.
    OnClickOf<GameController>(AddFaceButton(free, "m_FreeGameButton", {0.0F, -205.0F}, {420.0F, 120.0F}, "PLAY FREE",
                          GreenButton(420, 120)),
            controller, [](GameController& game) { game.SP_FreeGameButtonClick(); });

    GameObject& paid = AddImage(menu, "Paid Card", {.position = {380.0F, -40.0F}, .size = {640.0F, 620.0F}, .depth = 2.0F},
                                Card(640, 620))
                           .Object();
    AddText(paid, "Paid Header", {.position = {0.0F, 236.0F}, .size = {560.0F, 70.0F}}, "PAID PLAYS", bank_art::Heading(52), kGold);
    AddText(paid, "Paid Note", {.position = {0.0F, 180.0F}, .size = {560.0F, 40.0F}}, "EACH SOLVED PUZZLE PAYS", kLabel,
            kCream.WithAlpha(0.75F));
    AddText(paid, "m_WinPricePaidTop", {.position = {0.0F, 90.0F}, .size = {420.0F, 110.0F}}, "1,000",
            {.fontSize = 96, .weight = FontWeight::Bold, .fit = TextFit::Shrink, .shadow = Color::Rgb255(0, 0, 0, 180)},
            kGold);
    AddImage(paid, "m_CreditUnitPaid", {.position = {-240.0F, 90.0F}, .size = {80.0F, 80.0F}}, bank_art::Coin());
    AddText(paid, "Pack Label", {.position = {0.0F, 4.0F}, .size = {560.0F, 36.0F}}, "A PACK OF 3 PLAYS PAYS UP TO",
            {.fontSize = 26, .weight = FontWeight::Bold}, kCream.WithAlpha(0.75F));
    // The starting texts agree with each other: three plays at 1,000 make 3,000. Change one and
    // the other has to follow.
    AddText(paid, "m_WinPricePaid", {.position = {0.0F, -36.0F}, .size = {300.0F, 44.0F}}, "3,000",
            {.fontSize = 38, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    // Right-aligned and ending at -70 + 150 = 80, while the number after it is left-aligned from
    // 160 - 60 = 100. The gap of 20 therefore stays the same however many digits the number has.
    AddText(paid, "Plays Left Label", {.position = {-70.0F, -100.0F}, .size = {300.0F, 56.0F}}, "PLAYS LEFT",
            {.fontSize = 34, .weight = FontWeight::Bold, .align = TextAlign::Right}, kCream.WithAlpha(0.85F));
    AddText(paid, "SPAvailibleText", {.position = {160.0F, -100.0F}, .size = {120.0F, 70.0F}}, "0",
            {.fontSize = 56, .weight = FontWeight::Bold, .align = TextAlign::Left}, kTeal);
    // Shares its place with the buy button below, both centred at (0, -205). Both are created
    // active here, so which of them the player sees is decided through the bound m_PlayPaidButton
    // and m_BuyButton fields.
    OnClickOf<GameController>(AddFaceButton(paid, "m_PlayPaidButton", {0.0F, -205.0F}, {420.0F, 120.0F}, "PLAY", BlueButton(420, 120)),
            controller, [](GameController& game) { game.SP_PaidGameButtonClick(); });
    // Made without a caption of its own because it carries two texts: the fixed offer on the left
    // and the price on the right, which is a separate bound object so that it can change alone.
    // Together they span -220 to 225, inside the button's 240 on either side.
    Button& buy = AddButton(paid, "m_BuyButton", {.position = {0.0F, -205.0F}, .size = {480.0F, 120.0F}},
                            {.sprite = OrangeButton(480, 120)});
    AddText(buy.Object(), "Buy Caption", {.position = {-70.0F, 4.0F}, .size = {300.0F, 80.0F}}, "BUY 3 PLAYS",
            {.fontSize = 40, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, Color::Rgb255(52, 28, 4));
    AddText(buy.Object(), "m_PriceText", {.position = {150.0F, 4.0F}, .size = {150.0F, 70.0F}}, "WAIT",
            {.fontSize = 40, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCream);
    OnClickOf<GameController>(buy, controller, [](GameController& game) { game.SP_BuyButtonClick(); });

    // A child of the menu, so it disappears with it: the lobby is reached from the menu, and the
    // play screen's own button leads back to the menu. It has no entry in Fields(), since only its
    // click is used.
    OnClickOf<GameController>(AddButton(menu, "m_MenuExitButton", {.position = {866.0F, 460.0F}, .size = {104.0F, 104.0F}},
                      {.sprite = bank_art::ExitButton()}),
            controller, [](GameController& game) { game.ExitToLobby(); });
}

// Builds the second screen, inactive from the start while the menu is active, so the scene opens
// on the menu. The controller switches between the two through mainmenuPanel and gamePanel.
void BuildPlayScreen(GameObject& root, ObjectHandle controller) {
    GameObject& game = Spawn(root, "gamePanel", {.size = {1920.0F, 1080.0F}, .active = Activity::Inactive});
    // Shared by the frame and the grid, so that moving the board keeps them together.
    constexpr Vec2 kGridAt{-330.0F, -40.0F};
    // Set 4 lower than the grid because the well in the frame's picture lies a little above the
    // picture's middle.
    AddImage(game, "Grid Frame", {.position = {kGridAt.x, kGridAt.y - 4.0F}, .size = {820.0F, 830.0F}, .depth = 2.0F},
             GridFrame(820));
    // Left empty here. Its side is the controller's GRID_SIDE, from which TileSize() divides the
    // tiles: 760 / 4 = 190 each for a 4 x 4 puzzle. A size written out here could drift from the
    // tiles.
    Spawn(game, "puzzleGrid", {.position = kGridAt, .size = {GameController::GRID_SIDE, GameController::GRID_SIDE}});

    GameObject& side =
        AddImage(game, "Side Card", {.position = {560.0F, -40.0F}, .size = {600.0F, 900.0F}, .depth = 2.0F}, Card(600, 900))
            .Object();
    AddImage(side, "Picture Frame", {.position = {0.0F, 250.0F}, .size = {336.0F, 336.0F}}, GridFrame(336));
    // Added without a sprite, since the picture differs from play to play; the controller holds
    // the image through its field.
    AddImage(side, "m_ImagePuzzleOrigin", {.position = {0.0F, 254.0F}, .size = {290.0F, 290.0F}, .depth = -1.0F});
    AddText(side, "textTime", {.position = {-120.0F, 40.0F}, .size = {240.0F, 80.0F}}, "00:00",
            {.fontSize = 64, .weight = FontWeight::Bold}, kCream);
    AddText(side, "textMoves", {.position = {140.0F, 40.0F}, .size = {260.0F, 80.0F}}, "MOVES 0",
            {.fontSize = 44, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kTeal);
    AddText(side, "Prize Label", {.position = {-80.0F, -40.0F}, .size = {200.0F, 50.0F}}, "PRIZE",
            {.fontSize = 34, .weight = FontWeight::Bold, .align = TextAlign::Right}, kCream.WithAlpha(0.75F));
    // Left-aligned from 160 - 120 = 40, just right of the label's end at 20, so a longer prize
    // grows away from the label.
    AddText(side, "m_RewardText", {.position = {160.0F, -40.0F}, .size = {240.0F, 60.0F}}, "100",
            {.fontSize = 48, .weight = FontWeight::Bold, .align = TextAlign::Left}, kGold);

    // The two size buttons span -240 to -10 and 10 to 240, which together match the 480 width of
    // the shuffle button under them.
    OnClickOf<GameController>(AddFaceButton(side, "m_3x3Button", {-125.0F, -160.0F}, {230.0F, 100.0F}, "3 x 3", BlueButton(230, 100)),
            controller, [](GameController& g) { g.SP_3x3ButtonClick(); });
    OnClickOf<GameController>(AddFaceButton(side, "m_4x4Button", {125.0F, -160.0F}, {230.0F, 100.0F}, "4 x 4", BlueButton(230, 100)),
            controller, [](GameController& g) { g.SP_4x4ButtonClick(); });
    OnClickOf<GameController>(AddFaceButton(side, "m_RestartButton", {0.0F, -285.0F}, {480.0F, 100.0F}, "NEW SHUFFLE",
                          OrangeButton(480, 100)),
            controller, [](GameController& g) { g.RestartGame(); });

    // Lies over the size and shuffle buttons: it covers -305 to -75, and they stand between -335
    // and -110. It starts inactive, and those buttons have to be hidden whenever it is shown.
    GameObject& result = AddPanel(side, "m_ResultText",
                                  {.position = {0.0F, -190.0F}, .size = {520.0F, 230.0F}, .active = Activity::Inactive},
                                  {.fill = Color::Rgb255(0, 0, 0, 120), .cornerRadius = 28.0F})
                             .Object();
    AddText(result, "Solved Title", {.position = {0.0F, 70.0F}, .size = {480.0F, 80.0F}}, "SOLVED!", bank_art::Heading(64), kGold);
    // This text and the reward below start empty, as there is no result to show until a puzzle is
    // solved.
    AddText(result, "m_ResultMovesText", {.position = {0.0F, 0.0F}, .size = {480.0F, 50.0F}}, "",
            {.fontSize = 32, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCream);
    AddText(result, "m_ResultRewardText", {.position = {0.0F, -66.0F}, .size = {480.0F, 70.0F}}, "",
            {.fontSize = 56, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 180)}, kGold);
    // Its top edge is at -370 + 50 = -320, below the result panel's lower edge at -305, so the way
    // back to the menu stays uncovered after a solve.
    OnClickOf<GameController>(AddFaceButton(side, "m_TopExitButton", {0.0F, -370.0F}, {420.0F, 100.0F}, "MENU", GreenButton(420, 100)),
            controller, [](GameController& g) { g.ToMainMenu(); });
}

} // namespace

// Pairs object names with the controller's pointer members, which may point to objects, texts,
// images, buttons or the overlay. The table is a function-local static, built on the first call
// and shared by later ones, so returning a reference is fine. Each string must equal the name
// given to the object when it was added; a new bound object needs a member, an entry here and a
// matching name.
const BoundFields<GameController>& GameController::Fields() {
    static const BoundFields<GameController> fields{
        {"mainmenuPanel", &GameController::mainmenuPanel},
        {"gamePanel", &GameController::gamePanel},
        {"puzzleGrid", &GameController::puzzleGrid},
        {"m_LoadingPanel", &GameController::m_LoadingPanel},
        {"m_ImagePuzzleOrigin", &GameController::m_ImagePuzzleOrigin},
        {"textTime", &GameController::textTime},
        {"textMoves", &GameController::textMoves},
        {"CurrentCoinsText", &GameController::CurrentCoinsText},
        {"NextFreeTurnTimerText", &GameController::NextFreeTurnTimerText},
        {"SPAvailibleText", &GameController::SPAvailibleText},
        {"m_PriceText", &GameController::m_PriceText},
        {"m_RewardText", &GameController::m_RewardText},
        {"m_BuyButton", &GameController::m_BuyButton},
        {"m_PlayPaidButton", &GameController::m_PlayPaidButton},
        {"m_FreeGameButton", &GameController::m_FreeGameButton},
        {"m_3x3Button", &GameController::m_3x3Button},
        {"m_4x4Button", &GameController::m_4x4Button},
        {"m_RestartButton", &GameController::m_RestartButton},
        {"m_TopExitButton", &GameController::m_TopExitButton},
        {"m_ResultText", &GameController::m_ResultText},
        {"m_ResultMovesText", &GameController::m_ResultMovesText},
        {"m_ResultRewardText", &GameController::m_ResultRewardText},
        {"m_WinPriceFree", &GameController::m_WinPriceFree},
        {"m_WinPricePaid", &GameController::m_WinPricePaid},
        {"m_WinPricePaidTop", &GameController::m_WinPricePaidTop},
        {"m_CreditUnitFree", &GameController::m_CreditUnitFree},
        {"m_CreditUnitPaid", &GameController::m_CreditUnitPaid},
    };
    return fields;
}

// Builds the whole scene under its root. The order matters: the controller comes before the two
// screens because their buttons need its handle, and the binding comes last because it looks for
// objects that must already exist.
void BuildSlidePuzzleScene(Scene& scene) {
    GameObject& root = scene.Root();
    // Over the lobby: the backdrop takes every press meant for it.
    casino::Panel& backdrop = AddPanel(root, "Backdrop", {.size = {1920.0F, 1080.0F}, .depth = 30.0F},
                                       {.fill = Color::Rgb255(0, 0, 0, 255)});
    // The picture lets presses through, leaving the backdrop under it as the one object that stops
    // them.
    AddImage(backdrop.Object(), "Background", {.size = {1920.0F, 1080.0F}}, Background())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);

    GameObject& controllerObject = Spawn(root, std::string(GameController::OBJECT_NAME), {});
    GameController& controller = controllerObject.AddComponent<GameController>();
    // Buttons are given a handle instead of a reference, so no click handler holds a raw pointer
    // to the controller.
    const ObjectHandle handle = controllerObject.Handle();

    AddText(root, "Title", {.position = {-560.0F, 462.0F}, .size = {700.0F, 100.0F}}, "SLIDE PUZZLE", bank_art::Heading(72), kGold);
    // Title and coins hang from the root and not from either screen, so both stay in view when the
    // menu and the play screen change places.
    casino::Panel& coins = AddPanel(root, "Coins Plate", {.position = {300.0F, 462.0F}, .size = {560.0F, 90.0F}},
                                    {.fill = Color::Rgb255(0, 0, 0, 150), .cornerRadius = 45.0F});
    AddImage(coins.Object(), "Coins Mark", {.position = {-236.0F, 0.0F}, .size = {70.0F, 70.0F}}, bank_art::Coin());
    AddText(coins.Object(), "CurrentCoinsText", {.position = {30.0F, 0.0F}, .size = {440.0F, 70.0F}}, "$0.00",
            {.fontSize = 50, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCream);

    BuildMenu(root, handle);
    BuildPlayScreen(root, handle);
    // Its depth of -30 is the lowest in the scene, opposite the backdrop's 30, which puts it in
    // front of both screens.
    AddBusyOverlay(root, {.depth = -30.0F});
    BindFields(root, controller, GameController::Fields());
}

// Only hands over the builder under the scene's name; nothing is built by this call itself.
void RegisterSlidePuzzleScene() { SceneRegistry::Register(std::string(GameController::SCENE_NAME), BuildSlidePuzzleScene); }

} // namespace casino
