/*
 * Declares the menu component that shows the balance and gates the free game behind a countdown.
 * Start draws the balance, Update refreshes the countdown and its flag, and the click handler
 * reads that flag.
 */
#pragma once

#include <string_view>

#include "minigame/free_play_countdown.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "state/scene_names.h"

namespace casino {

class Text;

// The shooting gallery's menu, "SGTMenu": the balance, the free-play countdown and the
// start of a free game.
class SGTMenuController : public Component {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::GALLERY_MENU;
    static constexpr std::string_view OBJECT_NAME = "SGTMenuController";
    static constexpr std::string_view READY_TEXT = "GO";
    static constexpr std::string_view NOT_READY_TEXT = "FREE Game is not ready.\nPlease, try later.";
    static constexpr std::string_view CONNECTION_REQUIRED =
        "Internet connection required.\nPlease, check internet connection.";
    static constexpr std::string_view QUIT_QUESTION = "Do you want to quit?";

    Text* m_textCash = nullptr;
    Text* NextFreeTurnTimerText = nullptr;
    // Copied from m_timer in Update. It starts false, so a click before the first update is
    // refused.
    bool m_isFreeTurnAvailable = false;

    static const BoundFields<SGTMenuController>& Fields();
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;

    void Duck_FreeGameButtonClick();
    void Exit();

private:
    // The countdown's state between frames; the seconds left are kept in CommonMgr.
    FreePlayCountdown m_timer;
};

} // namespace casino
