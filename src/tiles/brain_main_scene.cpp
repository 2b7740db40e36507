// The memory-tiles scene's layout: the board in the middle, the score on the left, the
// free run's start and the exit on the right, the settings in the corner and the
// congratulation panel over everything.

#include <string>

#include <fmt/format.h>

#include "platform/engine/animation.h"
#include "platform/engine/controller_click.h"
#include "platform/engine/ui.h"
#include "services/bank_art.h"
#include "tiles/game_manager_br.h"
#include "tiles/tiles_art.h"

namespace casino {

namespace {

using namespace tiles_art;

// The common look of the scene's captioned buttons: one size and one caption style, with only
// name, place, caption and face differing.
Button& AddFaceButton(GameObject& parent, std::string name, Vec2 position, std::string caption, Sprite face) {
    return AddButton(parent, std::move(name), {.position = position, .size = {360.0F, 120.0F}},
                     {.caption = std::move(caption),
                      .captionStyle = {.fontSize = 50, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 140)},
                      .sprite = std::move(face)});
}

} // namespace

// Builds the whole object tree in one pass: the manager first, so that the buttons can be given
// its handle, then the visible parts, and the field binding last. Positions are relative to the
// parent's centre with y pointing up, so the 1920 by 1080 background spans -960 to 960 and -540 to
// 540. Smaller depths lie nearer the viewer, from 20 for the background down to -10 for the
// congratulation panel.
void BuildBrainMainScene(Scene& scene) {
    GameObject& root = scene.Root();
    AddImage(root, "Background", {.size = {1920.0F, 1080.0F}, .depth = 20.0F}, Background());
    AddText(root, "Title", {.position = {0.0F, 468.0F}, .size = {1000.0F, 100.0F}}, "MEMORY TILES", bank_art::Heading(74), kGold);
    AddText(root, "Subtitle", {.position = {0.0F, 400.0F}, .size = {1100.0F, 50.0F}},
            "Watch the tiles that light up, then tap them all", {.fontSize = 32}, kCream.WithAlpha(0.8F));

    GameObject& managerObject = Spawn(root, std::string(GameManagerBR::OBJECT_NAME), {});
    GameManagerBR& manager = managerObject.AddComponent<GameManagerBR>();
    // The click callbacks are given this handle and receive the manager as an argument, so none of
    // them captures the local reference.
    const ObjectHandle handle = managerObject.Handle();

    // The board, laid out in its own 420 units and drawn larger.
    constexpr Vec2 kBoardHome{0.0F, -50.0F};
    // Children are scaled with the board. Its panel is 480 units high, so the top edge lies at -50
    // + 240 * kBoardScale; compare that with 375, the lower edge of the subtitle, before changing
    // the scale or the home position.
    GameObject& board = Spawn(root, "m_board",
                              {.position = kBoardHome,
                               .size = {memory_tiles::GRID_EDGE_SIZE, memory_tiles::GRID_EDGE_SIZE},
                               .scale = {kBoardScale, kBoardScale}});
    // The panel is 60 units wider than the 420-unit grid, which leaves a rim of 30 on each side.
    AddImage(board, "Board Panel", {.size = {480.0F, 480.0F}, .depth = 5.0F}, BoardPanel());
    // Every tile button the game can need is made here, once, without a position of its own; this
    // loop settles only size, face and index.
    for (int tile = 0; tile < memory_tiles::MAX_TILES; ++tile) {
        Button& button = AddButton(board, fmt::format("m_tiles[{}]", tile), {.size = {100.0F, 100.0F}},
                                   {.sprite = CoveredTile()});
        // The index is captured by value because the loop variable is gone by the time a tile is
        // pressed.
        OnClickOf<GameManagerBR>(button, handle, [tile](GameManagerBR& mgr) { mgr.ClickedTile(tile); });
    }
    Image& check = AddImage(board, "m_checkParticle",
                            {.size = {56.0F, 56.0F}, .depth = -2.0F, .active = Activity::Inactive}, CheckMark());
    // The mark lies in front of the tiles, so without Pass it could take a press meant for the
    // tile beneath it.
    check.Object().SetInputBlocking(InputBlocking::Pass);
    // The clip takes the same home position the board was spawned at. Changing only one of the two
    // would make the shake play around the wrong place.
    board.AddComponent<Animation>().AddClip(Shaking({kBoardHome.x, kBoardHome.y, 0.0F}));

    // The score side.
    GameObject& scorePanel =
        AddImage(root, "Score Panel", {.position = {-700.0F, -50.0F}, .size = {440.0F, 560.0F}, .depth = 6.0F},
                 SidePanel())
            .Object();
    // Shared by the SCORE, BEST and FREE RUN captions, which keeps the two side panels alike.
    const TextStyle label{.fontSize = 34, .weight = FontWeight::Bold};
    const Color labelColour = kCream.WithAlpha(0.75F);
    AddText(scorePanel, "Score Label", {.position = {0.0F, 215.0F}, .size = {380.0F, 50.0F}}, "SCORE", label,
            labelColour);
    AddText(scorePanel, "m_scoreText", {.position = {0.0F, 140.0F}, .size = {380.0F, 100.0F}}, "0", bank_art::Heading(92), kGold);
    AddText(scorePanel, "Best Label", {.position = {0.0F, 50.0F}, .size = {380.0F, 50.0F}}, "BEST", label,
            labelColour);
    AddText(scorePanel, "m_bestScoreText", {.position = {0.0F, -10.0F}, .size = {380.0F, 70.0F}}, "0",
            {.fontSize = 60, .weight = FontWeight::Bold}, kCream);
    // Shrink lets a longer level text fit the 400 units, which leave 20 free on each side of the
    // 440-unit panel.
    AddText(scorePanel, "m_levelText", {.position = {0.0F, -130.0F}, .size = {400.0F, 70.0F}}, "LEVEL 1",
            {.fontSize = 52, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCyan);
    AddText(scorePanel, "m_remainedText", {.position = {0.0F, -210.0F}, .size = {380.0F, 50.0F}}, "",
            {.fontSize = 36, .weight = FontWeight::Bold}, kCream);

    // The play side.
    GameObject& playPanel =
        AddImage(root, "Play Panel", {.position = {700.0F, -50.0F}, .size = {440.0F, 560.0F}, .depth = 6.0F},
                 SidePanel())
            .Object();
    AddText(playPanel, "Free Run Label", {.position = {0.0F, 215.0F}, .size = {380.0F, 50.0F}}, "FREE RUN", label,
            labelColour);
    AddText(playPanel, "m_freeTurnTimerText", {.position = {0.0F, 150.0F}, .size = {380.0F, 70.0F}}, "PLAY",
            {.fontSize = 56, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    OnClickOf<GameManagerBR>(AddFaceButton(playPanel, "m_startButton", {0.0F, 40.0F}, "START", GreenButton()), handle,
            [](GameManagerBR& mgr) { mgr.StartGame(); });
    // Takes the same place as START, and neither button is created inactive, so this layout alone
    // does not decide which of the two is seen.
    OnClickOf<GameManagerBR>(AddFaceButton(playPanel, "m_endGameButton", {0.0F, 40.0F}, "END GAME", RedButton()), handle,
            [](GameManagerBR& mgr) { mgr.EndGame(); });
    // With buttons 120 high, START covers -20 to 100 and EXIT covers -170 to -50, which leaves a
    // gap of 30 between them.
    OnClickOf<GameManagerBR>(AddFaceButton(playPanel, "m_exitButton", {0.0F, -110.0F}, "EXIT", RedButton()), handle,
            [](GameManagerBR& mgr) { mgr.ClickedExit(); });
    AddText(playPanel, "Pay Note", {.position = {0.0F, -220.0F}, .size = {400.0F, 44.0F}}, "EVERY TILE PAYS 1 COIN",
            {.fontSize = 28, .weight = FontWeight::Bold}, kCream.WithAlpha(0.7F));

    OnClickOf<GameManagerBR>(AddButton(root, "m_settingsButton", {.position = {870.0F, 460.0F}, .size = {110.0F, 110.0F}},
                      {.sprite = GearButton()}),
            handle, [](GameManagerBR& mgr) { mgr.ClickedSettings(); });

    // The congratulation panel dims everything and takes every press.
    Panel& dim = AddPanel(root, "m_congratulationPanel",
                          {.size = {1920.0F, 1080.0F}, .depth = -10.0F, .active = Activity::Inactive},
                          {.fill = Color::Rgb255(0, 0, 0, 150)});
    // A child of the dimming panel, not of the root, so that the result and its button appear and
    // vanish together with it.
    GameObject& result = AddImage(dim.Object(), "Result Panel", {.size = {900.0F, 560.0F}}, ResultPanel()).Object();
    AddText(result, "m_congratulationTitle", {.position = {0.0F, 170.0F}, .size = {800.0F, 90.0F}}, "GAME OVER",
            bank_art::Heading(64), kCream);
    AddText(result, "m_creditText", {.position = {0.0F, 30.0F}, .size = {800.0F, 120.0F}}, "GET 0 COINS",
            {.fontSize = 84, .weight = FontWeight::Bold, .fit = TextFit::Shrink, .shadow = Color::Rgb255(0, 0, 0, 180)},
            kGold);
    OnClickOf<GameManagerBR>(AddFaceButton(result, "m_congratulationOkButton", {0.0F, -160.0F}, "OK", GreenButton()), handle,
            [](GameManagerBR& mgr) { mgr.ClickedCongratulationOk(); });

    // Has to stay last: it is handed the root to bind the manager's fields, and objects added
    // after this call would not be there to bind.
    BindFields(root, manager, GameManagerBR::Fields());
}

void RegisterBrainMainScene() {
    // Only hands over the builder; nothing is built yet. The name must be one of those in
    // scene_names::ALL.
    SceneRegistry::Register(std::string(GameManagerBR::SCENE_NAME), BuildBrainMainScene);
}

} // namespace casino
