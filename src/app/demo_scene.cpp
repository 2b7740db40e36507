// The demo scene. Sections:
//   art        the felt, the chip and the button faces, drawn by program (the cards
//              are the shared card art)
//   DemoMgr    the controller: dealing, the chip, the countdown, the light sequence,
//              the name field and the pages
//   layout     the scene's objects

#include "app/demo_scene.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "cards/card_art.h"
#include "platform/engine/ui.h"
#include "platform/random.h"
#include "state/scene_names.h"

namespace casino::app {

namespace {

// ---- art -------------------------------------------------------------------------

constexpr Color kGold = Color::Rgb255(242, 201, 76);
constexpr Color kCream = Color::Rgb255(250, 246, 232);
constexpr Color kFeltLight = Color::Rgb255(30, 120, 62);
constexpr Color kFeltDark = Color::Rgb255(8, 58, 30);
constexpr Color kHeartRed = Color::Rgb255(200, 24, 44);

Sprite FeltArt() {
    return MakeSprite("demo-felt", 1920, 1080, [](Canvas& canvas) {
        canvas.FillRect(0, 0, 1920, 1080, kFeltDark);
        // The radius of 1150 is larger than the distance from the centre to a corner (about 1101),
        // so the gradient covers the whole felt with no visible edge.
        canvas.FillCircleGradient(960, 540, 1150, kFeltLight, kFeltDark);
        // The table's rail: a dark wooden band with a gold inlay.
        canvas.StrokeRoundedRect(14, 14, 1892, 1052, 60, 26, Color::Rgb255(70, 38, 18));
        // The inlay starts at 40, which is the rail's 14 plus its width of 26, so a change to the
        // rail's place or width has to be carried over here.
        canvas.StrokeRoundedRect(40, 40, 1840, 1000, 40, 3, kGold.WithAlpha(0.55F));
    });
}

// A card that can be dealt: suit and rank select the picture from the card art, and name completes
// the status line "Dealt ...".
struct CardFace {
    int suit;
    int rank;
    std::string_view name;
};

// DemoMgr::m_faces holds the pictures in this same order, and one index serves both arrays. The
// layout fills m_faces by this array's size, so adding a card means enlarging both.
constexpr std::array<CardFace, 4> kFaces{{
    {card_art::SUIT_SPADES, 1, "the ace of spades"},
    {card_art::SUIT_HEARTS, 13, "the king of hearts"},
    {card_art::SUIT_DIAMONDS, 12, "the queen of diamonds"},
    {card_art::SUIT_CLUBS, 11, "the jack of clubs"},
}};

Sprite ChipArt() {
    return MakeSprite("demo-chip", 180, 180, [](Canvas& canvas) {
        // The shadow spans 4 to 180 in y and the chip drawn over it 4 to 176, so it shows mostly
        // along one edge.
        canvas.FillCircle(90, 92, 88, Color::Rgb255(0, 0, 0, 80));
        canvas.FillCircle(90, 90, 86, Color::Rgb255(190, 20, 40));
        for (int i = 0; i < 8; ++i) {
            // The step is an eighth of a turn (pi/4), which spreads the eight stripes evenly. For
            // i = 2 the centre is (90, 162) and the stripe covers x 81 to 99 and y 148 to 176,
            // ending at the rim of the chip.
            const float angle = static_cast<float>(i) * 0.785398F;
            const Vec2 center{90.0F + 72.0F * std::cos(angle), 90.0F + 72.0F * std::sin(angle)};
            const Vec2 along{std::cos(angle), std::sin(angle)};
            const Vec2 across{-along.y, along.x};
            // The corners go round the stripe in order; swapping two neighbours would make the
            // outline cross itself.
            const std::array<Vec2, 4> stripe{{center - along * 14.0F - across * 9.0F, center + along * 14.0F - across * 9.0F,
                                              center + along * 14.0F + across * 9.0F, center - along * 14.0F + across * 9.0F}};
            canvas.FillPolygon(stripe, kCream);
        }
        canvas.FillCircle(90, 90, 54, Color::Rgb255(160, 14, 32));
        canvas.StrokeCircle(90, 90, 54, 3, kCream);
        canvas.Glyphs("$5", 90, 90, 44, kCream, FontWeight::Bold);
    });
}

// The face is 6 units shorter than the sprite, which leaves room for the shadow: at height 96 the
// face spans 0 to 90 and the shadow 4 to 96.
Sprite ButtonArt(int width, int height, Color top, Color bottom) {
    return MakeSprite("demo-button", width, height, [=](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 4, w, h - 4, 22, Color::Rgb255(0, 0, 0, 90));
        canvas.FillRoundedRectGradient(0, 0, w, h - 6, 22, top, bottom);
        canvas.StrokeRoundedRect(0, 0, w, h - 6, 22, 3, kGold);
    });
}

// Drawn in white because the Image's colour supplies the hue: grey while the light is off, gold
// while it is on.
Sprite LightArt() {
    return MakeSprite("demo-light", 70, 70, [](Canvas& canvas) {
        canvas.FillCircleGradient(35, 35, 34, Color::White(), Color::Rgb255(255, 255, 255, 40));
    });
}

// The size is used for drawing the face, so callers pass the same size that they give the widget;
// otherwise the picture would not fit the button.
ButtonLook RedButton(std::string caption, Vec2 size) {
    return {.caption = std::move(caption),
            .captionStyle = {.fontSize = 38, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 120)},
            .sprite = ButtonArt(static_cast<int>(size.x), static_cast<int>(size.y), Color::Rgb255(214, 40, 62),
                                Color::Rgb255(140, 12, 30))};
}

