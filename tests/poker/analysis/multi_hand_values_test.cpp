/*
 * Checks the exact value of a multi-hand round, as MultiHandValues returns it, in three ways:
 * against a brute-force walk over joint outcomes, against the single-hand hold evaluator for the
 * main hand's part, and against the average of rounds dealt through PokerHandsManager. Outcomes
 * lists the final hands with their pay and card bits, and JointWalkValue combines them across
 * hands and adds the doubling by lucky cards. Mode, hand play and random source are static state
 * of PokerHandsManager, so the fixtures reset it around each test, and Game sets the mode before
 * it builds a definition.
 */
#include "poker/analysis/multi_hand_values.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "poker/analysis/draw_tables.h"
#include "poker/analysis/hold_evaluator.h"
#include "poker/analysis/parallel.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/lucky_card_rules.h"
#include "poker/table/multi_hand_deal.h"
#include "test_data.h"

namespace casino::analysis {
namespace {

using testing::Cards;

// Credits bet on each hand. Pay columns are indexed from zero, so this bet reads column 4.
constexpr int kBet = 5;

class MultiHandValuesTest : public ::testing::Test {
protected:
    void SetUp() override { PokerHandsManager::ResetState(); }
    void TearDown() override { PokerHandsManager::ResetState(); }

    // The registry stays in this mode after the call. The test that plays whole rounds relies on
    // that when it deals and grades through PokerHandsManager itself.
    static GameDefinition Game(const PokerMode mode) {
        PokerHandsManager::SetCurrentMode(mode);
        return VariantGame(mode);
    }
};

std::int64_t Pay(const GameDefinition& game, const FiveCards& hand) {
    const int row = game.grade(hand);
    // A negative row is a losing hand. It has to be tested before the cast, since -1 as a size_t
    // would index far outside the rows.
    return row >= 0 ? game.rows[static_cast<std::size_t>(row)].credits[kBet - 1] : 0;
}

// Every set of `size` cards of `pool`.
std::vector<std::vector<int>> Subsets(const std::vector<int>& pool, const int size) {
    std::vector<std::vector<int>> subsets;
    std::vector<int> chosen;
    // The lambda receives itself as an argument because it cannot name itself while its type is
    // still being deduced.
    const auto walk = [&](const auto& self, const std::size_t from) -> void {
        // With size 0 this records one empty set at once, so a hold of all five cards still has
        // exactly one outcome.
        if (static_cast<int>(chosen.size()) == size) {
            subsets.push_back(chosen);
            return;
        }
        // Starting after the last chosen card lists each set once, in pool order: the set of cards
        // 3 and 8 appears as 3, 8 and not again as 8, 3.
        for (std::size_t i = from; i < pool.size(); ++i) {
            chosen.push_back(pool[i]);
            self(self, i + 1);
            chosen.pop_back();
        }
    };
    walk(walk, 0);
    return subsets;
}

// The final hands one hand can end with after the hold, each with its pay and its cards as a
// bit set: the main hand draws from the cards it was not dealt, an extra hand from the cards
// outside the hold. All are equally likely on a deck without the joker.
struct Outcome {
    std::int64_t pay;
    // Bit n stands for card n, 0 to 51. Hands are joined with OR, so a card that shows up in
    // several hands counts once.
    std::uint64_t cards;
};

// Bit n of mask keeps dealt[n]. With four cards held, the main hand has 52 - 5 = 47 outcomes and
// an extra hand 52 - 4 = 48, since the discarded card can come back there. Only cards 0 to 51 are
// tried, so the joker never enters the pool.
std::vector<Outcome> Outcomes(const GameDefinition& game, const FiveCards& dealt, const unsigned mask, const bool main) {
    std::vector<int> held;
    std::vector<int> pool;
    for (int card = 0; card < 52; ++card) {
        bool inHold = false;
        bool inDeal = false;
        for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
            inDeal = inDeal || dealt[slot] == card;
            inHold = inHold || (dealt[slot] == card && (mask >> slot & 1U) != 0);
        }
        if (inHold) {
            held.push_back(card);
        } else if (!(main && inDeal)) {
            pool.push_back(card);
        }
    }
    std::vector<Outcome> outcomes;
    for (const std::vector<int>& drawn : Subsets(pool, 5 - static_cast<int>(held.size()))) {
        // Held cards go first and drawn ones after them, not in their dealt slots, so the grader
        // must not depend on the order of the cards.
        FiveCards hand{};
        std::uint64_t bits = 0;
        std::size_t slot = 0;
        for (const int card : held) {
            hand[slot++] = card;
            // The one is widened to 64 bits first, because card numbers reach 51 and would
            // overflow a 32-bit shift.
            bits |= std::uint64_t{1} << card;
        }
        for (const int card : drawn) {
            hand[slot++] = card;
            bits |= std::uint64_t{1} << card;
        }
        outcomes.push_back({Pay(game, hand), bits});
    }
    return outcomes;
}

// The ordered lucky pairs (distinct ranks) that both lie in the set of cards.
int LuckyPairsIn(const std::uint64_t cards) {
    // Squaring the number of cards counts all ordered pairs, and the sum of squares per rank takes
    // out those of equal rank, a card with itself included. For 7h 7d 2h that is 9 - (4 + 1) = 4:
    // each seven with the deuce, in both orders.
    int all = 0;
    int sameRank = 0;
    for (int rank = 0; rank < 13; ++rank) {
        // Cards are numbered rank by rank in groups of four, so four neighbouring bits hold the
        // suits of one rank.
        const int count = std::popcount(cards >> (rank * 4) & 0xFU);
        all += count;
        sameRank += count * count;
    }
    return all * all - sameRank;
}

// The round's value by walking every joint outcome of all hands in play and counting the
// lucky pairs found in each: slow, and independent of the sums the fast walk keeps.
long double JointWalkValue(const GameDefinition& game, const FiveCards& dealt, const unsigned mask, const int hands) {
    const std::vector<Outcome> main = Outcomes(game, dealt, mask, true);
    const std::vector<Outcome> extra = Outcomes(game, dealt, mask, false);
    long double value = 0;
    // Carries the pay so far, the union of cards seen and the chance of this path down through the
    // hands. The cost is the product of the list sizes: three hands drawing one card each end in
    // 47 * 48 * 48 = 108288 leaves.
    const auto walk = [&](const auto& self, const int hand, const std::int64_t pay, const std::uint64_t cards,
                          const long double chance) -> void {
        if (hand == hands) {
            // There are 52 * 48 equally likely ordered lucky pairs. The share of them found in the
            // cards is the chance that the whole pay is doubled, hence the factor 1 + share. Five
            // cards of different ranks hold 25 - 5 = 20 pairs, a share of about 0.008.
            value += chance * static_cast<long double>(pay) * (1 + LuckyPairsIn(cards) / (52.0L * 48.0L));
            return;
        }
        // Hand 0 is the main hand, the only one that cannot draw its own discards.
        const std::vector<Outcome>& outcomes = hand == 0 ? main : extra;
        const long double each = chance / static_cast<long double>(outcomes.size());
        for (const Outcome& outcome : outcomes) {
            self(self, hand + 1, pay + outcome.pay, cards | outcome.cards, each);
        }
    };
    walk(walk, 0, 0, 0, 1);
    return value;
}

// The lowest bit of mask belongs to the first card of dealt, so 0b01111 keeps the first four cards
// and releases the fifth.
struct JointCase {
    std::string_view name;
    FiveCards dealt;
    unsigned mask;
    int hands;
};

TEST_F(MultiHandValuesTest, RoundValueMatchesAWalkOverEveryJointOutcome) {
    const GameDefinition game = Game(PokerMode::JACKS_OR_BETTER_MODE);
    // The cases are chosen so that the joint walk stays short. Two hands drawing two cards each
    // already mean 1081 * 1176 paths, while ten hands that keep all five cards have a single path.
    const JointCase cases[] = {
        {"four to the royal, one hand", Cards("Ah", "Kh", "Qh", "Jh", "9h"), 0b01111, 1},
        {"four to the royal, two hands", Cards("Ah", "Kh", "Qh", "Jh", "9h"), 0b01111, 2},
        {"four to an outside straight, three hands", Cards("Js", "Ts", "9d", "8h", "2c"), 0b01111, 3},
        {"a low pair and a kicker, two hands", Cards("5d", "Kh", "5c", "Ts", "Jd"), 0b00111, 2},
        {"two suited high cards and a ten, one hand", Cards("Qs", "2h", "Ks", "Ts", "7d"), 0b01101, 1},
        {"four of a kind kept whole, ten hands", Cards("7h", "7d", "7s", "7c", "2h"), 0b11111, 10},
    };
    MultiHandValues values(game, kBet);
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MultiHandHoldValue> value = values.Value(c.dealt, c.mask, c.hands);
        // The value is dereferenced below, so an empty result has to end the test here.
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(static_cast<double>(value->round), static_cast<double>(JointWalkValue(game, c.dealt, c.mask, c.hands)),
                    1e-9);
    }
}

