/*
 * Checks the command-line parser and the scene registry inside the test process, without starting
 * the program. Parsing hands back the options together with an error text, and an empty text means
 * success. The tests therefore check the error before they trust the options, and for bad input
 * they look at the error alone. The last test fills the registry and compares its names with the
 * game's fixed list.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/scenes.h"
#include "platform/engine/scene.h"

namespace casino::app {
namespace {

// The arguments are views, which stay valid here because the tests pass string literals.
ParsedOptions Parse(std::vector<std::string_view> arguments) { return ParseOptions(arguments); }

TEST(Options, EveryOptionInBothSpellings) {
    // Mixes the "--name value" and "--name=value" forms; "a b.png" shows that a space inside a
    // value does not split it.
    const ParsedOptions parsed = Parse({"--headless", "--dt", "0.02", "--seed=42", "--frames", "10", "--screenshot",
                                        "a b.png", "--script=s.txt", "--scene", "LobbyScene"});
    ASSERT_EQ(parsed.error, "");
    const Options& options = parsed.options;
    EXPECT_TRUE(options.headless);
    EXPECT_DOUBLE_EQ(options.frameSeconds, 0.02);
    EXPECT_EQ(options.seed, 42U);
    EXPECT_EQ(options.frames, 10U);
    EXPECT_EQ(options.screenshot, "a b.png");
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.scene, "LobbyScene");
    const Options defaults = Parse({}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_DOUBLE_EQ(defaults.frameSeconds, 1.0 / 60.0);
    // An unset seed is distinct from a seed of 0.
    EXPECT_FALSE(defaults.seed.has_value());
}

TEST(Options, MistakesAreReportedNotGuessed) {
    // Covers a missing value, a negative count, trailing characters, a frame time that is zero,
    // not a number or too long, a value on a plain switch, an unknown name and a stray word.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "1x"}, {"--seed", "abc"}, {"--dt", "0"},
        {"--dt", "nan"}, {"--dt", "5"}, {"--headless=yes"}, {"--unknown"}, {"stray"},
    };
    for (const auto& arguments : bad) {
        SCOPED_TRACE(arguments.front());
        EXPECT_NE(Parse(arguments).error, "");
    }
}

} // namespace
} // namespace casino::app

namespace casino::app {
namespace {

TEST(Options, PlatformSettingsAndTheTableMode) {
    const ParsedOptions parsed = ParseOptions(std::vector<std::string_view>{
        "--config", "game.toml", "--data-dir=/tmp/d", "--server", "http://h:1", "--mode", "deuces_wild"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.config, "game.toml");
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_EQ(parsed.options.server, "http://h:1");
    EXPECT_EQ(parsed.options.mode, PokerMode::DEUCES_WILD_MODE);
    EXPECT_EQ(ParseOptions(std::vector<std::string_view>{"--mode", "15"}).options.mode,
              PokerMode::TRIPLE_DOUBLE_BONUS_MODE);
    // The empty string is a value that was given, yet it is neither a number nor a mode's name.
    for (const std::string_view bad : {"16", "-1", "poker", ""}) {
        EXPECT_NE(ParseOptions(std::vector<std::string_view>{"--mode", bad}).error, "") << bad;
    }
}

} // namespace
} // namespace casino::app

namespace casino::app {
namespace {

// A scene registered under a name outside the list cannot be reached by the constants
// that every load uses.
TEST(SceneNames, EveryRegisteredSceneIsOneOfTheGamesNames) {
    // The registry is shared by the whole process and has to be filled before its names are read.
    RegisterScenes();
    const std::vector<std::string> registered = SceneRegistry::Names();
    // An empty registry would let the loop below pass without checking anything.
    ASSERT_FALSE(registered.empty());
    for (const std::string& name : registered) {
        EXPECT_NE(std::find(scene_names::ALL.begin(), scene_names::ALL.end(), name), scene_names::ALL.end())
            << "\"" << name << "\" is not in scene_names::ALL";
    }
    EXPECT_TRUE(SceneRegistry::Has(kDefaultScene));
}

} // namespace
} // namespace casino::app
