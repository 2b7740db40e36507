#pragma once

// What the lobby's free bonus games share: a component on its panel that the lobby opens
// and closes (the back key included), and the steps every game takes with the shared
// free bonus and with the balance.

#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"

namespace casino {

class CommonMgr;
class GameObject;
class LobbyMgr;

class BonusGame : public Component {
public:
    // The lobby the panel lies over; set by the panel's builder.
    LobbyMgr* m_lobby = nullptr;

    // Prepares the panel for a play and shows it.
    virtual void Open() = 0;
    // Closes the panel as its exit button does. The back key calls it, and it does
    // nothing while the game cannot be left (a wheel turning, a match in play).
    virtual void Close() = 0;
    // The panel object whose being shown makes the game the topmost panel.
    virtual GameObject& Panel() const = 0;

protected:
    static CommonMgr& Store();
    // The free play is there once the shared countdown has reached zero.
    static bool FreeBonusReady();
    // A play starts: the shared countdown restarts with the season's period here and on
    // the server, and every countdown of the lobby starts its next second afresh.
    void RestartFreeBonus();
    // Adds a prize to the balance and books it, so that it is kept on the device and
    // reaches the server exactly once whatever the player does next.
    static void PayPrize(std::int64_t cents);
    static void Popup(std::string_view text, std::string_view title);
    // The close steps every panel shares: the analytics event, the click, the lobby's
    // balance redrawn and the panel hidden.
    void HidePanel();
    static void LogPrize(std::string_view eventName, std::string key, std::string value);
};

inline constexpr std::string_view BONUS_NOTICE_TITLE = "NOTICE";
inline constexpr std::string_view BONUS_CONNECTION_REQUIRED =
    "Internet connection required.\nPlease, check internet connection.";

} // namespace casino