ButtonLook DarkButton(std::string caption, Vec2 size) {
    return {.caption = std::move(caption),
            .captionStyle = {.fontSize = 34, .weight = FontWeight::Bold},
            .captionColor = kGold,
            .sprite = ButtonArt(static_cast<int>(size.x), static_cast<int>(size.y), Color::Rgb255(40, 44, 52),
                                Color::Rgb255(16, 18, 22))};
}

// ---- DemoMgr ---------------------------------------------------------------------

constexpr Vec3 kDeckPosition{-330.0F, 120.0F, 0.0F};
// Lies 290 units to the right of the deck at the same height. With cards 200 wide, the dealt card
// comes to rest clear of the deck.
constexpr Vec3 kDealtPosition{-40.0F, 120.0F, 0.0F};
constexpr int kCountdownStart = 10;

// Reacts to the widgets that BuildDemoScene creates. The component is added before those widgets
// exist, so its pointers start as null and Awake must not use them; they have to be filled before
// Start or a click handler runs. The objects belong to the scene, not to this class.
class DemoMgr : public Component {
public:
    // Objects of the scene, named as these fields.
    Image* m_Card = nullptr;
    GameObject* m_Chip = nullptr;
    Text* m_StatusText = nullptr;
    Text* m_CountdownText = nullptr;
    Text* m_GreetingText = nullptr;
    Text* m_PageText = nullptr;
    Button* m_DealButton = nullptr;
    Button* m_ChipButton = nullptr;
    Button* m_CountdownButton = nullptr;
    Button* m_SequenceButton = nullptr;
    Button* m_LockButton = nullptr;
    InputField* m_NameInput = nullptr;
    PagedList* m_PagedList = nullptr;
    // Ordered from left to right. LightSequence switches them on in this order and watches the
    // last one to learn when the fade is over.
    std::array<Image*, 3> m_Light{};
    std::array<Sprite, 4> m_faces;
    Sprite m_back;

    void Awake() override {
        // InvokeRepeating and CancelInvoke refer to the method by this name, so the string must be
        // the same in all of these calls.
        Bind("Tick", [this] { Tick(); });
    }

    // The layout creates both texts empty; they get their first words here.
    void Start() override {
        SetStatus("Welcome to the table. Try the buttons.");
        m_PageText->SetText(PageLabel(0));
    }

