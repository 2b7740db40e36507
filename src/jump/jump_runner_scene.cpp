// The jump runner's layout: the sky behind a camera that holds the physics world (three
// scrolling landscape layers, the pillars and the character); the score, the balance
// and the free-play clock along the top; the labels that slide in and out; a red flash
// over everything; and a tap area that makes the character jump.

#include <string>

#include <fmt/format.h>

#include "jump/game_manager.h"
#include "jump/jump_art.h"
#include "jump/runner_parts.h"
#include "platform/engine/input.h"
#include "platform/engine/object_templates.h"
#include "platform/engine/controller_click.h"
#include "platform/engine/ui.h"

namespace casino::jump {

namespace {

using namespace jump_art;

// A press anywhere the buttons do not take is a tap.
class TapArea : public Component, public PointerHandler {
public:
    explicit TapArea(GameManager& manager) : m_manager(manager) {}
    void OnPointerDown(const PointerEvent&) override { m_manager.Tap(); }

private:
    // A plain reference, so the manager has to live as long as this area; the scene hangs both
    // under the same root.
    GameManager& m_manager;
};

// The text style shared by the title, the amounts and the sliding labels. Shrink lets a longer
// text, such as a growing balance, fit its box, and the outline and shadow keep it readable over
// the moving landscape.
TextStyle Heading(int size) {
    return {.fontSize = size,
            .weight = FontWeight::Bold,
            .fit = TextFit::Shrink,
            .shadow = Color::Rgb255(0, 0, 0, 190),
            .outline = Color::Rgb255(80, 30, 0, 230),
            .outlineWidth = 4};
}

// A layer of five 16-unit tiles, enough to cover the screen at every offset of its
// 32-unit repeat.
void AddLayer(GameObject& world, const Player& player, int index, float parallax, float y, float height, Sprite art,
              float depth) {
    constexpr float kTile = 16.0F * GameManager::UNIT;
    GameObject& layer = Spawn(world, fmt::format("Scroll ({})", index), {.position = {0.0F, y}, .depth = depth});
    // The tiles are centred from -16 to 48 units, so together they span -24 to 56. Scrolled by
    // almost a full repeat of 32 they span -56 to 24, which still reaches 24 units to either side
    // of the centre. The repeat is exactly two tiles, so the jump back does not show.
    for (int tile = -1; tile <= 3; ++tile) {
        // The 2 extra canvas units make neighbouring tiles overlap, which hides hairline gaps
        // between them. Pass lets a press go through the scenery.
        AddImage(layer, fmt::format("Tile ({})", tile + 1),
                 {.position = {static_cast<float>(tile) * kTile, 0.0F}, .size = {kTile + 2.0F, height}}, art)
            .Object()
            .SetInputBlocking(InputBlocking::Pass);
    }
    layer.AddComponent<Scroll>(parallax, player);
}

void RegisterPillarTemplate() {
    // The bottom and top columns are placed by their centres, half a length beyond the gap's
    // edges, so the opening is 2 × GAP_HALF high. With a centre of 0, a half of 2 and a length of
    // 6, the bottom column would sit at -5 and end at -2. Turning the top one by 180 degrees
    // brings its cap down to the gap.
    ObjectTemplates::Register(std::string(GameManager::PILLAR_TEMPLATE), [](GameObject& pillar) {
        constexpr float U = GameManager::UNIT;
        const Vec2 size{GameManager::PILLAR_WIDTH * U, GameManager::PILLAR_LENGTH * U};
        const float bottom = GameManager::GAP_CENTRE - GameManager::GAP_HALF - GameManager::PILLAR_LENGTH / 2;
        const float top = GameManager::GAP_CENTRE + GameManager::GAP_HALF + GameManager::PILLAR_LENGTH / 2;
        AddImage(pillar, "Bottom", {.position = {0.0F, bottom * U}, .size = size}, Column());
        AddImage(pillar, "Top", {.position = {0.0F, top * U}, .size = size, .rotation = 180.0F}, Column());
    });
}

} // namespace

void BuildJumpRunnerScene(Scene& scene) {
    // The template is registered before the manager exists, so pillars can be made from it as soon
    // as the manager runs.
    RegisterPillarTemplate();
    GameObject& root = scene.Root();
    constexpr float U = GameManager::UNIT;
    // A larger depth lies further back: the sky at 50 is behind the camera's world at 10, and the
    // flash at -30 is in front.
    AddImage(root, "Sky", {.size = {1920.0F, 1080.0F}, .depth = 50.0F}, Sky());

    GameObject& managerObject = Spawn(root, std::string(GameManager::OBJECT_NAME), {});
    GameManager& manager = managerObject.AddComponent<GameManager>();
    // The button callbacks reach the manager through this handle instead of holding a reference to
    // it.
    const ObjectHandle handle = managerObject.Handle();

    GameObject& cam = Spawn(root, "cam", {.depth = 10.0F});
    GameObject& world = Spawn(cam, "World", {.position = {0.0F, GameManager::WORLD_Y}});
    GameObject& playerObject = Spawn(world, "Player", {.size = {90.0F, 76.0F}, .depth = -1.0F});
    // The picture is a child of its own because Player::Tilt rotates only this object, leaving the
    // player object upright.
    Image& sprite = AddImage(playerObject, "Sprite", {.size = {110.0F, 92.0F}}, Flyer());
    Player& player = playerObject.AddComponent<Player>(sprite.Object());
    // The player has to exist before the layers, since each Scroll keeps a reference to it. Small
    // factors make the distant layers drift slowly. By depth the mountains (6) and hills (5) lie
    // behind the pillars (2), the character (-1) comes before those, and the ground (-2) covers
    // the pillars' feet. The ground's centre is 80 below GROUND_TOP, half its height of 160, so
    // its upper edge meets that line.
    AddLayer(world, player, 0, 0.1F, 1.6F * U, 600.0F, Mountains(), 6.0F);
    AddLayer(world, player, 1, 0.4F, -1.2F * U, 520.0F, Hills(), 5.0F);
    Spawn(world, "Pillars", {.depth = 2.0F});
    // The ground rides as fast as the pillars.
    AddLayer(world, player, 2, PILLAR_SPEED, GameManager::GROUND_TOP * U - 80.0F, 160.0F, Ground(), -2.0F);

    // The panel is invisible and is there only to receive presses over the full screen.
    Panel& tap = AddPanel(root, "TapArea", {.size = {1920.0F, 1080.0F}, .depth = 5.0F}, {.fill = Color::Clear()});
    tap.Object().AddComponent<TapArea>(manager);

    // The top bar.
    GameObject& score = AddImage(root, "GameScore", {.position = {-730.0F, 440.0F}, .size = {380.0F, 110.0F}}, Plate()).Object();
    AddText(score, "Label", {.position = {0.0F, 28.0F}, .size = {340.0F, 34.0F}}, "WON",
            {.fontSize = 26, .weight = FontWeight::Bold}, kCream.WithAlpha(0.75F));
    AddText(score, "Text", {.position = {0.0F, -14.0F}, .size = {340.0F, 58.0F}}, "$0", Heading(50), kGold);
    // This text is fixed and has to be changed together with the rules: 50 pillars × 200 cents =
    // $100.
    AddText(root, "BestScore", {.position = {-730.0F, 362.0F}, .size = {380.0F, 40.0F}}, "50 PILLARS PAY $100",
            {.fontSize = 26, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)}, kCream);
    GameObject& credits =
        AddImage(root, "Credits Plate", {.position = {730.0F, 440.0F}, .size = {380.0F, 110.0F}}, Plate()).Object();
    AddText(credits, "Label", {.position = {0.0F, 28.0F}, .size = {340.0F, 34.0F}}, "CREDITS",
            {.fontSize = 26, .weight = FontWeight::Bold}, kCream.WithAlpha(0.75F));
    AddText(credits, "m_CreditsText", {.position = {0.0F, -14.0F}, .size = {340.0F, 58.0F}}, "0", Heading(46), kGold);
    AddText(root, "Title", {.position = {0.0F, 450.0F}, .size = {800.0F, 110.0F}}, "JUMP RUNNER", Heading(92), kCream);

