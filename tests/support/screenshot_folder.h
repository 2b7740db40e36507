#pragma once

// Pictures for a person to look at: a screenshot test writes them only when an environment
// variable names a folder, and skips otherwise.

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace casino::test {

// The folder named by `variable`, created if need be, with the headless drivers chosen so
// that the pictures come from the software renderer the game's checks use; nothing when the
// variable is not set.
inline std::optional<std::filesystem::path> ScreenshotFolder(const char* variable = "CASINO_GAME_SCREENSHOTS") {
    const char* folder = std::getenv(variable);
    if (folder == nullptr) {
        return std::nullopt;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::filesystem::create_directories(folder);
    return std::filesystem::path(folder);
}

} // namespace casino::test
