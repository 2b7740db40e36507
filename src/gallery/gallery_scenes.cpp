// The shooting gallery's two scenes. The game: three rails of targets across a
// fairground booth, each rail a window the targets pop up into from behind its plank;
// the score, time, level and balance along the top; the magazine and the reload button
// along the bottom; the pause and result screens over everything.

#include <string>

#include <fmt/format.h>

#include "gallery/gallery_art.h"
#include "gallery/sgt_game_controller.h"
#include "gallery/sgt_menu_controller.h"
#include "gallery/sgt_target.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/engine/controller_click.h"
#include "platform/engine/ui.h"

namespace casino {

namespace {

using namespace gallery_art;

// The whole field under the targets takes every press as a shot at its point.
class ShootingArea : public Component, public PointerHandler {
public:
    // Keeps a plain reference, so the controller must exist before the area is made and must not
    // go before it. BuildGalleryGameScene adds the manager first for this reason.
    explicit ShootingArea(SGTGameController& controller) : m_controller(controller) {}
    // Passes on every press unfiltered. Shoot itself checks the phase, the pause and the magazine,
    // so those rules stay in one place.
    void OnPointerDown(const PointerEvent& event) override { m_controller.Shoot(event.position); }

private:
    SGTGameController& m_controller;
};

// Has no shrink setting, unlike the button captions, so a longer text or a larger size needs a
// larger box from the caller.
TextStyle Heading(int size) {
    return {.fontSize = size,
            .weight = FontWeight::Bold,
            .shadow = Color::Rgb255(0, 0, 0, 190),
            .outline = Color::Rgb255(90, 30, 0, 230),
            .outlineWidth = 3};
}

// The caption shrinks to fit, so a caption changed at run time, such as SOUND ON to SOUND OFF,
// needs no new size. The name matters where a bound field looks the button up by it.
Button& AddFaceButton(GameObject& parent, std::string name, Vec2 position, std::string caption, Sprite face,
                      Vec2 size = {360.0F, 120.0F}) {
    return AddButton(parent, std::move(name), {.position = position, .size = size},
                     {.caption = std::move(caption),
                      .captionStyle = {.fontSize = 46, .weight = FontWeight::Bold, .fit = TextFit::Shrink,
                                       .shadow = Color::Rgb255(0, 0, 0, 150)},
                      .sprite = std::move(face)});
}

Sprite GreenFace() { return gallery_art::ButtonFace("gallery-green", Color::Rgb255(70, 190, 80), Color::Rgb255(20, 96, 30)); }
Sprite RedFace() { return gallery_art::ButtonFace("gallery-red", Color::Rgb255(220, 70, 60), Color::Rgb255(110, 20, 20)); }
Sprite BrownFace() {
    return gallery_art::ButtonFace("gallery-brown", Color::Rgb255(170, 110, 50), Color::Rgb255(80, 44, 16));
}

// Both scenes stand on this backdrop. Depth falls towards the player: the background at 30 lies
// behind the targets at 10, and the awning at 2 hangs in front of them. The awning lets input
// pass, so a press on it still reaches what lies behind.
void AddBooth(GameObject& root) {
    AddImage(root, "Background", {.size = {1920.0F, 1080.0F}, .depth = 30.0F}, Booth());
    AddImage(root, "Awning", {.position = {0.0F, 505.0F}, .size = {1920.0F, 120.0F}, .depth = 2.0F}, Awning())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
}

// A labelled plate of the top bar with its value text.
Text& AddHudValue(GameObject& parent, const std::string& name, Vec2 at, const char* label, std::string value) {
    // The plate's name gets a suffix, so the bare name belongs to the value text alone and a bound
    // field of that name finds the text, not its plate.
    GameObject& plate =
        AddImage(parent, name + " Plate", {.position = at, .size = {340.0F, 104.0F}, .depth = 1.0F}, HudPlate()).Object();
    AddText(plate, "Label", {.position = {0.0F, 28.0F}, .size = {300.0F, 34.0F}}, label,
            {.fontSize = 26, .weight = FontWeight::Bold}, kCream.WithAlpha(0.75F));
    return AddText(plate, name, {.position = {0.0F, -14.0F}, .size = {300.0F, 56.0F}}, std::move(value),
                   {.fontSize = 48, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
}

// The rows are 240 apart, the height of a target's box, so the boxes of neighbouring rails meet
// without overlapping at scale 1.
constexpr std::array<float, 3> kRailY{230.0F, -10.0F, -250.0F};
// TARGET_COUNT must be a multiple of 3. Otherwise the division drops the remainder and the last
// movingTargets entries get no object, though the controller's Start dereferences each one.
constexpr int kTargetsPerRail = SGTGameController::TARGET_COUNT / 3;

} // namespace

// Builds the object tree in dependency order: the manager first, because targets, shooting area
// and buttons need it, then the pictures and screens, and the field binding last. Many names here
// are keys of SGTGameController::Fields, so renaming an object means changing that table too.
void BuildGalleryGameScene(Scene& scene) {
    GameObject& root = scene.Root();
    AddBooth(root);
    GameObject& managerObject = Spawn(root, std::string(SGTGameController::OBJECT_NAME), {});
    SGTGameController& manager = managerObject.AddComponent<SGTGameController>();
    // The button callbacks reach the controller through this handle and receive it as their
    // argument, so none of them captures a reference to it.
    const ObjectHandle handle = managerObject.Handle();

    // The rails: the middle one runs left, the others right.
    GameObject& field = Spawn(root, "Targets", {.depth = 10.0F});
    for (int rail = 0; rail < 3; ++rail) {
        const float y = kRailY.at(static_cast<std::size_t>(rail));
        // The direction is stored nowhere but in the sign of the target's x scale below. The
        // controller's Start reads it back from there.
        const int direction = rail == 1 ? -1 : 1;
        AddImage(field, fmt::format("Rail ({})", rail),
                 {.position = {0.0F, y - 95.0F}, .size = {1920.0F, 64.0F}, .depth = -3.0F}, RailPlank())
            .Object()
            .SetInputBlocking(InputBlocking::Pass);
        for (int i = 0; i < kTargetsPerRail; ++i) {
            // Numbers the targets rail by rail, so the names fill the movingTargets array without
            // gaps or repeats.
            const int index = rail * kTargetsPerRail + i;
            // Targets stand 525 apart and each rail starts 170 further right, so the rows do not
            // line up: the first targets are at -1050, -880 and -710. The third on the last rail
            // is at -1050 + 1050 + 340 = 340.
            const float x = -1050.0F + static_cast<float>(i) * 525.0F + static_cast<float>(rail) * 170.0F;
            GameObject& target = Spawn(field, fmt::format("movingTargets[{}]", index),
                                       {.position = {x, y}, .size = {200.0F, 240.0F}, .scale = {static_cast<float>(direction), 1.0F}});
            // The window ends at the plank's top edge, so a face that is down is out of sight
            // and out of reach.
            GameObject& window = Spawn(target, "Window", {.position = {0.0F, 10.0F}, .size = {240.0F, 230.0F}});
            // Without clipping, a lowered face would be drawn in full below its window.
            window.SetClipping(Clipping::ClipChildren);
            // The raised position of the face inside its window. The start position and the clips
            // are both derived from it, so they agree on where up and down are.
            const Vec3 up{0.0F, 0.0F, 0.0F};
            // The face starts lowered by DOWN_OFFSET. Indexes 2, 5, 8 and so on get the bullseye
            // and the others the duck; the picture has no say in the points, since HitBonus is
            // told only where the hit was.
            Image& face = AddImage(window, "Face", {.position = {up.x, up.y - SGTTarget::DOWN_OFFSET}, .size = {170.0F, 204.0F}},
                                   index % 3 == 2 ? Bullseye() : Duck());
            // The animation and its clips are ready before SGTTarget is added, because that
            // component is handed the animation, the face and the manager.
            Animation& animation = target.AddComponent<Animation>();
            SGTTarget::AddClips(animation, up);
            target.AddComponent<SGTTarget>(manager, face.Object(), animation);
        }
    }

    // The shooting area takes the presses that no button takes.
    Panel& area = AddPanel(root, "ShootingArea", {.size = {1920.0F, 1080.0F}, .depth = 5.0F}, {.fill = Color::Clear()});
    // At depth 5 the area lies in front of the targets at 10 and behind the game screen at -2. A
    // press on RELOAD or pause therefore goes to the button and costs no round.
    area.Object().AddComponent<ShootingArea>(manager);
    // A fixed pool that Shoot uses in turn, so no object is created per shot. The marks let input
    // pass, or one lying under the pointer would swallow the next shot at the same place.
    for (int i = 0; i < SGTGameController::SHOT_MARKS; ++i) {
        Image& mark = AddImage(root, fmt::format("m_shots[{}]", i), {.size = {80.0F, 80.0F}, .depth = -6.0F}, ShotMark());
        mark.Object().SetInputBlocking(InputBlocking::Pass);
    }
    // A second pool, used in turn by HitBonus. The text "+10" is a placeholder that each hit
    // replaces with its own points.
    for (int i = 0; i < SGTGameController::BONUS_EFFECTS; ++i) {
        AddText(root, fmt::format("bonusEffect[{}]", i), {.size = {260.0F, 90.0F}, .depth = -7.0F}, "+10", Heading(64), kGold);
    }

    // The game screen: the bars the pause screen replaces.
    GameObject& game = Spawn(root, "gameCanvas", {.depth = -2.0F});
    // The starting values are placeholders, which the controller's Start overwrites. The returned
    // texts are not kept, because the controller finds them by name.
    AddHudValue(game, "m_scoreText", {-760.0F, 380.0F}, "SCORE", "0");
    AddHudValue(game, "m_timeText", {-390.0F, 380.0F}, "TIME", "30");
    AddHudValue(game, "m_progressText", {390.0F, 380.0F}, "ROUND", "LEVEL 1");
    AddHudValue(game, "m_textCash", {760.0F, 380.0F}, "CREDITS", "0");
    // The time and round plates leave a gap from -220 to 220. This plate reaches from -180 to 180,
    // so 40 stays free on each side.
    GameObject& titlePlate =
        AddImage(game, "Title Plate", {.position = {0.0F, 380.0F}, .size = {360.0F, 104.0F}, .depth = 1.0F}, HudPlate())
            .Object();
    AddText(titlePlate, "Title", {.size = {330.0F, 90.0F}}, "SHOOTING\nGALLERY",
            {.fontSize = 36, .weight = FontWeight::Bold, .wrap = TextWrap::Wrap, .shadow = Color::Rgb255(0, 0, 0, 200)},
            kCream);
    GameObject& bottom = AddImage(game, "Ammo Plate", {.position = {-560.0F, -470.0F}, .size = {700.0F, 120.0F}, .depth = 1.0F},
                                  HudPlate()).Object();
    AddText(bottom, "Label", {.position = {-250.0F, 0.0F}, .size = {180.0F, 50.0F}}, "AMMO",
            {.fontSize = 34, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    // The holder's origin is the left end of the magazine. UpdateAmmo places both strips to the
    // right of it, so moving the holder moves the whole display.
    GameObject& holder = Spawn(bottom, "AmmoHolder", {.position = {-150.0F, 0.0F}});
    // The art has eight rounds, so the strip is eight round widths long. A level with a larger
    // magazine would need more rounds drawn here, as the window can only uncover what the strip
    // holds.
    const float strip = 8.0F * manager.ammoBarWidth;
    // The casings lie behind the rounds, at depth 1 against -1. When UpdateAmmo narrows the front
    // window, the casings of the fired rounds show through.
    GameObject& empty = Spawn(holder, "Empty", {.size = {strip, 84.0F}, .depth = 1.0F});
    empty.SetClipping(Clipping::ClipChildren);
    AddImage(empty, "Casings", {.size = {strip, 84.0F}},
             MakeSprite("gallery-casings", 336, 84, [](Canvas& canvas) {
                 // The 336 pixels divide into eight cells of 42: a margin of 8, a casing of 26 and
                 // another margin of 8. A window cut at a whole number of rounds therefore ends
                 // between two casings.
                 for (int i = 0; i < 8; ++i) {
                     canvas.StrokeRoundedRect(8.0F + static_cast<float>(i) * 42.0F, 18, 26, 62, 6, 3,
                                              Color::Rgb255(255, 255, 255, 90));
                 }
             }));
    GameObject& bar = Spawn(holder, "ammoBar", {.size = {strip, 84.0F}, .depth = -1.0F});
    bar.SetClipping(Clipping::ClipChildren);
    AddImage(bar, "Rounds", {.size = {strip, 84.0F}}, MakeSprite("gallery-rounds", 336, 84, [](Canvas& canvas) {
                 // Uses the same 42 pixel cells as the casings, so each round covers its outline.
                 // The tip is centred at x + 21, the middle of the cell, and is drawn after the
                 // body to cover its top edge.
                 for (int i = 0; i < 8; ++i) {
                     const float x = static_cast<float>(i) * 42.0F;
                     canvas.FillRoundedRect(x + 8, 30, 26, 50, 4, Color::Rgb255(212, 162, 48));
                     canvas.FillCircle(x + 21, 28, 13, Color::Rgb255(190, 96, 44));
                     canvas.FillRect(x + 8, 66, 26, 8, Color::Rgb255(140, 100, 30));
                 }
             }));
    // Does the same as the Space and R keys, which Update reads.
    OnClickOf<SGTGameController>(AddFaceButton(game, "reloadButton", {120.0F, -470.0F}, "RELOAD", BrownFace(), {300.0F, 110.0F}),
                               handle, [](SGTGameController& mgr) { mgr.Reload(); });
    OnClickOf<SGTGameController>(AddFaceButton(game, "pauseButton", {820.0F, -470.0F}, "II", BrownFace(), {140.0F, 110.0F}),
                               handle, [](SGTGameController& mgr) { mgr.Pause(); });
    AddText(game, "Hint", {.position = {500.0F, -470.0F}, .size = {400.0F, 60.0F}}, "CLICK TO SHOOT",
            {.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.7F));

    // Stands under the root and not under gameCanvas, so hiding the game screen does not hide it.
    // ReadyGo sets its text, scale and alpha.
    AddText(root, "readyGoEffect", {.position = {0.0F, 60.0F}, .size = {900.0F, 220.0F}, .depth = -9.0F}, "READY?",
            Heading(150), kGold);
    // The crosshair sits under the pointer in every frame. If it blocked input, no press would
    // reach the shooting area or a button.
    Image& sight = AddImage(root, "crosshair", {.size = {110.0F, 110.0F}, .depth = -8.0F}, Crosshair());
    sight.Object().SetInputBlocking(InputBlocking::Pass);

    // The pause screen.
    Panel& pause = AddPanel(root, "pauseCanvas", {.size = {1920.0F, 1080.0F}, .depth = -20.0F},
                            {.fill = Color::Rgb255(0, 0, 0, 170)});
    // Both overlays are built here like any other object, and the controller's Start hides them.
    // The full-size dark panel behind this one lies in front of the game and its buttons.
    GameObject& pausePanel = AddImage(pause.Object(), "Pause Panel", {.size = {800.0F, 680.0F}}, ResultPanel()).Object();
    AddText(pausePanel, "Title", {.position = {0.0F, 230.0F}, .size = {700.0F, 100.0F}}, "PAUSED", Heading(80), kCream);
    OnClickOf<SGTGameController>(AddFaceButton(pausePanel, "ResumeButton", {0.0F, 80.0F}, "RESUME", GreenFace()), handle,
                               [](SGTGameController& mgr) { mgr.Unpause(); });
    // The caption is a placeholder: DrawSoundSwitch sets it from the saved setting, and finds the
    // button by this name.
    OnClickOf<SGTGameController>(AddFaceButton(pausePanel, "SoundButton", {0.0F, -60.0F}, "SOUND ON", BrownFace()), handle,
                               [](SGTGameController& mgr) { mgr.ToggleSound(); });
    OnClickOf<SGTGameController>(AddFaceButton(pausePanel, "ExitButton", {0.0F, -200.0F}, "EXIT", RedFace()), handle,
                               [](SGTGameController& mgr) { mgr.Exit(); });

    // The result screen.
    Panel& over = AddPanel(root, "gameOverCanvas", {.size = {1920.0F, 1080.0F}, .depth = -21.0F},
                           {.fill = Color::Rgb255(0, 0, 0, 150)});
    // GameOver looks this child up by the name "Result Panel" to make it pop in. Under another
    // name the whole canvas, dark backdrop included, would be scaled instead.
    GameObject& result = AddImage(over.Object(), "Result Panel", {.size = {900.0F, 600.0F}}, ResultPanel()).Object();
    AddText(result, "Title", {.position = {0.0F, 200.0F}, .size = {800.0F, 100.0F}}, "TIME'S UP!", Heading(80), kCream);
    AddText(result, "m_textScore", {.position = {0.0F, 80.0F}, .size = {800.0F, 80.0F}}, "SCORE 0",
            {.fontSize = 60, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 180)}, kCream);
    AddText(result, "m_textGetCredits", {.position = {0.0F, -40.0F}, .size = {800.0F, 110.0F}}, "GET 0 COINS",
            {.fontSize = 84, .weight = FontWeight::Bold, .fit = TextFit::Shrink, .shadow = Color::Rgb255(0, 0, 0, 180)},
            kGold);
    // Leaves by the same Exit as the pause screen, so saving and stopping the music are handled
    // once.
    OnClickOf<SGTGameController>(AddFaceButton(result, "OkButton", {0.0F, -190.0F}, "OK", GreenFace()), handle,
                               [](SGTGameController& mgr) { mgr.Exit(); });

    // Comes last because the fields are filled by looking up objects by name. Anything spawned
    // after this call would not be found.
    BindFields(root, manager, SGTGameController::Fields());
}

// Follows the same order as the game scene: booth, manager, pictures and buttons, then the binding
// of the manager's fields.
void BuildGalleryMenuScene(Scene& scene) {
    GameObject& root = scene.Root();
    AddBooth(root);
    GameObject& managerObject = Spawn(root, std::string(SGTMenuController::OBJECT_NAME), {});
    SGTMenuController& menu = managerObject.AddComponent<SGTMenuController>();
    const ObjectHandle handle = managerObject.Handle();

    AddText(root, "Title", {.position = {0.0F, 300.0F}, .size = {1400.0F, 170.0F}}, "SHOOTING GALLERY", Heading(130), kGold);
    // The promise rests on CENTS_PER_POINT: a first hit of 10 points pays 1000 cents, which is 10
    // coins. A new rate needs a new text here.
    AddText(root, "Subtitle", {.position = {0.0F, 195.0F}, .size = {1400.0F, 60.0F}},
            "Hit the targets as they pop up: every point pays 1 coin", {.fontSize = 38, .weight = FontWeight::Bold},
            kCream);
    // Decorations: a duck and a target each side of the title.
    AddImage(root, "Left Duck", {.position = {-700.0F, -60.0F}, .size = {220.0F, 264.0F}, .rotation = -8.0F}, Duck());
    AddImage(root, "Right Target", {.position = {700.0F, -60.0F}, .size = {220.0F, 264.0F}, .rotation = 8.0F}, Bullseye());

    // The panel spans -360 to 360, while the decorations at 700 reach inwards to about 590, so
    // they stay clear of it.
    GameObject& panel = AddImage(root, "Play Panel", {.position = {0.0F, -110.0F}, .size = {720.0F, 460.0F}, .depth = 2.0F},
                                 ResultPanel()).Object();
    AddText(panel, "Free Label", {.position = {0.0F, 170.0F}, .size = {600.0F, 50.0F}}, "FREE GAME",
            {.fontSize = 36, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "NextFreeTurnTimerText", {.position = {0.0F, 100.0F}, .size = {600.0F, 90.0F}}, "GO",
            {.fontSize = 76, .weight = FontWeight::Bold, .fit = TextFit::Shrink, .shadow = Color::Rgb255(0, 0, 0, 180)},
            kGold);
    OnClickOf<SGTMenuController>(AddFaceButton(panel, "StartButton", {0.0F, -20.0F}, "TAP TO START", GreenFace(), {440.0F, 120.0F}),
                               handle, [](SGTMenuController& mgr) { mgr.Duck_FreeGameButtonClick(); });
    AddText(panel, "Credits Label", {.position = {-150.0F, -140.0F}, .size = {260.0F, 44.0F}}, "CREDITS",
            {.fontSize = 32, .weight = FontWeight::Bold}, kCream.WithAlpha(0.75F));
    AddText(panel, "m_textCash", {.position = {100.0F, -140.0F}, .size = {340.0F, 56.0F}}, "0",
            {.fontSize = 44, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    // Hangs on the root and not on the panel, so its position is measured from the middle of the
    // screen.
    OnClickOf<SGTMenuController>(AddFaceButton(root, "ExitButton", {-780.0F, -460.0F}, "EXIT", RedFace(), {260.0F, 110.0F}),
                               handle, [](SGTMenuController& mgr) { mgr.Exit(); });

    BindFields(root, menu, SGTMenuController::Fields());
}

// Ties each scene name to its builder. This has to run before either scene is asked for by name.
void RegisterGalleryScenes() {
    SceneRegistry::Register(std::string(scene_names::GALLERY_MENU), BuildGalleryMenuScene);
    SceneRegistry::Register(std::string(scene_names::GALLERY_GAME), BuildGalleryGameScene);
}

} // namespace casino
