// Pictures of the blackjack table for looking at by eye: written only when
// CASINO_TABLE_SCREENSHOTS names a folder.

#include <cstdlib>

#include <fmt/format.h>

#include "blackjack_fixture.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

using BlackjackScreenshots = BlackjackFixture;

TEST_F(BlackjackScreenshots, EmptyInPlaySplitAndResult) {
    const auto shots = ScreenshotFolder("CASINO_TABLE_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_TABLE_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    // Captures this for Drive and its own copy of the folder name. Two frames run before each
    // picture, so that what the last press changed has been drawn by the time it is written.
    const auto shot = [this, folder](const char* name) {
        Drive().Frames(2);
        Drive().Screenshot(fmt::format("{}/blackjack_{}.png", folder, name));
    };

    // Seed 1 deals 9-9 against a 3, a pair, so splitButton can be pressed later in this round.
    OpenTable({.m_cash = 123'456, .m_seed = 1, .m_display = Display::Offscreen});
    shot("empty");
    Press("redChip");
    Press("blueSkyChip");
    shot("bet");
    Press("dealButton");
    Press("m_hintButton");
    shot("in_play");
    Press("m_hintButton");
    Press("splitButton");
    shot("split");
    // One stand for each hand: the split hand is played first, then the standard one, and only
    // after both can the round settle.
    Press("standButton");
    Press("standButton");
    WaitUntilSettled();
    shot("split_result");

    // Seed 12 deals 7-3, a total that may double; the double draws an ace for 21.
    OpenTable({.m_cash = 123'456, .m_seed = 12, .m_display = Display::Offscreen});
    Press("redChip");
    Press("dealButton");
    Press("doubleDownButton");
    WaitUntilSettled();
    shot("result");

    // Seed 40 gives the dealer an ace up. The insurance question is left unanswered, so the
    // picture shows it open.
    OpenTable({.m_cash = 123'456, .m_seed = 40, .m_display = Display::Offscreen});
    Press("redChip");
    Press("dealButton");
    shot("insurance");

    OpenTable({.m_cash = 123'456, .m_seed = 1, .m_display = Display::Offscreen, .m_fourColourDeck = true});
    Press("redChip");
    Press("dealButton");
    shot("four_colour");
}

} // namespace
} // namespace casino::test
