#pragma once

#include <array>
#include <string_view>

namespace casino::sound_clips {

// Every clip name the game plays. The asset generator makes one clip for each, and a
// test checks that each resolves, so a name used in code belongs in this list.
//
// The table games and the mini-games keep some clips of their own whose names the game
// chooses; those are grouped at the end.
inline constexpr std::array kAll = {
    // The shared sound player.
    std::string_view("8bit_sample04"), std::string_view("BackgroundMusic1"), std::string_view("BackgroundMusic2"),
    std::string_view("ButtonClick"), std::string_view("Button_Bet"), std::string_view("DuckStart"),
    std::string_view("Match_Fail"), std::string_view("Match_Pop1"), std::string_view("Notice_Show"),
    std::string_view("PageSlide"), std::string_view("RedeemCash"), std::string_view("Run_death"),
    std::string_view("Run_good"), std::string_view("Run_hit"), std::string_view("Run_jump"),
    std::string_view("Scratch_win"), std::string_view("SpinCollect"), std::string_view("SpinWheel"),
    std::string_view("ball_shot_1"), std::string_view("bj_fiche_collect"), std::string_view("bj_slide"),
    std::string_view("card_flip1"), std::string_view("card_half_win"), std::string_view("carddrop"),
    std::string_view("coin_add"), std::string_view("p1_DoubleUpFail"), std::string_view("p2_ChristmasIntro"),
    std::string_view("p2_ChristmasSpin"), std::string_view("p2_SantaLaugh"), std::string_view("poker_card"),
    std::string_view("rewarded"), std::string_view("stadium_4"), std::string_view("vp_final_win"),
    std::string_view("vp_hand_win"),
    // Video poker card holds, and the win of a multi-hand round that the lucky cards doubled.
    std::string_view("poker_held"), std::string_view("poker_held_2"), std::string_view("card_half_win_high"),
    // Blackjack: the table's loop and the player's win.
    std::string_view("8bit_sample03"), std::string_view("bj_win"),
    // The roulette table's own player.
    std::string_view("press_but"), std::string_view("chip"), std::string_view("collect"),
    std::string_view("rl_chip_bet"), std::string_view("rl_ball_hole"), std::string_view("wheel_sound"),
    std::string_view("win"), std::string_view("rl_lose"),
    // The memory-tiles game.
    std::string_view("correct"), std::string_view("wrong"), std::string_view("levelComplete"),
    std::string_view("tiles_music"),
    // The shooting gallery.
    std::string_view("sgt_reload"), std::string_view("sgt_level_up"), std::string_view("sgt_game_over"),
    std::string_view("sgt_victory"), std::string_view("sgt_hit"), std::string_view("sgt_load"),
    std::string_view("sgt_music"),
};

// The clips long enough to be music; the rest are short effects.
inline constexpr std::array kMusic = {
    std::string_view("BackgroundMusic1"), std::string_view("BackgroundMusic2"), std::string_view("tiles_music"),
    std::string_view("sgt_music"),
};

} // namespace casino::sound_clips
