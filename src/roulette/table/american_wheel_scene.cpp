// The layout of the roulette table scene. Sections:
//   bindings   the controller's declared objects
//   table      the top bar, the betting layout with its spaces and highlights, the
//              history panel, the chip selector and the button row
//   wheel      the bowl, the turning rotor, the ball and the spin panel
//   scene      the builder and its registration

#include <string>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "roulette/rules/roulette_numbers.h"
#include "roulette/table/american_wheel.h"
#include "roulette/table/roulette_art.h"
#include "state/scene_names.h"

namespace casino {

namespace {

using roulette_art::CELL_HEIGHT;
using roulette_art::CELL_WIDTH;
using roulette_art::kGold;

// The middle of the betting layout on the canvas, and the layout cell shown there.
constexpr Vec2 kBoardCentre{-110.0F, 96.0F};
// The printed cells run from -1 to 13 across and from -2 to 3 upwards, so their middle is (6,
// 0.5). This pair has to agree with the edge, column and row constants behind the LayoutBoard
// sprite, or the buttons would drift away from the print.
constexpr Vec2 kBoardMiddleCell{6.0F, 0.5F};
constexpr float kTopBarY = 470.0F;
// Canvas y grows upwards from the middle. The board reaches down to 96 - 244 = -148 and the
// tallest button of this row reaches up to -245, so there is a clear gap between them.
constexpr float kButtonRowY = -300.0F;
constexpr Vec2 kWheelCentre{-330.0F, 0.0F};

// Turns layout cells into canvas units, with the middle cell pinned to the board's centre. Cell
// (0, 0) comes out at x = -110 - 6 * 100 = -710 and y = 96 - 0.5 * 96 = 48. The highlights and the
// bet buttons both go through here, so they stay lined up with each other.
Vec2 OnBoard(const float x, const float y) {
    return {kBoardCentre.x + (x - kBoardMiddleCell.x) * CELL_WIDTH, kBoardCentre.y + (y - kBoardMiddleCell.y) * CELL_HEIGHT};
}

const TextStyle kLabelStyle{.fontSize = 24, .weight = FontWeight::Bold};
// Shrink lets a long amount take smaller type instead of running out of its box.
const TextStyle kValueStyle{.fontSize = 40, .weight = FontWeight::Bold, .fit = TextFit::Shrink};

// A panel of the top bar: a caption over a value.
GameObject& AddInfoPanel(GameObject& parent, const std::string& name, const Vec2 position, const float width,
                         const std::string& caption, const std::string& valueName) {
    // The sprite is drawn at the panel's own size, so it shows unstretched. The width loses any
    // fraction on its way to int, so pass whole widths.
    Image& panel = AddImage(parent, name, {.position = position, .size = {width, 96.0F}},
                            roulette_art::Panel(static_cast<int>(width), 96));
    // Measured from the panel's middle, the caption takes heights 11 to 41 and the value -39 to
    // 11, so the two boxes meet without overlapping.
    AddText(panel.Object(), "Caption", {.position = {0.0F, 26.0F}, .size = {width - 20.0F, 30.0F}}, caption, kLabelStyle,
            kGold);
    AddText(panel.Object(), valueName, {.position = {0.0F, -14.0F}, .size = {width - 30.0F, 50.0F}}, "0", kValueStyle);
    return panel.Object();
}

// A button of the row with its own label object.
Button& AddRowButton(GameObject& parent, const std::string& name, const std::string& labelName, const std::string& caption,
                     const Vec2 position, const Vec2 size, const Color top, const Color bottom) {
    Button& button = AddButton(parent, name, {.position = position, .size = size},
                               {.sprite = roulette_art::ButtonFace(static_cast<int>(size.x), static_cast<int>(size.y), top, bottom)});
    // The label sits 2 units above the middle because ButtonFace keeps the lowest 4 pixels for the
    // shadow. The visible face is 4 shorter than the sprite, which puts its centre 2 higher.
    AddText(button.Object(), labelName, {.position = {0.0F, 2.0F}, .size = size}, caption, {.fontSize = 38, .weight = FontWeight::Bold});
    return button;
}

void BuildTopBar(GameObject& table, AmericanWheel& wheel) {
    Button& exit = AddRowButton(table, "m_exitButton", "Text", "EXIT", {-820.0F, kTopBarY}, {190.0F, 84.0F},
                                Color::Rgb255(150, 40, 30), Color::Rgb255(80, 14, 10));
    // The handler holds a reference to the component, as do the others in these builders, so the
    // component has to exist before the buttons are made and must outlive them.
    exit.AddClickHandler([&wheel](GameObject&) { wheel.ClickedExitButton(); });
    AddInfoPanel(table, "BalancePanel", {-470.0F, kTopBarY}, 400.0F, "BALANCE", "balanceText");
    AddInfoPanel(table, "StartPanel", {-40.0F, kTopBarY}, 360.0F, "TOTAL BET", "totalbetText");
    // Here the value stands beside its caption, not under it: the caption box spans -120 to 20
    // across the panel and the coloured background 22 to 118.
    Image& result = AddImage(table, "ResultPanel", {.position = {330.0F, kTopBarY}, .size = {260.0F, 96.0F}},
                             roulette_art::Panel(260, 96));
    AddText(result.Object(), "Caption", {.position = {-50.0F, 0.0F}, .size = {140.0F, 40.0F}}, "RESULT", kLabelStyle, kGold);
    Image& background = AddImage(result.Object(), "HitBallBackground", {.position = {70.0F, 0.0F}, .size = {96.0F, 76.0F}},
                                 {}, Color::Rgb255(8, 108, 8));
    AddText(background.Object(), "resultText", {.size = {90.0F, 70.0F}}, "", {.fontSize = 50, .weight = FontWeight::Bold});
}

void BuildBoard(GameObject& table, AmericanWheel& wheel) {
    const Vec2 middle = kBoardCentre;
    // The size must match the LayoutBoard sprite: 14 * 100 + 8 = 1408 by 5 * 96 + 8 = 488, where
    // the extra 8 gives a 4 pixel margin on each side. A larger depth lies further back, so the
    // print at 3 is behind the highlights at 2, the bet buttons at 1 and the pile layer at 0.
    AddImage(table, "LayoutBoard", {.position = middle, .size = {CELL_WIDTH * 14.0F + 8.0F, CELL_HEIGHT * 5.0F + 8.0F}, .depth = 3.0F},
             roulette_art::LayoutBoard())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    GameObject& highlights = Spawn(table, "Highlights", {.depth = 2.0F});
    // Each slot gets one light, inactive at first. The slot names the object, while the number
    // behind it picks the straight space that sets the light's place and size, so a cell larger
    // than the usual one is covered whole.
    for (int slot = 0; slot < roulette::POCKET_COUNT; ++slot) {
        const roulette::BetSpaceDef& space = roulette::StraightSpace(roulette::NumberOfSlot(slot));
        Image& light = AddImage(highlights, AmericanWheel::HighlightName(static_cast<std::size_t>(slot)),
                                {.position = OnBoard(space.x, space.y),
                                 .size = {space.width * CELL_WIDTH, space.height * CELL_HEIGHT},
                                 .active = Activity::Inactive},
                                roulette_art::ResultHighlight());
        light.Object().SetInputBlocking(InputBlocking::Pass);
    }
    // The spaces: invisible buttons over the printed cells; the small ones on the lines
    // lie nearer, so a press on a line takes the split, street or corner there.
    GameObject& spaces = Spawn(table, "BetSpaces", {.depth = 1.0F});
    for (const roulette::BetSpaceDef& space : roulette::AmericanLayout()) {
        // An empty label marks a space on the lines. LayoutBoard skips spaces by the same test, so
        // giving such a space a label would both print it as a cell and move its button further
        // back.
        const bool onLine = space.label.empty();
        Button& button = AddButton(spaces, AmericanWheel::BetSpaceName(static_cast<std::size_t>(space.index)),
                                   {.position = OnBoard(space.x, space.y),
                                    .size = {space.width * CELL_WIDTH, space.height * CELL_HEIGHT},
                                    .depth = onLine ? 0.0F : 1.0F},
                                   {.fill = Color::White(), .cornerRadius = 6.0F});
        // Unseen until the pointer is over it: then a faint light shows what a chip would cover.
        button.SetColors({.normal = Color::Clear(), .highlighted = Color::Rgb255(255, 250, 210, 70),
                          .pressed = Color::Rgb255(255, 250, 210, 110), .disabled = Color::Clear()});
        // The handler copies the layout's own index, the same number that BetSpaceName puts into
        // the button's name, so a click and the bound field speak of the same space.
        const int index = space.index;
        button.AddClickHandler([&wheel, index](GameObject&) { wheel.ClickedBetSpace(index); });
    }
    // Created empty. Depth 0 puts whatever is hung under it in front of the print, the lights and
    // the bet buttons.
    Spawn(table, "m_pileLayer", {.depth = 0.0F});
    // Two bare markers outside the felt, whose edges lie 540 above and below the middle: this one
    // is below the canvas, the next one above it.
    Spawn(table, "winningPosition", {.position = {-110.0F, -620.0F}});
    Spawn(table, "losingPosition", {.position = {-110.0F, 640.0F}});
}

void BuildHistory(GameObject& table) {
    Image& panel = AddImage(table, "HistoryPanel", {.position = {790.0F, 96.0F}, .size = {250.0F, 640.0F}},
                            roulette_art::Panel(250, 640));
    GameObject& p = panel.Object();
    AddText(p, "Caption", {.position = {0.0F, 292.0F}, .size = {230.0F, 34.0F}}, "LAST 20", kLabelStyle, kGold);
    // Top alignment makes both history columns fill downwards from the same height, however many
    // entries each holds. They are 90 wide and centred at -50 and 50, which leaves 10 units
    // between them.
    const TextStyle column{.fontSize = 21, .weight = FontWeight::Bold, .verticalAlign = VerticalAlign::Top, .wrap = TextWrap::Wrap};
    AddText(p, "redHistoryText", {.position = {-50.0F, 10.0F}, .size = {90.0F, 520.0F}}, "", column,
            Color::Rgb255(255, 90, 80));
    AddText(p, "blackHistoryText", {.position = {50.0F, 10.0F}, .size = {90.0F, 520.0F}}, "", column, Color::White());
    AddText(p, "HotCaption", {.position = {-60.0F, -258.0F}, .size = {100.0F, 28.0F}}, "HOT", {.fontSize = 22, .weight = FontWeight::Bold},
            Color::Rgb255(255, 140, 60));
    AddText(p, "m_hotText", {.position = {30.0F, -258.0F}, .size = {170.0F, 28.0F}}, "-", {.fontSize = 22, .fit = TextFit::Shrink});
    AddText(p, "ColdCaption", {.position = {-60.0F, -292.0F}, .size = {100.0F, 28.0F}}, "COLD",
            {.fontSize = 22, .weight = FontWeight::Bold}, Color::Rgb255(120, 190, 255));
    AddText(p, "m_coldText", {.position = {30.0F, -292.0F}, .size = {170.0F, 28.0F}}, "-", {.fontSize = 22, .fit = TextFit::Shrink});
}

void BuildButtonRow(GameObject& table, AmericanWheel& wheel) {
    for (int i = 0; i < roulette::CHIP_COUNT; ++i) {
        // The chips are 94 wide and 104 apart: chip 0 is centred at -790 and chip 7 at -62, just
        // left of the REBET button. The name carries the index in brackets, while Fields() lists
        // the bare m_btnRLBet, so both have to keep the same stem.
        Button& chip = AddButton(table, "m_btnRLBet[" + std::to_string(i) + "]",
                                 {.position = {-790.0F + 104.0F * static_cast<float>(i), kButtonRowY}, .size = {94.0F, 94.0F}},
                                 {.sprite = roulette_art::Chip(i)});
        // The loop variable is captured by value, since it is gone by the time a click arrives.
        chip.AddClickHandler([&wheel, i](GameObject&) { wheel.ClickedBetButton(i); });
    }
    // The ring starts on chip 0. It lies in front of the chips and is larger than them, 116
    // against 94, so it must let input pass or the selected chip could not be pressed.
    AddImage(table, "m_chipSelection", {.position = {-790.0F, kButtonRowY}, .size = {116.0F, 116.0F}, .depth = -1.0F},
             roulette_art::ChipSelectedRing())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);

