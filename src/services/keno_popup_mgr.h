#pragma once

#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "state/overlay_host.h"
#include "state/scene_names.h"

namespace casino {

class Button;
class GameObject;
class Scene;
class Text;

// The notice popup: one modal message box for the whole game, loaded on top of the
// current scene by the player state store's popup opener and removed when a button
// closes it. The title decides the buttons: "POKER" (the quit question) offers OK and
// Cancel, every other title a single centred OK.
class KenoPopupMgr : public Component, public NoticePopupReceiver {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::POPUP;
    static constexpr std::string_view MANAGER_OBJECT_NAME = "KenoPopup Manager Object";
    static constexpr std::string_view CENTER_OK_NAME = "Button CenterOk";
    static constexpr std::string_view OK_NAME = "Button Ok";
    static constexpr std::string_view CANCEL_NAME = "Button Cancel";
    static constexpr std::string_view QUIT_TITLE = "POKER";
    static constexpr std::string_view ERROR_TITLE = "ERROR";

    // The scene's objects, bound from Fields() once the scene is built.
    Text* m_ContentsText = nullptr;
    Text* m_TitleText = nullptr;
    Button* m_btnCenterOk = nullptr;
    Button* m_btnOk = nullptr;
    Button* m_btnCancel = nullptr;
    Text* m_textOk = nullptr;
    GameObject* m_panel = nullptr;
    int m_PopupType = 0;

    static const BoundFields<KenoPopupMgr>& Fields();

    // Fills the texts and shows the buttons the title calls for.
    void ShowPopup(std::string_view strContents, std::string_view strTitle) override;
    // Bound to all three buttons; acts by the pressed button's name.
    void ClickButton(GameObject& obj);
    void ClosePopup();

private:
    // Closes the popup and sends the app to the background (the window is minimised on
    // the desktop), as the quit question and the failed start-up connection ask.
    void CloseAndSendToBackground();
};

// Registers "KenoPopupScene" with its builder.
void RegisterKenoPopupScene();
void BuildKenoPopupScene(Scene& scene);

} // namespace casino