    // The labels that slide in and out, and the start.
    AddText(root, "AreYouReady", {.position = {0.0F, 200.0F}, .size = {1100.0F, 150.0F}}, "ARE YOU READY?", Heading(120),
            kGold);
    AddText(root, "TapToJump", {.position = {0.0F, 60.0F}, .size = {1000.0F, 70.0F}}, "TAP OR PRESS SPACE TO JUMP",
            Heading(52), kCream);
    GameObject& over = Spawn(root, "GameOver", {.position = {0.0F, 200.0F}, .size = {1100.0F, 150.0F}});
    AddText(over, "Text", {.size = {1100.0F, 150.0F}}, "GAME OVER", Heading(140), Color::Rgb255(255, 90, 70));
    // The button and its two texts are children of one object, so moving or hiding that object
    // takes them along.
    GameObject& start = Spawn(root, "StartButton", {.position = {0.0F, -150.0F}});
    Button& startButton = AddButton(start, "Button", {.size = {420.0F, 130.0F}},
                                    {.caption = "PLAY FREE",
                                     .captionStyle = {.fontSize = 52, .weight = FontWeight::Bold,
                                                      .shadow = Color::Rgb255(0, 0, 0, 150)},
                                     .sprite = ButtonFace("runner-green", Color::Rgb255(80, 200, 90), Color::Rgb255(20, 100, 40))});
    OnClickOf<GameManager>(startButton, handle, [](GameManager& mgr) { mgr.Run_FreeGameButtonClick(); });
    AddText(start, "Free Label", {.position = {0.0F, -105.0F}, .size = {420.0F, 44.0F}}, "NEXT FREE RUN",
            {.fontSize = 28, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)}, kCream);
    AddText(start, "NextFreeTurnTimerText", {.position = {0.0F, -155.0F}, .size = {420.0F, 60.0F}}, "START", Heading(50),
            kGold);
    Button& exit = AddButton(root, "m_btnExit", {.position = {-800.0F, -450.0F}, .size = {240.0F, 100.0F}},
                             {.caption = "EXIT",
                              .captionStyle = {.fontSize = 44, .weight = FontWeight::Bold},
                              .sprite = ButtonFace("runner-red", Color::Rgb255(220, 70, 60), Color::Rgb255(110, 20, 20))});
    OnClickOf<GameManager>(exit, handle, [](GameManager& mgr) { mgr.ClickedExit(); });

    // The tint's zero alpha keeps the red picture invisible until something raises it.
    Image& flash = AddImage(root, "DamageSprite", {.size = {1920.0F, 1080.0F}, .depth = -30.0F}, Flash(),
                            Color{1.0F, 1.0F, 1.0F, 0.0F});
    // The flash covers the screen in front of the buttons and the tap area even while invisible,
    // so without Pass it would swallow their presses.
    flash.Object().SetInputBlocking(InputBlocking::Pass);

    // Binding comes last, when the whole tree stands under the root, since a field can only be
    // tied to an object that already exists.
    BindFields(root, manager, GameManager::Fields());
}

void RegisterJumpRunnerScene() { SceneRegistry::Register(std::string(scene_names::JUMP_RUNNER), BuildJumpRunnerScene); }

} // namespace casino::jump
