#pragma once

// The names of the game's scenes. Every load, registration and check uses these, so a
// misspelt name fails to compile instead of showing "Coming soon" at run time.

#include <array>
#include <string_view>

namespace casino::scene_names {

inline constexpr std::string_view LOBBY = "LobbyScene";
inline constexpr std::string_view POKER_SINGLE_HAND = "PokerRoom1_Scene";
inline constexpr std::string_view POKER_MULTI_HAND = "PokerRoom3_Scene";
inline constexpr std::string_view BLACKJACK = "GameMobile_Blackjack";
inline constexpr std::string_view ROULETTE = "AmericanWheelScene";
inline constexpr std::string_view SLIDE_PUZZLE = "SlidePuzzleGame";
inline constexpr std::string_view MEMORY_TILES = "BrainMain";
inline constexpr std::string_view GALLERY_MENU = "SGTMenu";
inline constexpr std::string_view GALLERY_GAME = "SGTGame";
inline constexpr std::string_view JUMP_RUNNER = "JumpRunnerScene";
inline constexpr std::string_view POPUP = "KenoPopupScene";
inline constexpr std::string_view BANK = "KenoBankScene";
inline constexpr std::string_view RANK = "KenoRankScene";
inline constexpr std::string_view STORE = "KenoStore_Scene";
// The engine's own showcase, reached only with --scene.
inline constexpr std::string_view DEMO = "DemoScene";

// Every scene of the game; a scene registered under any other name is a mistake.
inline constexpr std::array ALL{LOBBY,        POKER_SINGLE_HAND, POKER_MULTI_HAND, BLACKJACK,    ROULETTE,
                                SLIDE_PUZZLE, MEMORY_TILES,      GALLERY_MENU,     GALLERY_GAME, JUMP_RUNNER, POPUP,
                                BANK,         RANK,              STORE,            DEMO};

} // namespace casino::scene_names