    void OnBackKey() override { SetStatus("Back key: close the window to leave."); }

    void ClickedDeal() {
        // A click during a deal is ignored. Otherwise a second DealSequence would move the same
        // card and m_dealt would change before the first one has shown its face.
        if (m_dealing) {
            return;
        }
        m_dealing = true;
        // Kept in a field because DealSequence needs it after this method has returned. It indexes
        // kFaces and m_faces, so it must stay within 0 to 3.
        m_dealt = Random::Instance().Range(0, static_cast<int>(kFaces.size()));
        GameObject& card = m_Card->Object();
        // The previous deal left the card face up at the dealt position, so it is put back on the
        // deck, face down and unturned, before the task starts.
        GetTweens().CancelAll(card);
        m_Card->SetSprite(m_back);
        card.SetLocalPosition(kDeckPosition);
        card.SetLocalRotation({});
        SetStatus("Dealing...");
        StartTask(DealSequence());
    }

    void ClickedChip() {
        GameObject& chip = *m_Chip;
        // A click may come while the chip is still turning or swollen. Dropping its tweens and
        // resetting angle and size gives every spin the same starting point.
        GetTweens().CancelAll(chip);
        chip.SetLocalRotation({});
        chip.SetLocalScale({1.0F, 1.0F, 1.0F});
        GetTweens().RotateTo(chip, {0.0F, 0.0F, -360.0F}, 0.8F, {.ease = Ease::InOutCubic});
        // The earlier pulse has to end before a new one starts, or two tasks could scale the chip
        // at once. The spin (0.8 s) and the pulse (0.25 + 0.35 s) run side by side.
        StopTask(m_chipTask);
        m_chipTask = StartTask(ChipPulse());
        SetStatus("The chip spins.");
    }

    void ClickedCountdown() {
        m_count = kCountdownStart;
        // Clicking again restarts the count. Without this cancel a second repeating call would
        // join the first, and the number would drop twice a second.
        CancelInvoke("Tick");
        InvokeRepeating("Tick", 0.0F, 1.0F);
        SetStatus("Countdown running (InvokeRepeating every second).");
    }

    void ClickedSequence() {
        StopTask(m_lightTask);
        m_lightTask = StartTask(LightSequence());
    }

    // The button's own state is the only record of the lock, and the caption names what the next
    // click will do. A deal already under way runs on to its end.
    void ClickedLock() {
        const bool enable = !m_DealButton->IsInteractable();
        m_DealButton->SetInteractable(enable);
        m_LockButton->SetCaption(enable ? "Lock Deal" : "Unlock Deal");
        SetStatus(enable ? "The deal button is enabled." : "The deal button is disabled.");
    }

    void CommittedName(const std::string& name) {
        // An empty name brings back the greeting that the layout starts with.
        m_GreetingText->SetText(name.empty() ? std::string("Who is playing?") : fmt::format("Hello, {}!", name));
    }

    // Pages are counted from 0 and shown from 1, so page 2 is reported as "Page 3 shown."
    void PageChanged(int page) {
        m_PageText->SetText(PageLabel(page));
        SetStatus(fmt::format("Page {} shown.", page + 1));
    }

    // The total is written into the text and must follow the number of entries in kPageTexts.
    static std::string PageLabel(int page) { return fmt::format("Page {} of 3", page + 1); }

private:
    void SetStatus(std::string_view text) { m_StatusText->SetText(text); }

    // The card slides out and turns over: each tween awaited in turn.
    Task DealSequence() {
        GameObject& card = m_Card->Object();
        co_await GetTweens().MoveTo(card, kDealtPosition, 0.45F, {.ease = Ease::OutCubic});
        // At 90 degrees the card stands edge-on and shows no face, so the picture can be swapped
        // unseen. It then turns back to 0 instead of on to 180, where the face would appear
        // mirrored.
        co_await GetTweens().RotateTo(card, {0.0F, 90.0F, 0.0F}, 0.15F);
        m_Card->SetSprite(m_faces[static_cast<std::size_t>(m_dealt)]);
        co_await GetTweens().RotateTo(card, {0.0F, 0.0F, 0.0F}, 0.15F);
        // Cleared only after the last tween, about 0.75 seconds after the start; from here
        // ClickedDeal accepts a click again.
        m_dealing = false;
        SetStatus(fmt::format("Dealt {}.", kFaces[static_cast<std::size_t>(m_dealt)].name));
    }