    // The two leading spaces push the word to the right and leave room for the check mark, which
    // is a text object at x = -66 despite its name.
    Button& rebet = AddRowButton(table, "m_btnRebet", "m_txtRLRebet", "  REBET", {110.0F, kButtonRowY}, {200.0F, 84.0F},
                                 Color::Rgb255(60, 70, 90), Color::Rgb255(24, 28, 40));
    AddText(rebet.Object(), "rebetCheckImg", {.position = {-66.0F, 2.0F}, .size = {40.0F, 40.0F}}, "\u2714",
            {.fontSize = 34, .weight = FontWeight::Bold}, Color::Rgb255(120, 255, 120));
    rebet.AddClickHandler([&wheel](GameObject&) { wheel.ClickedReBetButton(); });
    Button& undo = AddRowButton(table, "undoButton", "undoText", "UNDO", {330.0F, kButtonRowY}, {200.0F, 84.0F},
                                Color::Rgb255(60, 70, 90), Color::Rgb255(24, 28, 40));
    undo.AddClickHandler([&wheel](GameObject&) { wheel.Undo(); });
    Button& clear = AddRowButton(table, "clearButton", "clearText", "CLEAR", {550.0F, kButtonRowY}, {200.0F, 84.0F},
                                 Color::Rgb255(60, 70, 90), Color::Rgb255(24, 28, 40));
    clear.AddClickHandler([&wheel](GameObject&) { wheel.ClearBets(); });
    Button& spin = AddRowButton(table, "spinButton", "spinText", "SPIN", {800.0F, kButtonRowY}, {250.0F, 110.0F},
                                Color::Rgb255(240, 190, 40), Color::Rgb255(170, 100, 10));
    spin.AddClickHandler([&wheel](GameObject&) { wheel.Spin(); });

