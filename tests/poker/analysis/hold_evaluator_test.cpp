#include "poker/analysis/hold_evaluator.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "poker/analysis/draw_tables.h"
#include "poker/analysis/draw_weights.h"
#include "poker/analysis/variant_games.h"
#include "test_data.h"

namespace casino::analysis {
namespace {

using testing::Cards;

// The hold values of one game, built once per test program.
struct PreparedGame {
    GameDefinition game;
    std::unique_ptr<HoldEvaluator> standard;
    std::unique_ptr<HoldEvaluator> dealing;
};

PreparedGame& Prepared(const PokerMode mode, const char* file) {
    static std::map<std::pair<int, std::string>, PreparedGame> games;
    auto [entry, added] = games.try_emplace({ToInt(mode), file == nullptr ? "" : file});
    if (added) {
        PreparedGame& prepared = entry->second;
        prepared.game = file == nullptr ? VariantGame(mode) : testing::VariantWithTestTable(mode, file);
        const DrawTables tables = DrawTables::Build(HandClasses::Grade(prepared.game), ResolveThreadCount(0));
        prepared.standard = std::make_unique<HoldEvaluator>(HoldEvaluator::Build(tables, prepared.game.rows, 5, DeckModel::kStandard));
        prepared.dealing = std::make_unique<HoldEvaluator>(HoldEvaluator::Build(tables, prepared.game.rows, 5, DeckModel::kGame));
    }
    return entry->second;
}

std::int64_t Pay(const GameDefinition& game, const FiveCards& hand) {
    const int row = game.grade(hand);
    return row < 0 ? 0 : game.rows[static_cast<std::size_t>(row)].credits[4];
}

// Every way to replace the released cards from a fair deck, graded one by one.
long double BruteForceFair(const GameDefinition& game, const FiveCards& dealt, const unsigned mask) {
    std::vector<int> pool;
    for (int card = 0; card < game.DeckCards(); ++card) {
        if (std::find(dealt.begin(), dealt.end(), card) == dealt.end()) {
            pool.push_back(card);
        }
    }
    FiveCards hand = dealt;
    std::vector<std::size_t> open;
    for (std::size_t slot = 0; slot < 5; ++slot) {
        if ((mask & (1u << slot)) == 0) {
            open.push_back(slot);
        }
    }
    long double total = 0;
    std::int64_t count = 0;
    auto choose = [&](auto&& self, const std::size_t next, const std::size_t from) -> void {
        if (next == open.size()) {
            total += static_cast<long double>(Pay(game, hand));
            ++count;
            return;
        }
        for (std::size_t i = from; i < pool.size(); ++i) {
            hand[open[next]] = pool[i];
            self(self, next + 1, i + 1);
        }
    };
    choose(choose, 0, 0);
    return total / static_cast<long double>(count);
}

// The game's own joker draw, order by order: each released slot takes an allowed card with
// chance proportional to its weight (an ordinary card 1, the joker 4 while no joker is in the
// hand); dealt ordinary cards never come back, a discarded joker may.
long double BruteForceDealing(const GameDefinition& game, const FiveCards& dealt, const unsigned mask) {
    std::vector<bool> used(53, false);
    FiveCards hand = dealt;
    bool jokerInHand = false;
    for (std::size_t slot = 0; slot < 5; ++slot) {
        if (dealt[slot] != kJokerCard) {
            used[static_cast<std::size_t>(dealt[slot])] = true;
        }
        jokerInHand = jokerInHand || ((mask & (1u << slot)) != 0 && dealt[slot] == kJokerCard);
    }
    std::vector<std::size_t> open;
    for (std::size_t slot = 0; slot < 5; ++slot) {
        if ((mask & (1u << slot)) == 0) {
            open.push_back(slot);
        }
    }
    auto fill = [&](auto&& self, const std::size_t next, const bool joker, const long double chance) -> long double {
        if (next == open.size()) {
            return chance * static_cast<long double>(Pay(game, hand));
        }
        int free = 0;
        for (int card = 0; card < 52; ++card) {
            free += used[static_cast<std::size_t>(card)] ? 0 : 1;
        }
        const long double weight = free + (joker ? 0 : kJokerWeight);
        long double sum = 0;
        for (int card = 0; card < 52; ++card) {
            if (!used[static_cast<std::size_t>(card)]) {
                used[static_cast<std::size_t>(card)] = true;
                hand[open[next]] = card;
                sum += self(self, next + 1, joker, chance / weight);
                used[static_cast<std::size_t>(card)] = false;
            }
        }
        if (!joker) {
            hand[open[next]] = kJokerCard;
            sum += self(self, next + 1, true, chance * kJokerWeight / weight);
        }
        return sum;
    };
    return fill(fill, 0, jokerInHand, 1.0L);
}

struct ClassicHand {
    const char* label;
    PokerMode mode;
    const char* table;  // a test data file, or none for the variant's own table
    std::array<const char*, 5> cards;
    unsigned bestHold;  // over the cards as listed
    // Holds keeping fewer cards are checked by brute force only when asked, since each takes
    // up to 1.5 million gradings.
    int fewestCardsChecked;
};

constexpr unsigned kAll = 31;

const ClassicHand kClassicHands[] = {
    {"four to a royal beats a made flush", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json",
     {"As", "Ks", "Qs", "Js", "9s"}, 0b01111, 0},
    {"a dealt royal stands", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json",
     {"Ah", "Kh", "Qh", "Jh", "Th"}, kAll, 3},
    {"a high pair", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json", {"Jh", "Jd", "5c", "7s", "9h"},
     0b00011, 2},
    {"an open straight beats a lone king", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json",
     {"3c", "4d", "5h", "6s", "Kc"}, 0b01111, 2},
    {"two pair", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json", {"Ts", "Th", "2c", "2d", "9h"},
     0b01111, 2},
    {"two unsuited high cards", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json",
     {"Ah", "Kd", "7c", "5s", "2h"}, 0b00011, 2},
    {"four deuces: keeping the kicker is as good", PokerMode::DEUCES_WILD_MODE, "deuces_wild_full_pay.json",
     {"2c", "2d", "2h", "2s", "5c"}, kAll, 3},
    {"a lone deuce", PokerMode::DEUCES_WILD_MODE, "deuces_wild_full_pay.json", {"2s", "3d", "7c", "9h", "Kd"},
     0b00001, 2},
    {"a made wild royal stands", PokerMode::DEUCES_WILD_MODE, "deuces_wild_full_pay.json",
     {"Ah", "Kh", "Qh", "Jh", "2c"}, kAll, 3},
    {"a wild royal with the joker stands", PokerMode::JOKERS_WILD_MODE, nullptr, {"JK", "Ks", "Qs", "Js", "Ts"},
     kAll, 3},
};

// One test walks the whole table, so that each game's hold values are built once.
TEST(HoldEvaluatorTest, ClassicHandsMatchBruteForce) {
    for (const ClassicHand& classic : kClassicHands) {
        SCOPED_TRACE(classic.label);
        const PreparedGame& prepared = Prepared(classic.mode, classic.table);
        const FiveCards cards = Cards(classic.cards[0], classic.cards[1], classic.cards[2], classic.cards[3], classic.cards[4]);
        const std::array<HoldValue, 32> holds = prepared.standard->RankHolds(cards);
        EXPECT_EQ(holds[0].mask, classic.bestHold);
        for (std::size_t rank = 1; rank < holds.size(); ++rank) {
            EXPECT_GE(holds[rank - 1].credits, holds[rank].credits);
        }
        for (const HoldValue& hold : holds) {
            if (__builtin_popcount(hold.mask) >= classic.fewestCardsChecked) {
                EXPECT_NEAR(static_cast<double>(hold.credits),
                            static_cast<double>(BruteForceFair(prepared.game, cards, hold.mask)), 1e-9)
                    << "hold " << hold.mask;
            }
        }
    }
}

TEST(HoldEvaluatorTest, FourDeucesPayTheSameWithOrWithoutTheKicker) {
    const PreparedGame& prepared = Prepared(PokerMode::DEUCES_WILD_MODE, "deuces_wild_full_pay.json");
    const std::array<HoldValue, 32> holds = prepared.standard->RankHolds(Cards("2c", "2d", "2h", "2s", "5c"));
    EXPECT_EQ(holds[0].mask, kAll);
    EXPECT_EQ(holds[1].mask, 0b01111u);
    EXPECT_EQ(holds[0].credits, 1000);
    EXPECT_EQ(holds[1].credits, 1000);
}

TEST(HoldEvaluatorTest, TheJokerIsHeldFromNothing) {
    const PreparedGame& prepared = Prepared(PokerMode::JOKERS_WILD_MODE, nullptr);
    const std::array<HoldValue, 32> holds = prepared.standard->RankHolds(Cards("JK", "7c", "8d", "2s", "4h"));
    EXPECT_NE(holds[0].mask & 1u, 0u);
}

TEST(HoldEvaluatorTest, CardOrderOnlyRenamesTheHolds) {
    const PreparedGame& prepared = Prepared(PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json");
    const std::array<HoldValue, 32> ordered = prepared.standard->RankHolds(Cards("As", "Ks", "Qs", "Js", "9s"));
    const std::array<HoldValue, 32> shuffled = prepared.standard->RankHolds(Cards("9s", "Js", "As", "Qs", "Ks"));
    EXPECT_EQ(shuffled[0].mask, 0b11110u);
    EXPECT_EQ(ordered[0].credits, shuffled[0].credits);
}

struct DealingHand {
    const char* label;
    std::array<const char*, 5> cards;
};

// Holds of up to two new cards in the joker game's own dealing, against its order-by-order
// draw: a dealt joker kept or thrown back, and a deal without the joker, which may still come.
const DealingHand kDealingHands[] = {
    {"joker dealt", {"JK", "7c", "8d", "2s", "4h"}},
    {"joker thrown back for four to a royal", {"Ah", "JK", "Kh", "Qh", "Jh"}},
    {"no joker dealt", {"Ks", "Qs", "7d", "4c", "2h"}},
};

TEST(HoldEvaluatorTest, JokerGameDeckMatchesTheOrderByOrderDraw) {
    const PreparedGame& prepared = Prepared(PokerMode::JOKERS_WILD_MODE, nullptr);
    for (const DealingHand& dealing : kDealingHands) {
        SCOPED_TRACE(dealing.label);
        const FiveCards cards = Cards(dealing.cards[0], dealing.cards[1], dealing.cards[2], dealing.cards[3], dealing.cards[4]);
        for (const HoldValue& hold : prepared.dealing->RankHolds(cards)) {
            if (__builtin_popcount(hold.mask) >= 3) {
                EXPECT_NEAR(static_cast<double>(hold.credits),
                            static_cast<double>(BruteForceDealing(prepared.game, cards, hold.mask)), 1e-9)
                    << "hold " << hold.mask;
            }
        }
    }
}

TEST(HoldEvaluatorTest, AHeldJokerMakesTheGameDrawFair) {
    const PreparedGame& prepared = Prepared(PokerMode::JOKERS_WILD_MODE, nullptr);
    const FiveCards cards = Cards("JK", "7c", "8d", "2s", "4h");
    const std::array<HoldValue, 32> fair = prepared.standard->RankHolds(cards);
    const std::array<HoldValue, 32> dealing = prepared.dealing->RankHolds(cards);
    for (std::size_t i = 0; i < fair.size(); ++i) {
        if ((fair[i].mask & 1u) != 0) {
            const auto match = std::find_if(dealing.begin(), dealing.end(),
                                            [&](const HoldValue& hold) { return hold.mask == fair[i].mask; });
            EXPECT_NEAR(static_cast<double>(match->credits), static_cast<double>(fair[i].credits), 1e-12);
        }
    }
}

// A cache file comes from outside the program, and its checksum only guards against damage:
// anyone who knows the format can write a file whose totals are so large that the sums over
// a deal's subsets overflow. The forger below rewrites the pay of class 1 and picks the pay of
// class 5, which shares its checksum lane, so that the checksum still holds; the first case
// shows the forgery itself is accepted when the values are plausible.
TEST(HoldEvaluatorTest, AFileWithTotalsTooLargeToAddIsRefused) {
    const PreparedGame& prepared = Prepared(PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json");
    std::ostringstream out;
    prepared.standard->Write(out, 1);
    const std::string written = out.str();
    // The pays follow the eight-byte magic, three 32-bit numbers and their padding.
    constexpr std::size_t kPays = 24;
    ASSERT_EQ(std::memcmp(written.data() + kPays, prepared.standard->ClassPays().data(), 16 * sizeof(std::int64_t)), 0);

    // The checksum's lane of the pays of classes 1 and 5 starts from this, and each word
    // goes in as lane = (lane ^ word) * prime.
    constexpr std::uint64_t kLaneStart = 0xCBF29CE484222325U + 1;
    constexpr std::uint64_t kPrime = 0x100000001B3U;
    const std::int64_t pay5 = prepared.standard->ClassPays()[5];
    const std::uint64_t laneAfter = ((kLaneStart ^ static_cast<std::uint64_t>(prepared.standard->ClassPays()[1])) * kPrime ^
                                     static_cast<std::uint64_t>(pay5)) *
                                    kPrime;
    // A pay of class 1 near `from`, with a plausible pay of class 5 that keeps the checksum.
    // The word that takes a lane to `laneAfter` solves lane ^ word = laneAfter / prime, and
    // the prime is odd, so it has an inverse modulo 2^64.
    std::uint64_t inverse = kPrime;
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - kPrime * inverse;
    }
    // The pay of class 1 differs from `from` in its low 24 bits, which the multiply moves to
    // the lane's top; they are scattered, since counting them up would move those top bits
    // only a little at a time.
    auto forge = [&](const std::int64_t from, std::int64_t& pay1) {
        for (std::uint64_t step = 0;; ++step) {
            pay1 = from ^ static_cast<std::int64_t>((step * 0x9E3779B97F4A7C15U) >> 40);
            const std::uint64_t lane = (kLaneStart ^ static_cast<std::uint64_t>(pay1)) * kPrime;
            const auto word = static_cast<std::int64_t>((laneAfter * inverse) ^ lane);
            if (word > -(std::int64_t{1} << 50) && word < (std::int64_t{1} << 50)) {
                std::vector<std::uint64_t> aligned((written.size() + 7) / 8);
                std::memcpy(aligned.data(), written.data(), written.size());
                auto* bytes = reinterpret_cast<char*>(aligned.data());
                std::memcpy(bytes + kPays + 1 * sizeof(std::int64_t), &pay1, sizeof(pay1));
                std::memcpy(bytes + kPays + 5 * sizeof(std::int64_t), &word, sizeof(word));
                return aligned;
            }
        }
    };
    struct Case {
        const char* name;
        std::int64_t from;
        bool accepted;
    };
    const Case cases[] = {
        {"a plausible pay", prepared.standard->ClassPays()[1] + 1, true},
        {"the least 64-bit number", std::numeric_limits<std::int64_t>::min(), false},
        {"the greatest 64-bit number", std::numeric_limits<std::int64_t>::max(), false},
        {"far beyond any deck's sums", std::int64_t{1} << 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t pay1 = 0;
        const std::vector<std::uint64_t> forged = forge(c.from, pay1);
        const std::optional<HoldEvaluator> read =
            HoldEvaluator::Read(std::as_bytes(std::span<const std::uint64_t>(forged)).first(written.size()), nullptr);
        ASSERT_EQ(read.has_value(), c.accepted);
        if (read) {
            EXPECT_EQ(read->ClassPays()[1], pay1);
            // The values it gives are worked out, whatever they are.
            EXPECT_LT(read->RankHolds(Cards("As", "Ad", "Ah", "Ac", "2s"))[0].mask, 32U);
        }
    }
}

} // namespace
} // namespace casino::analysis