// The main hand draws as in single-hand play, so its part is the single-hand hold value.
TEST_F(MultiHandValuesTest, TheMainHandIsWorthItsSingleHandValue) {
    struct Hand {
        PokerMode mode;
        FiveCards cards;
    };
    // The joker game is tried with the joker among the dealt cards and with it still in the deck,
    // as its odds differ from those of an ordinary card.
    for (const Hand& hand : {Hand{PokerMode::JACKS_OR_BETTER_MODE, Cards("9d", "6c", "Kc", "3s", "Ah")},
                             Hand{PokerMode::JOKERS_WILD_MODE, Cards("JK", "Ks", "Qs", "5h", "3d")},
                             Hand{PokerMode::JOKERS_WILD_MODE, Cards("Ad", "4c", "3c", "5h", "4s")}}) {
        SCOPED_TRACE(ToInt(hand.mode));
        const GameDefinition game = Game(hand.mode);
        const DrawTables tables = DrawTables::Build(HandClasses::Grade(game), ResolveThreadCount(0));
        // The bet and the deck model must match those behind MultiHandValues, or the two figures
        // would not be comparable.
        const HoldEvaluator single = HoldEvaluator::Build(tables, game.rows, kBet, DeckModel::kGame);
        MultiHandValues values(game, kBet);
        for (const HoldValue& hold : single.RankHolds(hand.cards)) {
            // Drawing five new cards walks millions of hands; the other holds show the draw.
            if (hold.mask == 0) {
                continue;
            }
            SCOPED_TRACE(hold.mask);
            // Ten hands are asked for on purpose: the main hand's part must not change with the
            // number of hands beside it.
            const std::optional<MultiHandHoldValue> value = values.Value(hand.cards, hold.mask, 10);
            ASSERT_TRUE(value.has_value());
            EXPECT_NEAR(static_cast<double>(value->mainHand), static_cast<double>(hold.credits), 1e-9);
        }
    }
}