    // The title and the hint share one position. At depth -3 against 2, the title covers the hint
    // whenever both are active.
    Panel& rebetTitle = AddPanel(table, "m_RebetTitle", {.position = {-110.0F, -430.0F}, .size = {720.0F, 70.0F}, .depth = -3.0F},
                                 {.fill = Color::Rgb255(0, 0, 0, 190), .cornerRadius = 20.0F});
    AddText(rebetTitle.Object(), "Text", {.size = {700.0F, 60.0F}}, "PLACING THE LAST BETS AGAIN", {.fontSize = 34, .weight = FontWeight::Bold},
            kGold);
    AddText(table, "Hint", {.position = {-110.0F, -430.0F}, .size = {1200.0F, 40.0F}, .depth = 2.0F},
            "Pick a chip, touch the layout to bet, then SPIN.", {.fontSize = 26}, Color::Rgb255(220, 240, 220));

    // Centred on the board, at the nearest depth used in the table view, so it shows over the
    // piles and the chips. Input passes through it, so it doesn't block the layout below.
    Image& win = AddImage(table, "winPanel", {.position = {-110.0F, 96.0F}, .size = {620.0F, 230.0F}, .depth = -4.0F},
                          roulette_art::Panel(620, 230));
    win.Object().SetInputBlocking(InputBlocking::Pass);
    AddText(win.Object(), "Caption", {.position = {0.0F, 56.0F}, .size = {580.0F, 60.0F}}, "YOU WIN", {.fontSize = 52, .weight = FontWeight::Bold},
            kGold);
    AddText(win.Object(), "winText", {.position = {0.0F, -36.0F}, .size = {580.0F, 90.0F}}, "0",
            {.fontSize = 80, .weight = FontWeight::Bold, .fit = TextFit::Shrink});
}

void BuildWheel(GameObject& root) {
    // The wheel view is a sibling of m_TableView and starts inactive. Being separate trees under
    // the root, the two can be switched on and off independently.
    GameObject& view = Spawn(root, "m_WheelView", {.active = Activity::Inactive});
    // The image sizes come from the same functions that size the sprites, so one canvas unit is
    // one sprite pixel and bowl, rotor and ball keep a common scale. The bowl is 994 wide, which
    // fits the canvas height of 1080.
    const auto bowl = static_cast<float>(roulette_art::BowlPixels());
    const auto rotor = static_cast<float>(roulette_art::RotorPixels());
    const auto ballSize = static_cast<float>(roulette_art::BallPixels());
    GameObject& wheel = Spawn(view, "Wheel", {.position = kWheelCentre});
    AddImage(wheel, "Bowl", {.size = {bowl, bowl}, .depth = 2.0F}, roulette_art::Bowl());
    // The rotor is an object of its own so that it can turn while the bowl stays still. It shares
    // the bowl's centre, and the ball at depth 0 lies in front of both.
    AddImage(wheel, "m_rotor", {.size = {rotor, rotor}, .depth = 1.0F}, roulette_art::Rotor());
    AddImage(wheel, "ball", {.size = {ballSize, ballSize}, .depth = 0.0F}, roulette_art::Ball());

    Image& panel = AddImage(view, "SpinPanel", {.position = {640.0F, 0.0F}, .size = {520.0F, 560.0F}}, roulette_art::Panel(520, 560));
    AddText(panel.Object(), "m_wheelStatusText", {.position = {0.0F, 200.0F}, .size = {480.0F, 70.0F}}, "NO MORE BETS",
            {.fontSize = 48, .weight = FontWeight::Bold}, kGold);
    AddText(panel.Object(), "m_wheelResultText", {.position = {0.0F, 20.0F}, .size = {300.0F, 200.0F}}, "",
            {.fontSize = 150, .weight = FontWeight::Bold});
    AddText(panel.Object(), "m_wheelBetText", {.position = {0.0F, -190.0F}, .size = {480.0F, 50.0F}}, "",
            {.fontSize = 34, .weight = FontWeight::Bold, .fit = TextFit::Shrink});
}

} // namespace

