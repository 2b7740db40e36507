// The notice popup scene. Sections:
//   art          the panel and the button faces, drawn by the program
//   KenoPopupMgr showing a message and the buttons' effects
//   layout       the scene's objects

#include "services/keno_popup_mgr.h"

#include <string>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/log.h"
#include "platform/services/platform.h"

namespace casino {

namespace {

// ---- art ------------------------------------------------------------------------------

constexpr Color kGold = Color::Rgb255(242, 201, 76);
constexpr Color kDeepGold = Color::Rgb255(176, 128, 32);
constexpr Color kCream = Color::Rgb255(250, 246, 232);
constexpr Color kPanelTop = Color::Rgb255(104, 18, 36);
constexpr Color kPanelBottom = Color::Rgb255(44, 6, 16);
constexpr Color kTitleBand = Color::Rgb255(30, 4, 10, 170);
constexpr Color kInk = Color::Rgb255(48, 24, 4);

constexpr int kPanelWidth = 1120;
constexpr int kPanelHeight = 640;
constexpr float kTitleBandHeight = 132.0F;
constexpr Vec2 kButtonSize{380.0F, 124.0F};

Sprite PanelArt() {
    return MakeSprite("popup-panel", kPanelWidth + 40, kPanelHeight + 40, [](Canvas& canvas) {
        constexpr auto w = static_cast<float>(kPanelWidth);
        constexpr auto h = static_cast<float>(kPanelHeight);
        // A soft shadow, then the body, the title band and the gold trim.
        canvas.FillRoundedRect(14, 26, w + 12, h + 10, 44, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(20, 20, w, h, 40, kPanelTop, kPanelBottom);
        canvas.FillRoundedRect(34, 34, w - 28, kTitleBandHeight - 14, 30, kTitleBand);
        canvas.Line({90, 20 + kTitleBandHeight}, {w - 50, 20 + kTitleBandHeight}, 3, kGold.WithAlpha(0.8F));
        canvas.StrokeRoundedRect(20, 20, w, h, 40, 6, kGold);
        canvas.StrokeRoundedRect(34, 34, w - 28, h - 28, 30, 2, kGold.WithAlpha(0.45F));
        for (const float x : {70.0F, w - 30.0F}) {
            canvas.Glyphs("\u2666", x, 20 + kTitleBandHeight * 0.5F, 40, kGold);
        }
    });
}

Sprite ButtonArt(std::string name, Color top, Color bottom, Color trim) {
    return MakeSprite(std::move(name), static_cast<int>(kButtonSize.x), static_cast<int>(kButtonSize.y),
                      [top, bottom, trim](Canvas& canvas) {
                          const float w = kButtonSize.x;
                          const float h = kButtonSize.y;
                          canvas.FillRoundedRect(0, 6, w, h - 6, 30, Color::Rgb255(0, 0, 0, 100));
                          canvas.FillRoundedRectGradient(0, 0, w, h - 8, 30, top, bottom);
                          canvas.FillRoundedRect(10, 6, w - 20, (h - 8) * 0.42F, 24, Color::Rgb255(255, 255, 255, 50));
                          canvas.StrokeRoundedRect(0, 0, w, h - 8, 30, 4, trim);
                      });
}

ButtonLook GoldButton(std::string caption) {
    return {.caption = std::move(caption),
            .captionStyle = {.fontSize = 50, .weight = FontWeight::Bold},
            .captionColor = kInk,
            .sprite = ButtonArt("popup-button-gold", Color::Rgb255(255, 222, 120), kDeepGold, kCream)};
}

ButtonLook DarkButton(std::string caption) {
    return {.caption = std::move(caption),
            .captionStyle = {.fontSize = 50, .weight = FontWeight::Bold},
            .captionColor = kGold,
            .sprite = ButtonArt("popup-button-dark", Color::Rgb255(70, 40, 48), Color::Rgb255(24, 10, 14), kGold)};
}

// What OK does where the phone would leave the game: Android moves its task back, iOS
// has no such call, and a desktop window has nothing to go back to (minimising it would
// leave an empty screen), so there the question quits and an error only closes.
enum class Leaving { ToBackground, Quit, Stay };

Leaving HowToLeave() {
    switch (Platform::Instance().Device().Kind()) {
    case PlatformKind::Android: return Leaving::ToBackground;
    case PlatformKind::Linux: return Leaving::Quit;
    case PlatformKind::Ios: return Leaving::Stay;
    }
    return Leaving::Stay;
}

// The popup's back key, on an object that stays active while the manager sleeps: the
// topmost popup closes as its Cancel (or its only button's close) would, and the key goes
// no further, so the scene below does not ask again.
class PopupBackKey final : public Component {
public:
    explicit PopupBackKey(ObjectHandle manager) : m_manager(manager) {}

    void OnBackKey() override {
        if (!GetEngine().TakeBackKey()) {
            return;
        }
        if (GameObject* live = m_manager.Get()) {
            if (auto* popup = live->GetComponent<KenoPopupMgr>()) {
                popup->ClosePopup();
            }
        }
    }

private:
    ObjectHandle m_manager;
};

} // namespace

// ---- KenoPopupMgr -------------------------------------------------------------------------

void KenoPopupMgr::ShowPopup(std::string_view strContents, std::string_view strTitle) {
    m_ContentsText->SetText(strContents);
    m_TitleText->SetText(strTitle);
    const bool isQuestion = strTitle == QUIT_TITLE;
    m_btnOk->SetInteractable(true);
    m_btnCancel->SetInteractable(true);
    m_btnOk->Object().SetActive(isQuestion);
    m_btnCancel->Object().SetActive(isQuestion);
    m_btnCenterOk->Object().SetActive(!isQuestion);

    // A short settle-in: the panel grows to its size with a slight overshoot.
    m_panel->SetLocalScale({0.86F, 0.86F, 1.0F});
    GetTweens().ScaleTo(*m_panel, {1.0F, 1.0F, 1.0F}, 0.22F, {.ease = Ease::OutBack});
}

void KenoPopupMgr::ClickButton(GameObject& obj) {
    const std::string& name = obj.Name();
    const Leaving leaving = HowToLeave();
    if (name == CENTER_OK_NAME) {
        if (m_TitleText->String() != ERROR_TITLE || leaving == Leaving::Quit) {
            // The desktop's lobby goes on offline after a failed connection.
            ClosePopup();
        } else if (leaving == Leaving::ToBackground) {
            CloseAndSendToBackground();
        }
    } else if (name == OK_NAME) {
        if (leaving == Leaving::ToBackground) {
            CloseAndSendToBackground();
        } else if (leaving == Leaving::Quit) {
            ClosePopup();
            Platform::Instance().Device().Quit();
        }
    } else if (name == CANCEL_NAME) {
        ClosePopup();
    }
}

void KenoPopupMgr::ClosePopup() {
    // This popup's own scene: with popups stacked, each button closes its own.
    if (Scene* scene = Object().OwnerScene()) {
        Scenes().UnloadScene(*scene);
    }
}

void KenoPopupMgr::CloseAndSendToBackground() {
    ClosePopup();
    Platform::Instance().Device().SendToBackground();
}

// ---- layout -------------------------------------------------------------------------------

const BoundFields<KenoPopupMgr>& KenoPopupMgr::Fields() {
    static const BoundFields<KenoPopupMgr> fields{
        {"m_ContentsText", &KenoPopupMgr::m_ContentsText},
        {"m_TitleText", &KenoPopupMgr::m_TitleText},
        {CENTER_OK_NAME, &KenoPopupMgr::m_btnCenterOk},
        {OK_NAME, &KenoPopupMgr::m_btnOk},
        {CANCEL_NAME, &KenoPopupMgr::m_btnCancel},
        {"m_textOk", &KenoPopupMgr::m_textOk},
        {"Popup Panel", &KenoPopupMgr::m_panel},
    };
    return fields;
}

void BuildKenoPopupScene(Scene& scene) {
    GameObject& root = scene.Root();

    // Dims the scene below and takes every press meant for it.
    AddPanel(root, "Backdrop", {.size = {1920.0F, 1080.0F}, .depth = 10.0F},
             {.fill = Color::Rgb255(0, 0, 0, 150)});

    Image& panel = AddImage(root, "Popup Panel",
                            {.size = {static_cast<float>(kPanelWidth + 40), static_cast<float>(kPanelHeight + 40)}},
                            PanelArt());
    GameObject& body = panel.Object();
    constexpr float kTitleY = static_cast<float>(kPanelHeight) * 0.5F - kTitleBandHeight * 0.5F + 6.0F;
    AddText(body, "m_TitleText", {.position = {0.0F, kTitleY}, .size = {900.0F, 110.0F}}, "NOTICE",
                          {.fontSize = 62,
                           .weight = FontWeight::Bold,
                           .shadow = Color::Rgb255(0, 0, 0, 160),
                           .outline = Color::Rgb255(80, 40, 0, 200),
                           .outlineWidth = 2},
                          kGold);
    AddText(body, "m_ContentsText", {.position = {0.0F, 36.0F}, .size = {960.0F, 300.0F}}, "",
                             {.fontSize = 48, .wrap = TextWrap::Wrap, .shadow = Color::Rgb255(0, 0, 0, 120)},
                             kCream);

    constexpr float kButtonY = -static_cast<float>(kPanelHeight) * 0.5F + 100.0F;
    Button& centerOk = AddButton(body, std::string(KenoPopupMgr::CENTER_OK_NAME),
                                 {.position = {0.0F, kButtonY}, .size = kButtonSize}, GoldButton("OK"));
    Button& ok = AddButton(body, std::string(KenoPopupMgr::OK_NAME),
                           {.position = {-230.0F, kButtonY}, .size = kButtonSize, .active = Activity::Inactive},
                           GoldButton("OK"));
    Button& cancel = AddButton(body, std::string(KenoPopupMgr::CANCEL_NAME),
                               {.position = {230.0F, kButtonY}, .size = kButtonSize, .active = Activity::Inactive},
                               DarkButton("CANCEL"));
    // The OK caption takes its field's name, so the binding finds it.
    if (Text* label = ok.Caption()) {
        label->Object().SetName("m_textOk");
    }

    GameObject& managerObject = Spawn(root, std::string(KenoPopupMgr::MANAGER_OBJECT_NAME), {});
    KenoPopupMgr& manager = managerObject.AddComponent<KenoPopupMgr>();
    BindFields(root, manager, KenoPopupMgr::Fields());
    // The handlers reach the manager through its handle, so a press that lands while
    // the scene is going away does nothing.
    const ObjectHandle managerHandle = managerObject.Handle();
    body.AddComponent<PopupBackKey>(managerHandle);
    for (Button* button : {&centerOk, &ok, &cancel}) {
        button->AddClickHandler([managerHandle](GameObject& pressed) {
            if (GameObject* live = managerHandle.Get()) {
                if (auto* popup = live->GetComponent<KenoPopupMgr>()) {
                    popup->ClickButton(pressed);
                }
            }
        });
    }
}

void RegisterKenoPopupScene() { SceneRegistry::Register(std::string(KenoPopupMgr::SCENE_NAME), BuildKenoPopupScene); }

} // namespace casino