// The dealing itself, as the table runs it without the multi-hand damping, against the chance
// the values assume.
class TableDealing : public MultiHandValuesTest {
protected:
    void SetUp() override {
        // The reset comes first, since it would otherwise undo the mode, hand play and random
        // source set below.
        MultiHandValuesTest::SetUp();
        PokerHandsManager::SetCurrentMode(PokerMode::JOKERS_WILD_MODE);
        PokerHandsManager::SetHandPlay(HandPlay::Single);
        PokerHandsManager::SetRandom(m_random);
    }

    // An extra hand as the table makes it: dealt from its own deck, the held cards copied in,
    // repeats of them replaced.
    CardHand ExtraHand(const CardHand& main, const CardMarks& held) {
        CardHand hand{};
        ResetHand(hand);
        PokerHandsManager::ShuffleCard(hand);
        // This copy is taken before the held cards overwrite their slots, because the replacement
        // step needs the hand as it was first dealt.
        const CardHand dealt = hand;
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            if (held[slot]) {
                hand[slot] = main[slot];
            }
        }
        // Repeats exist only once the held cards are in place, so this has to follow the loop.
        ReplaceCardsRepeatingHeld(hand, held, dealt);
        return hand;
    }

    // One generator feeds both the shuffles and the lucky cards. Its fixed seed makes the sampled
    // averages repeatable, so a failure can be reproduced.
    Random m_random{11};
};

// Keeps the slot order, because the held marks and hold masks address cards by slot.
CardHand HandOf(const FiveCards& cards) {
    CardHand hand{};
    for (std::size_t slot = 0; slot < hand.size(); ++slot) {
        hand[slot] = CardInfoOf(cards[slot]);
    }
    return hand;
}

