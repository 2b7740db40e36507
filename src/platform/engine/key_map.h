#pragma once

// The keys of the desktop's keyboard that the game knows, from SDL's key codes.

#include <optional>

#include <SDL_keycode.h>

#include "platform/engine/input.h"

namespace casino {

// The game's key for an SDL key code; none for a key the game does not use. The
// device's back key and Escape are both the back key.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

} // namespace casino