    Task ChipPulse() {
        // The OutBack ease overshoots, so the chip swells slightly past 1.25 before it settles
        // there and shrinks.
        co_await GetTweens().ScaleTo(*m_Chip, {1.25F, 1.25F, 1.0F}, 0.25F, {.ease = Ease::OutBack});
        co_await GetTweens().ScaleTo(*m_Chip, {1.0F, 1.0F, 1.0F}, 0.35F, {.ease = Ease::InOutQuad});
    }

    // Shows the number first and lowers it afterwards. Starting from 10, ten calls show 10 down to
    // 1 and the eleventh shows "Go!", about ten seconds after the first.
    void Tick() {
        if (m_count > 0) {
            m_CountdownText->SetText(fmt::format("{}", m_count));
            --m_count;
            return;
        }
        m_CountdownText->SetText("Go!");
        // Without this the call would repeat every second and keep overwriting the status line.
        CancelInvoke("Tick");
        SetStatus("Countdown finished.");
    }

    // A timed sequence: the three lights come on one after another, then go out.
    Task LightSequence() {
        SetStatus("Sequence: a task waits between the lights.");
        // An earlier run may have been stopped with some lights still gold, so all of them are set
        // to grey first.
        for (Image* light : m_Light) {
            light->SetColor(Color::Rgb255(80, 80, 80));
        }
        for (Image* light : m_Light) {
            // The wait comes before each light, so they turn gold at about 0.3, 0.6 and 0.9
            // seconds; the fade starts at about 1.5.
            co_await Wait(0.3F);
            light->SetColor(kGold);
        }
        co_await Wait(0.6F);
        for (Image* light : m_Light) {
            // These tweens are not awaited, so the three lights fade together instead of one by
            // one.
            GetTweens().ColorTo(*light, Color::Rgb255(80, 80, 80), 0.4F, {.ease = Ease::OutQuad});
        }
        // All three fades start together and last 0.4 seconds, so watching the last light is
        // enough.
        co_await Until([this] { return !GetTweens().IsAnimating(m_Light[2]->Object()); });
        SetStatus("Sequence finished.");
    }

    // The number that the next Tick shows; at 0 that Tick ends the countdown.
    int m_count = 0;
    int m_dealt = 0;
    bool m_dealing = false;
    // The chip and light tasks are remembered so that a new click can stop them. A deal needs no
    // id, since m_dealing keeps a second one from starting.
    TaskId m_chipTask;
    TaskId m_lightTask;
};

// ---- layout ----------------------------------------------------------------------