TEST_F(TableDealing, TheExtraHandsJokerComesAsOftenAsTheValuesAssume) {
    // Dealing five cards with the joker four times as heavy as a card and never twice.
    const long double noJoker = 52.0L * 51 * 50 * 49 * 48 / (56.0L * 55 * 54 * 53 * 52);
    // The deck weighs 52 + 4 = 56, and each ordinary card dealt takes one off, which gives the
    // falling factors. The chance of a joker comes to about 0.32.
    EXPECT_NEAR(static_cast<double>(ExtraHandJokerChance(0b11111)), static_cast<double>(1 - noJoker), 1e-15);

    // Held cards that the extra hands are likely to have been dealt, so that repeats happen.
    const CardHand main = HandOf(Cards("As", "Ks", "Qs", "Js", "Ts"));
    constexpr int kTrials = 60000;
    // Here a set bit means a released slot, the opposite of the hold masks used elsewhere in these
    // tests.
    for (const unsigned released : {0b11111U, 0b00001U, 0b10000U, 0b00110U, 0b11011U}) {
        SCOPED_TRACE(released);
        CardMarks held{};
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            held[slot] = (released >> slot & 1U) == 0;
        }
        int withJoker = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const CardHand hand = ExtraHand(main, held);
            for (std::size_t slot = 0; slot < hand.size(); ++slot) {
                withJoker += !held[slot] && hand[slot].number == BasePokerHands::JOKER_NUMBER ? 1 : 0;
            }
        }
        const double chance = static_cast<double>(ExtraHandJokerChance(released));
        // Standard error of a measured share. For a chance of 0.32 over 60000 trials it is about
        // 0.0019, so the check below allows roughly 0.0086 either way.
        const double spread = std::sqrt(chance * (1 - chance) / kTrials);
        EXPECT_NEAR(static_cast<double>(withJoker) / kTrials, chance, 4.5 * spread);
    }
}

struct PlayedCase {
    std::string_view name;
    PokerMode mode;
    FiveCards dealt;
    unsigned mask;
    int hands;
};

// Whole rounds dealt, drawn, matched against the lucky cards and paid as the table does,
// averaged against the exact value.
TEST_F(TableDealing, RoundsDealtAsTheTableDealsThemAverageToTheRoundValue) {
    const PlayedCase cases[] = {
        {"a pair of kings with the joker deck, three hands", PokerMode::JOKERS_WILD_MODE, Cards("Ks", "Kd", "6c", "6h", "9s"),
         0b00011, 3},
        {"the joker held alone, two hands", PokerMode::JOKERS_WILD_MODE, Cards("8c", "JK", "3d", "Td", "5s"), 0b00010, 2},
        {"a high pair, four hands", PokerMode::JACKS_OR_BETTER_MODE, Cards("Qh", "4c", "Qd", "9s", "2d"), 0b00101, 4},
    };
    constexpr int kRounds = 40000;
    for (const PlayedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameDefinition game = Game(c.mode);
        PokerHandsManager::SetHandPlay(HandPlay::Single);
        const CardHand main = HandOf(c.dealt);
        CardMarks held{};
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            held[slot] = (c.mask >> slot & 1U) != 0;
        }
        long double sum = 0;
        long double squares = 0;
        // Slot 0 is the main hand and the extra hands follow it. Only the first c.hands slots
        // belong to the round.
        std::array<CardHand, kMaxRoundHands> final{};
        for (int round = 0; round < kRounds; ++round) {
            for (int hand = 1; hand < c.hands; ++hand) {
                final[static_cast<std::size_t>(hand)] = ExtraHand(main, held);
            }
            const LuckyCards lucky = DrawLuckyCards(m_random);
            CardHand& drawn = final[0];
            // Each round starts again from the dealt cards. Held slots stay, released ones are
            // emptied for the shuffle to fill, and the dealt hand is passed along so that its
            // discards are known.
            drawn = main;
            for (std::size_t slot = 0; slot < drawn.size(); ++slot) {
                if (!held[slot]) {
                    drawn[slot].Reset();
                }
            }
            if (PokerHandsManager::IsExistJoker()) {
                PokerHandsManager::ShuffleJokerCardWithoutHold(drawn, main);
            } else {
                PokerHandsManager::ShuffleDefaultCardWithoutHold(drawn, main);
            }
            std::int64_t won = 0;
            for (int hand = 0; hand < c.hands; ++hand) {
                const int row = PokerHandsManager::GetHandCategoryIndex(
                    PokerHandsManager::FindHands(final[static_cast<std::size_t>(hand)]));
                // The manager's category index is used directly as a row of game.rows, so both
                // must be in the same mode and order.
                won += row >= 0 ? game.rows[static_cast<std::size_t>(row)].credits[kBet - 1] : 0;
            }
            // The multiplier applies to the summed pay of all hands, as in JointWalkValue. The
            // span stops at c.hands so that unused slots cannot match a lucky card.
            won *= FindLuckyCards(lucky, std::span<const CardHand>(final.data(), static_cast<std::size_t>(c.hands)))
                       .PayMultiplier();
            sum += static_cast<long double>(won);
            squares += static_cast<long double>(won) * static_cast<long double>(won);
        }
        const long double mean = sum / kRounds;
        // Standard error of the mean: the variance is the mean square less the squared mean, and
        // dividing by the rounds before the root scales it to the average.
        const long double spread = std::sqrt((squares / kRounds - mean * mean) / kRounds);
        MultiHandValues values(game, kBet);
        const std::optional<MultiHandHoldValue> value = values.Value(c.dealt, c.mask, c.hands);
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(static_cast<double>(mean), static_cast<double>(value->round), static_cast<double>(4.5L * spread));
    }
}

