/*
 * Checks that hold values are built once, stored in a file and loaded from it afterwards, with the
 * same results. Most tests go through LoadOrBuildHoldEvaluator and read the CacheOutcome it
 * reports, which tells a load from a build and a stored build from one that could not be saved.
 * They then disturb one thing at a time: several writers at once, a deleted file, a damaged file,
 * or a folder that cannot be made. Two tests look only at names, of the cache file and of the
 * default folder.
 */
#include "poker/analysis/hold_cache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "poker/analysis/variant_games.h"
#include "reference_games.h"

namespace casino::analysis {
namespace {

// Gives each test a cache folder of its own, so the first load in a test has nothing to find and
// must build.
class HoldCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // the tests of one program apart.
        m_directory = std::filesystem::temp_directory_path() /
                      ("casino-hold-cache-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so an earlier run that was cut short may have left files
        // here. The folder is not created; storing the first file has to do that.
        std::filesystem::remove_all(m_directory);
    }
    void TearDown() override { std::filesystem::remove_all(m_directory); }

    HoldEvaluator Load(const GameDefinition& game, const int bet, CacheOutcome& outcome) {
        return LoadOrBuildHoldEvaluator(game, bet, DeckModel::kStandard, ResolveThreadCount(0), CacheUse::kReadWrite,
                                        m_directory, &outcome);
    }

    // The values of a few holds, to compare evaluators.
    static std::vector<long double> Sample(const HoldEvaluator& evaluator) {
        std::vector<long double> values;
        // RankHolds gives 32 holds a hand, best first, so a sample has 64 values, or 96 when the
        // deck has the joker and the third hand counts.
        for (const FiveCards& hand : {FiveCards{0, 4, 8, 12, 40}, FiveCards{1, 2, 17, 33, 50}, FiveCards{3, 7, 11, 20, 52}}) {
            if (hand[4] == kJokerCard && evaluator.DeckCards() != 53) {
                continue;
            }
            for (const HoldValue& hold : evaluator.RankHolds(hand)) {
                values.push_back(hold.credits);
            }
        }
        return values;
    }