// ---- bindings ------------------------------------------------------------------------------

std::string AmericanWheel::BetSpaceName(const std::size_t index) {
    // Index 12 gives "m_betSpaces[12]". BuildBoard and Fields() both call this, so the built name
    // and the bound name can't differ.
    return "m_betSpaces[" + std::to_string(index) + "]";
}

std::string AmericanWheel::HighlightName(const std::size_t slot) {
    // The slot is turned into its number first, so the object is named after the number and not
    // after its position in the array.
    return roulette::HighlightName(roulette::NumberOfSlot(static_cast<int>(slot)));
}

// Maps object names in the scene to members of the component. The strings must equal the names
// given in the Build functions, so renaming an object means changing its entry here too. The bet
// spaces and highlights pass a naming function instead of a string. The table is built on the
// first call and shared afterwards.
const BoundFields<AmericanWheel>& AmericanWheel::Fields() {
    static const BoundFields<AmericanWheel> fields{
        {"m_TableView", &AmericanWheel::m_TableView},
        {"m_WheelView", &AmericanWheel::m_WheelView},
        {"m_exitButton", &AmericanWheel::m_exitButton},
        {"spinButton", &AmericanWheel::spinButton},
        {"undoButton", &AmericanWheel::undoButton},
        {"clearButton", &AmericanWheel::clearButton},
        {"spinText", &AmericanWheel::spinText},
        {"undoText", &AmericanWheel::undoText},
        {"clearText", &AmericanWheel::clearText},
        {"totalbetText", &AmericanWheel::totalbetText},
        {"balanceText", &AmericanWheel::balanceText},
        {"StartPanel", &AmericanWheel::StartPanel},
        {"ResultPanel", &AmericanWheel::ResultPanel},
        {"BalancePanel", &AmericanWheel::BalancePanel},
        {"resultText", &AmericanWheel::resultText},
        {"HitBallBackground", &AmericanWheel::HitBallBackground},
        {"winPanel", &AmericanWheel::winPanel},
        {"winText", &AmericanWheel::winText},
        {"redHistoryText", &AmericanWheel::redHistoryText},
        {"blackHistoryText", &AmericanWheel::blackHistoryText},
        {"m_hotText", &AmericanWheel::m_hotText},
        {"m_coldText", &AmericanWheel::m_coldText},
        {"m_btnRLBet", &AmericanWheel::m_btnRLBet},
        {"m_chipSelection", &AmericanWheel::m_chipSelection},
        {"m_btnRebet", &AmericanWheel::m_btnRebet},
        {"rebetCheckImg", &AmericanWheel::rebetCheckImg},
        {"m_txtRLRebet", &AmericanWheel::m_txtRLRebet},
        {"m_RebetTitle", &AmericanWheel::m_RebetTitle},
        {&AmericanWheel::m_betSpaces, &AmericanWheel::BetSpaceName},
        {&AmericanWheel::m_highlights, &AmericanWheel::HighlightName},
        {"m_pileLayer", &AmericanWheel::m_pileLayer},
        {"winningPosition", &AmericanWheel::winningPosition},
        {"losingPosition", &AmericanWheel::losingPosition},
        {"m_rotor", &AmericanWheel::m_rotor},
        {"ball", &AmericanWheel::ball},
        {"m_wheelStatusText", &AmericanWheel::m_wheelStatusText},
        {"m_wheelBetText", &AmericanWheel::m_wheelBetText},
        {"m_wheelResultText", &AmericanWheel::m_wheelResultText},
    };
    return fields;
}

// ---- scene --------------------------------------------------------------------------------

void RegisterAmericanWheelScene() {
    // The builder fills an empty scene in a fixed order: the component first, because the click
    // handlers refer to it, then the two views, and the binding at the end.
    SceneRegistry::Register(std::string(scene_names::ROULETTE), [](Scene& scene) {
        GameObject& root = scene.Root();
        // Depth 10 keeps the felt behind everything else built here.
        AddImage(root, "Felt", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, roulette_art::Felt())
            .Object()
            .SetInputBlocking(InputBlocking::Pass);
        AmericanWheel& wheel = Spawn(root, "AmericanWheel", {}).AddComponent<AmericanWheel>();
        GameObject& table = Spawn(root, "m_TableView", {});
        BuildTopBar(table, wheel);
        BuildBoard(table, wheel);
        BuildHistory(table);
        BuildButtonRow(table, wheel);
        BuildWheel(root);
        // This has to stay last: binding by name can only succeed for objects that already exist,
        // and the wheel's parts are made by the call just above.
        BindFields(root, wheel, AmericanWheel::Fields());
    });
}

} // namespace casino
