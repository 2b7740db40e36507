// Pictures of the table for looking at by eye: written only when
// CASINO_TABLE_SCREENSHOTS names a folder. Each variant is played until a paying hand is
// dealt and a round is won, and the table is saved after the deal and after the draw.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "table_fixture.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

using TableScreenshots = TableFixture;

TEST_F(TableScreenshots, DealtAndWonInTwoVariants) {
    const auto shots = ScreenshotFolder("CASINO_TABLE_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_TABLE_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    struct Variant {
        std::string_view m_file;
        PokerMode m_mode;
        int m_bet;
    };
    for (const Variant variant : {Variant{"jacks", PokerMode::JACKS_OR_BETTER_MODE, 5},
                                  Variant{"deuces", PokerMode::DEUCES_WILD_MODE, 3}}) {
        bool dealtShot = false;
        for (std::uint64_t seed = 1; seed < 400; ++seed) {
            OpenTable({.m_mode = variant.m_mode, .m_cash = 1'234'500, .m_chipUnit = 3, .m_seed = seed,
                       .m_display = Display::Offscreen});
            for (int press = 1; press < variant.m_bet; ++press) {
                Drive().Click("m_betButton");
            }
            if (seed == 1) {
                Drive().Wait(0.5);
                Drive().Screenshot(fmt::format("{}/{}_idle.png", folder, variant.m_file));
            }
            Deal();
            const bool dealtWin = Shown("m_winCategoryNameText");
            if (dealtWin && !dealtShot) {
                Drive().Screenshot(fmt::format("{}/{}_dealt.png", folder, variant.m_file));
                dealtShot = true;
            }
            Draw();
            if (dealtShot && Shown("m_totalWinAmountLabel")) {
                Drive().Screenshot(fmt::format("{}/{}_won.png", folder, variant.m_file));
                Drive().Click("m_chipsButton");
                Drive().Screenshot(fmt::format("{}/{}_denominations.png", folder, variant.m_file));
                break;
            }
        }
    }
    // Ten hands at bet 5 after a paying draw, and the high-card game after a pick.
    for (std::uint64_t seed = 1; seed < 400; ++seed) {
        OpenTable({.m_cash = 1'234'500, .m_chipUnit = 3, .m_seed = seed, .m_display = Display::Offscreen,
                   .m_scene = POKER_MULTI_HAND_SCENE});
        Drive().Click("m_betMaxButton");
        Deal();
        Draw();
        if (Shown("m_totalWinAmountLabel")) {
            Drive().Screenshot(fmt::format("{}/multi_won.png", folder));
            Drive().Click("m_DoubleUpButton");
            Drive().Click("Button HighCard2");
            Drive().Wait(2.0);
            Drive().Screenshot(fmt::format("{}/multi_high_card.png", folder));
            break;
        }
    }
    // The longest pay table, with the lowest row lit.
    OpenTable({.m_mode = PokerMode::BONUS_DEUCES_WILD_MODE, .m_display = Display::Offscreen});
    Mgr().UpdateWinMark(Mgr().m_CurrentCategoryCount - 1);
    Drive().Frames(1);
    Drive().Screenshot(fmt::format("{}/bonus_deuces_rows.png", folder));
    Drive().Click("m_HelpButton");
    Drive().Screenshot(fmt::format("{}/bonus_deuces_help.png", folder));
}

} // namespace
} // namespace casino::test