    std::filesystem::path m_directory;
};

TEST_F(HoldCacheTest, SecondUseLoadsWhatTheFirstBuilt) {
    const GameDefinition game = testing::ReferenceJacksOrBetter();
    CacheOutcome outcome{};
    const HoldEvaluator built = Load(game, 5, outcome);
    EXPECT_EQ(outcome, CacheOutcome::kBuilt);
    EXPECT_TRUE(std::filesystem::exists(HoldCacheFile(m_directory, game, 5, DeckModel::kStandard)));
    const HoldEvaluator loaded = Load(game, 5, outcome);
    EXPECT_EQ(outcome, CacheOutcome::kLoaded);
    // Compared exactly, with no tolerance: a loaded evaluator must give the very same numbers as
    // the built one.
    EXPECT_EQ(Sample(built), Sample(loaded));
}

// The table's hint and its odds panel may build the same values on two threads at once;
// each writer must keep its own unfinished file, so both store whole values and neither
// renames the other's half-written file into place.
TEST_F(HoldCacheTest, WritersOnSeveralThreadsAtOnceEachStoreWholeValues) {
    const GameDefinition game = testing::ReferenceJacksOrBetter();
    constexpr int kWriters = 4;
    // Whether the writers really overlap depends on timing, so the race is run several times, each
    // from an empty folder; with a file left over they would all just load it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::filesystem::remove_all(m_directory);
        std::vector<CacheOutcome> outcomes(kWriters, CacheOutcome::kLoaded);
        std::vector<std::thread> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            // The writer number is captured by value because the loop goes on changing it. The
            // rest may be captured by reference, since the threads are joined before any of it
            // goes away, and each thread writes only its own element of outcomes.
            writers.emplace_back([&, writer] {
                LoadOrBuildHoldEvaluator(game, 5, DeckModel::kStandard, 1, CacheUse::kReadWrite, m_directory,
                                         &outcomes[static_cast<std::size_t>(writer)]);
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        for (int writer = 0; writer < kWriters; ++writer) {
            // A writer that found the file already stored loads it; none fails to store.
            EXPECT_NE(outcomes[static_cast<std::size_t>(writer)], CacheOutcome::kBuiltUnsaved) << attempt << " " << writer;
        }
        CacheOutcome outcome{};
        Load(game, 5, outcome);
        EXPECT_EQ(outcome, CacheOutcome::kLoaded) << attempt;
        // Unfinished files must have been renamed or removed by now, so nothing but finished .bin
        // files may remain.
        for (const auto& entry : std::filesystem::directory_iterator(m_directory)) {
            EXPECT_EQ(entry.path().extension(), ".bin") << entry.path() << " was left behind";
        }
    }
}

// A loaded evaluator reads the file where it lies; a copy keeps answering after the evaluator
// it was copied from is gone and the file with it, for the joker's deck and dealing too.
TEST_F(HoldCacheTest, LoadedValuesOutliveTheirLoadAndTheFile) {
    const GameDefinition game = VariantGame(PokerMode::JOKERS_WILD_MODE);
    // The fixture's Load is fixed to the standard deck model, so this test needs its own for the
    // game's dealing.
    auto load = [&](CacheOutcome& outcome) {
        return LoadOrBuildHoldEvaluator(game, 5, DeckModel::kGame, ResolveThreadCount(0), CacheUse::kReadWrite,
                                        m_directory, &outcome);
    };
    CacheOutcome outcome{};
    const HoldEvaluator built = load(outcome);
    ASSERT_EQ(outcome, CacheOutcome::kBuilt);
    // Declared outside the block below so that it outlives the evaluator it is copied from.
    std::optional<HoldEvaluator> copy;
    {
        const HoldEvaluator loaded = load(outcome);
        ASSERT_EQ(outcome, CacheOutcome::kLoaded);
        copy = loaded;
    }
    // By now the loaded evaluator has gone with its block, so only the copy still depends on the
    // stored values.
    std::filesystem::remove_all(m_directory);
    EXPECT_EQ(Sample(built), Sample(*copy));
}

TEST_F(HoldCacheTest, EveryInputNamesItsOwnFile) {
    const GameDefinition game = testing::ReferenceJacksOrBetter();
    GameDefinition otherTable = game;
    // Changes a single pay, the one for bet 5 in one row. It must differ from the reference
    // table's own value, or the two names would rightly be equal.
    otherTable.rows[3].credits[4] = 40;
    GameDefinition otherGrading = game;
    // Only the text changes while the grade function stays the same, so the file name has to take
    // in this text.
    otherGrading.grading = "another grading";
    const std::filesystem::path base = HoldCacheFile(m_directory, game, 5, DeckModel::kStandard);
    EXPECT_NE(base, HoldCacheFile(m_directory, game, 4, DeckModel::kStandard));
    EXPECT_NE(base, HoldCacheFile(m_directory, game, 5, DeckModel::kGame));
    EXPECT_NE(base, HoldCacheFile(m_directory, otherTable, 5, DeckModel::kStandard));
    EXPECT_NE(base, HoldCacheFile(m_directory, otherGrading, 5, DeckModel::kStandard));
}

enum class Damage { kFlipDataByte, kTruncate, kEmpty, kOtherBetsFile };

// Damage of each kind is noticed, the file is rebuilt, and the rebuilt values are right.
TEST_F(HoldCacheTest, DamagedFileIsIgnoredAndRebuilt) {
    const GameDefinition game = testing::ReferenceJacksOrBetter();
    CacheOutcome outcome{};
    const std::vector<long double> expected = Sample(Load(game, 5, outcome));
    // Stores the bet 4 file that the last kind of damage puts in the place of bet 5's.
    Load(game, 4, outcome);
    const std::filesystem::path file = HoldCacheFile(m_directory, game, 5, DeckModel::kStandard);
    const std::filesystem::path pristine = m_directory / "pristine";
    std::filesystem::copy_file(file, pristine);
    const auto size = std::filesystem::file_size(file);
    for (const Damage damage : {Damage::kFlipDataByte, Damage::kTruncate, Damage::kEmpty, Damage::kOtherBetsFile}) {
        SCOPED_TRACE(static_cast<int>(damage));
        // Each round starts from the undamaged file, so the kinds of damage do not add up.
        std::filesystem::copy_file(pristine, file, std::filesystem::copy_options::overwrite_existing);
        switch (damage) {
        case Damage::kFlipDataByte: {
            std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
            stream.seekg(static_cast<std::streamoff>(size / 2));
            const char byte = static_cast<char>(stream.get());
            // Reading moved the position on by one, and a file stream needs a seek between a read
            // and a write. Flipping one bit with ^ changes the byte whatever it was, and leaving
            // the block closes the stream before the load.
            stream.seekp(static_cast<std::streamoff>(size / 2));
            stream.put(static_cast<char>(byte ^ 0x10));
            break;
        }
        case Damage::kTruncate:
            std::filesystem::resize_file(file, size - 9);
            break;
        case Damage::kEmpty:
            std::filesystem::resize_file(file, 0);
            break;
        // This file is whole and consistent in itself, so it can only be turned down by comparing
        // what it was made for with what is asked.
        case Damage::kOtherBetsFile:
            // A file made for bet 4 in the place of bet 5's.
            std::filesystem::copy_file(HoldCacheFile(m_directory, game, 4, DeckModel::kStandard), file,
                                       std::filesystem::copy_options::overwrite_existing);
            break;
        }
        const HoldEvaluator rebuilt = Load(game, 5, outcome);
        EXPECT_EQ(outcome, CacheOutcome::kBuilt);
        EXPECT_EQ(Sample(rebuilt), expected);
        // A second load shows that the rebuilt file really replaced the damaged one.
        Load(game, 5, outcome);
        EXPECT_EQ(outcome, CacheOutcome::kLoaded);
    }
}

TEST_F(HoldCacheTest, UnwritableFolderStillGivesTheValues) {
    const GameDefinition game = testing::ReferenceJacksOrBetter();
    std::filesystem::create_directories(m_directory.parent_path());
    {
        // SetUp cleared this path, so opening the stream creates an empty file, and no folder of
        // that name can then be made.
        std::ofstream blocker(m_directory);  // a plain file where the folder should be
    }
    CacheOutcome outcome{};
    const HoldEvaluator evaluator = Load(game, 5, outcome);
    EXPECT_EQ(outcome, CacheOutcome::kBuiltUnsaved);
    // Bits 0 to 4 stand for the five cards, so 31 keeps them all.
    EXPECT_EQ(evaluator.RankHolds(FiveCards{0, 1, 2, 3, 4})[0].mask, 31u);  // four aces stand
    std::filesystem::remove(m_directory);
}

TEST(HoldCacheDirectoryTest, FollowsXdgCacheHome) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv, which may invalidate the text getenv pointed to; afterwards the
    // pointer is only compared with null.
    const std::string previous = saved == nullptr ? "" : saved;
    ::setenv("XDG_CACHE_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(HoldCacheDirectory(), std::filesystem::path("/tmp/somewhere/casino"));
    // A relative value is not a valid XDG folder and falls back to HOME.
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_NE(HoldCacheDirectory(), std::filesystem::path("relative/casino"));
    // The environment is shared by the whole test program, so it is put back. A variable that was
    // unset is removed again, not set to an empty string.
    if (saved == nullptr) {
        ::unsetenv("XDG_CACHE_HOME");
    } else {
        ::setenv("XDG_CACHE_HOME", previous.c_str(), 1);
    }
}

} // namespace
} // namespace casino::analysis