void BuildDemoScene(Scene& scene) {
    // Positions are measured from the centre of the 1920 by 1080 felt with y pointing up, so the
    // title sits at 440 and the status bar at -450. Objects inside a panel are placed relative to
    // that panel.
    GameObject& root = scene.Root();
    AddImage(root, "Felt", {.size = {1920, 1080}}, FeltArt()).Object().SetInputBlocking(InputBlocking::Pass);

    GameObject& controllerObject = Spawn(root, "DemoMgr", {});
    DemoMgr& demo = controllerObject.AddComponent<DemoMgr>();

    AddText(root, "Title", {.position = {0, 440}, .size = {1400, 120}}, "CASINO",
            {.fontSize = 104, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 150),
             .shadowOffset = {4, -5}},
            kGold);
    AddText(root, "Subtitle", {.position = {0, 364}, .size = {1400, 50}}, "engine demo: widgets, tweens, timers and tasks",
            {.fontSize = 34}, kCream.WithAlpha(0.85F));

    // Left: the actions.
    const Vec2 buttonSize{380, 96};
    // The object name matches the DemoMgr field that points to it. Rows are 115 apart and buttons
    // 96 high, which leaves a gap of 19; the lock button continues the spacing at -230.
    const auto addAction = [&](std::string name, std::string caption, float y) -> Button& {
        return AddButton(root, std::move(name), {.position = {-700, y}, .size = buttonSize},
                         RedButton(std::move(caption), buttonSize));
    };
    demo.m_DealButton = &addAction("m_DealButton", "Deal a Card", 230);
    demo.m_ChipButton = &addAction("m_ChipButton", "Spin the Chip", 115);
    demo.m_CountdownButton = &addAction("m_CountdownButton", "Countdown", 0);
    demo.m_SequenceButton = &addAction("m_SequenceButton", "Light Sequence", -115);
    demo.m_LockButton = &AddButton(root, "m_LockButton", {.position = {-700, -230}, .size = buttonSize},
                                   DarkButton("Lock Deal", buttonSize));

    // Centre: the card, the chip, the countdown and the lights.
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
        demo.m_faces[i] = card_art::Face(kFaces[i].suit, kFaces[i].rank);
    }
    demo.m_back = card_art::Back();
    // This picture never moves. Set off by 6 units, it looks like the rest of the pack and stays
    // behind when m_Card slides away.
    AddImage(root, "Deck", {.position = {kDeckPosition.x + 6, kDeckPosition.y - 6}, .size = {200, 280}, .depth = 1},
             demo.m_back);
    demo.m_Card = &AddImage(root, "m_Card", {.position = kDeckPosition.XY(), .size = {200, 280}}, demo.m_back);
    demo.m_Chip = &AddImage(root, "m_Chip", {.position = {230, 120}, .size = {180, 180}}, ChipArt()).Object();

    Panel& countdownPanel = AddPanel(root, "CountdownPanel", {.position = {-190, -170}, .size = {260, 150}},
                                     {.fill = Color::Rgb255(0, 0, 0, 110), .cornerRadius = 24, .border = kGold.WithAlpha(0.6F),
                                      .borderWidth = 3});
    AddText(countdownPanel.Object(), "Caption", {.position = {0, 48}, .size = {240, 40}}, "COUNTDOWN", {.fontSize = 26},
            kCream.WithAlpha(0.8F));
    demo.m_CountdownText = &AddText(countdownPanel.Object(), "m_CountdownText", {.position = {0, -14}, .size = {240, 90}},
                                    "--", {.fontSize = 72, .weight = FontWeight::Bold}, kGold);

    Panel& lightsPanel = AddPanel(root, "LightsPanel", {.position = {140, -170}, .size = {330, 150}},
                                  {.fill = Color::Rgb255(0, 0, 0, 110), .cornerRadius = 24, .border = kGold.WithAlpha(0.6F),
                                   .borderWidth = 3});
    for (std::size_t i = 0; i < demo.m_Light.size(); ++i) {
        // The x positions come out as -100, 0 and 100 for i = 0, 1 and 2. The lights start in the
        // same grey that LightSequence uses for off.
        demo.m_Light[i] = &AddImage(lightsPanel.Object(), fmt::format("m_Light[{}]", i),
                                    {.position = {-100.0F + 100.0F * static_cast<float>(i), 0}, .size = {70, 70}},
                                    LightArt(), Color::Rgb255(80, 80, 80));
    }

    // Right: the name field and the paged list.
    AddText(root, "NameCaption", {.position = {640, 255}, .size = {480, 44}}, "Your name", {.fontSize = 30, .align = TextAlign::Left},
            kCream);
    demo.m_NameInput = &AddInputField(root, "m_NameInput", {.position = {640, 195}, .size = {480, 80}},
                                      {.placeholder = "Type, then Enter", .textStyle = {.fontSize = 36, .align = TextAlign::Left}});
    demo.m_NameInput->SetCharacterLimit(16);
    demo.m_GreetingText = &AddText(root, "m_GreetingText", {.position = {640, 115}, .size = {480, 60}}, "Who is playing?",
                                   {.fontSize = 36, .weight = FontWeight::Bold}, kGold);

    Panel& pagesFrame = AddPanel(root, "PagesFrame", {.position = {640, -120}, .size = {500, 300}},
                                 {.fill = Color::Rgb255(0, 0, 0, 120), .cornerRadius = 24, .border = kGold.WithAlpha(0.6F),
                                  .borderWidth = 3});
    demo.m_PagedList = &AddPagedList(pagesFrame.Object(), "m_PagedList", {.size = {480, 280}});
    constexpr std::array<std::string_view, 3> kPageTexts{
        "Swipe or use the arrows:\nthis is a paged list.",
        "Every widget here is drawn\nby the program itself.",
        "Cards, chips and felt:\nvector shapes and glyphs."};
    // The loop below runs over kPageTexts and reads this array with the same index, so both need
    // the same length.
    constexpr std::array<std::string_view, 3> kPageMarks{"\u2660", "\u2665", "\u2666"};
    for (std::size_t i = 0; i < kPageTexts.size(); ++i) {
        GameObject& page = demo.m_PagedList->AddPage();
        const Color markColor = i == 0 ? kCream : kHeartRed;
        AddText(page, "Mark", {.position = {0, 70}, .size = {460, 110}}, std::string(kPageMarks[i]), {.fontSize = 96},
                markColor);
        AddText(page, "Text", {.position = {0, -60}, .size = {460, 120}}, std::string(kPageTexts[i]),
                {.fontSize = 30, .wrap = TextWrap::Wrap}, kCream);
    }
    const Vec2 arrowSize{110, 80};
    // demo is a reference to the component, so the captured lambdas stay valid after this function
    // returns, for as long as the component lives.
    AddButton(root, "m_PrevPageButton", {.position = {460, -330}, .size = arrowSize}, DarkButton("\u25C0", arrowSize))
        .AddClickHandler([&demo](GameObject&) { demo.m_PagedList->PreviousPage(); });
    AddButton(root, "m_NextPageButton", {.position = {820, -330}, .size = arrowSize}, DarkButton("\u25B6", arrowSize))
        .AddClickHandler([&demo](GameObject&) { demo.m_PagedList->NextPage(); });
    demo.m_PageText = &AddText(root, "m_PageText", {.position = {640, -330}, .size = {240, 60}}, "", {.fontSize = 32},
                               kCream);

    // Bottom: what happened last.
    Panel& statusBar = AddPanel(root, "StatusBar", {.position = {0, -450}, .size = {1500, 80}},
                                {.fill = Color::Rgb255(0, 0, 0, 130), .cornerRadius = 40});
    statusBar.Object().SetInputBlocking(InputBlocking::Pass);
    demo.m_StatusText = &AddText(statusBar.Object(), "m_StatusText", {.size = {1440, 70}}, "", {.fontSize = 34}, kCream);

    demo.m_DealButton->AddClickHandler([&demo](GameObject&) { demo.ClickedDeal(); });
    demo.m_ChipButton->AddClickHandler([&demo](GameObject&) { demo.ClickedChip(); });
    demo.m_CountdownButton->AddClickHandler([&demo](GameObject&) { demo.ClickedCountdown(); });
    demo.m_SequenceButton->AddClickHandler([&demo](GameObject&) { demo.ClickedSequence(); });
    demo.m_LockButton->AddClickHandler([&demo](GameObject&) { demo.ClickedLock(); });
    demo.m_NameInput->AddCommitHandler([&demo](const std::string& name) { demo.CommittedName(name); });
    // The page label and the status line are updated from this handler, so the arrow buttons only
    // have to turn the page.
    demo.m_PagedList->AddPageChangedHandler([&demo](int page) { demo.PageChanged(page); });
}

} // namespace

void RegisterDemoScene() { SceneRegistry::Register(std::string(scene_names::DEMO), BuildDemoScene); }

} // namespace casino::app
