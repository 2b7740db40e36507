#pragma once

#include <string_view>

namespace casino {

class Component;

// The notice shown for a part of the game that has no scene yet.
inline constexpr std::string_view COMING_SOON_TEXT = "Coming soon.\nThank you.";
inline constexpr std::string_view COMING_SOON_TITLE = "NOTICE";

// Loads a scene of the game by name in place of the loaded ones, as the lobby and the
// games do when the player moves between them. A name that no scene is registered
// under opens the "Coming soon" notice instead, so a button never silently does
// nothing. Returns whether the scene will load.
bool LoadGameScene(std::string_view sceneName);

// Unloads every other loaded scene of the same name as the one `newest` belongs to. Two
// presses whose replies both arrive would stack two copies of an overlay, and the
// purchase service answers only the newest; the newest stays.
void UnloadOlderCopies(const Component& newest);

// Opens the "Coming soon" notice over the current scene.
void ShowComingSoon(std::string_view sceneName);

} // namespace casino