// Ten hands that draw four cards each find both lucky cards far more often than ten hands that
// draw three, and the double pay is worth more than the king's edge for one hand.
TEST_F(MultiHandValuesTest, TheDoublePayCanMakeAnotherHoldTheBest) {
    const GameDefinition game = Game(PokerMode::JACKS_OR_BETTER_MODE);
    const FiveCards dealt = Cards("9d", "6c", "Kc", "3s", "Ah");
    MultiHandValues values(game, kBet);
    // 0b10000 keeps the ace in the last slot, and 0b10100 keeps the king as well.
    const std::optional<MultiHandHoldValue> aceAlone = values.Value(dealt, 0b10000, 10);
    const std::optional<MultiHandHoldValue> kingAndAce = values.Value(dealt, 0b10100, 10);
    ASSERT_TRUE(aceAlone.has_value());
    ASSERT_TRUE(kingAndAce.has_value());
    EXPECT_GT(kingAndAce->mainHand, aceAlone->mainHand);
    EXPECT_GT(kingAndAce->extraHand, aceAlone->extraHand);
    // The order flips here although king and ace win for both kinds of hand above, so a round
    // cannot be ranked by adding up the values of its hands.
    EXPECT_GT(aceAlone->round, kingAndAce->round);
}

TEST_F(MultiHandValuesTest, RefusesWhatIsNoRoundAndStopsWhenCancelled) {
    const GameDefinition jacks = Game(PokerMode::JACKS_OR_BETTER_MODE);
    MultiHandValues values(jacks, kBet);
    struct Refused {
        std::string_view name;
        FiveCards dealt;
        int hands;
    };
    // The joker is refused because Jacks or Better is played without it. The hand counts 0 and 11
    // lie just outside the accepted range.
    for (const Refused& refused : {Refused{"a card twice", Cards("Ah", "Ah", "Qh", "Jh", "9h"), 10},
                                   Refused{"the joker outside its deck", Cards("JK", "Kh", "Qh", "Jh", "9h"), 10},
                                   Refused{"no hands", Cards("Ah", "Kh", "Qh", "Jh", "9h"), 0},
                                   Refused{"more hands than the table has", Cards("Ah", "Kh", "Qh", "Jh", "9h"), 11}}) {
        EXPECT_FALSE(values.Value(refused.dealt, 0b01111, refused.hands).has_value()) << refused.name;
    }
    // The flag is already set before the call, so ranking must give no result at all instead of a
    // partial list.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(values.RankHolds(Cards("9d", "6c", "Kc", "3s", "Ah"), 10, &cancel).has_value());
}

} // namespace
} // namespace casino::analysis
