/*
 * Checks the strategy engine's odds and move values against independent calculations. Two
 * enumerators deal out small shoes in every order and average the results, which the engine must
 * match to within 1e-12. Larger shoes are covered by known best moves, pinned values and closed
 * formulas for insurance. The engine tests share one path: remove the seen cards from the shoe
 * counts, fill a Situation with the hand, the up card and the allowed moves, then read the Advice,
 * whose moves are sorted best first. Values are in units of the original bet, so a lost double
 * counts as -2.
 */
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blackjack/rules/strategy.h"
#include "card_text.h"

namespace casino::blackjack {
namespace {

// Small shoes given as card values; every ordering of the shoe is dealt out in turn.
struct BruteForce {
    // Indexed by total minus 17, with busts at DEALER_BUST. These are counts while dealing and
    // become probabilities at the end. Naturals are kept apart, so the slot for 21 holds only
    // totals made with three or more cards.
    std::array<double, DEALER_OUTCOMES> final{};
    double natural = 0.0;
};

// The dealer's final totals over every ordering of `shoe`: the hole card first, then
// the draws. Each shoe below holds enough to take the dealer past 16 in every order.
BruteForce EnumerateDealer(int upValue, std::vector<int> shoe) {
    // next_permutation stops after the last ordering in sorted sequence, so starting from an
    // unsorted shoe would miss every ordering that sorts before it.
    std::sort(shoe.begin(), shoe.end());
    BruteForce result;
    long orderings = 0;
    do {
        ++orderings;
        HandValue dealer = AddCardValue({}, upValue);
        std::size_t next = 0;
        dealer = AddCardValue(dealer, shoe[next++]);
        // Only the up card and the hole card are in the hand here, so 21 is a natural. The
        // continue still runs the loop condition, which moves on to the next ordering.
        if (dealer.total == BLACKJACK) {
            result.natural += 1;
            continue;
        }
        while (!DealerIsEnded(dealer)) {
            // at() throws if a shoe is too short to finish the dealer's hand, where plain indexing
            // would read past the end.
            dealer = AddCardValue(dealer, shoe.at(next++));
        }
        // Totals 17 to 21 land in slots 0 to 4. This relies on DealerIsEnded not stopping below 17
        // without a bust, because a negative offset would turn into a huge index.
        result.final[static_cast<std::size_t>(IsBust(dealer) ? DEALER_BUST : dealer.total - 17)] += 1;
    } while (std::next_permutation(shoe.begin(), shoe.end()));
    // Equal values make repeated orderings, which next_permutation visits once each;
    // they are equally likely, so counting distinct orderings gives the same odds.
    for (double& count : result.final) {
        // The divisor includes the orderings that ended in a natural, so the final odds and the
        // natural odds together add up to 1.
        count /= static_cast<double>(orderings);
    }
    result.natural /= static_cast<double>(orderings);
    return result;
}

ShoeCounts Counts(const std::vector<int>& values) {
    ShoeCounts counts{};
    for (const int value : values) {
        ++counts[static_cast<std::size_t>(ValueIndex(value))];
    }
    return counts;
}

TEST(DealerOdds, MatchEveryOrderingOfSmallShoes) {
    const struct {
        int up;
        std::vector<int> shoe;
    } cases[] = {
        {6, {1, 2, 3, 5, 7, 10, 10}},
        {2, {1, 1, 4, 6, 8, 9, 10, 10}},
        {1, {1, 5, 6, 10, 10, 10, 3, 2}},   // ace up: naturals possible
        {10, {1, 1, 2, 4, 7, 8, 6}},        // ten up
        {7, {1, 1, 1, 1, 10, 10, 9}},        // soft totals back and forth
    };
    // One engine serves all cases, so a result wrongly carried over from an earlier shoe would
    // show up as a mismatch.
    StrategyEngine engine;
    for (const auto& c : cases) {
        const BruteForce expected = EnumerateDealer(c.up, c.shoe);
        const DealerOdds possible = engine.DealerFinalOdds(c.up, Counts(c.shoe), Naturals::Possible);
        const DealerOdds ruledOut = engine.DealerFinalOdds(c.up, Counts(c.shoe), Naturals::RuledOut);
        EXPECT_NEAR(possible.natural, expected.natural, 1e-12) << c.up;
        for (std::size_t outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
            EXPECT_NEAR(possible.final[outcome], expected.final[outcome], 1e-12) << c.up << " " << outcome;
            // Ruling out naturals rescales the other endings to add up to 1. With the ace up, 3 of
            // the 8 shoe cards are tens, so the natural chance is 3/8 and each remaining ending is
            // divided by 5/8. With 6, 2 or 7 up no natural is possible and both sets of odds
            // agree.
            EXPECT_NEAR(ruledOut.final[outcome], expected.final[outcome] / (1.0 - expected.natural), 1e-12)
                << c.up << " " << outcome;
        }
    }
}

// The value of standing or doubling, counted over every ordering of a small shoe dealt
// as the table deals it: the hole card before the player's card, orderings in which the
// dealer has a natural left out (the dealer has checked).
double EnumerateMove(int upValue, const std::vector<int>& handValues, std::vector<int> shoe, Move move) {
    std::sort(shoe.begin(), shoe.end());
    double total = 0.0;
    long counted = 0;
    do {
        std::size_t next = 0;
        HandValue dealer = AddCardValue(AddCardValue({}, upValue), shoe[next++]);
        if (dealer.total == BLACKJACK) {
            // Skipping before the count is raised leaves these orderings out of the average
            // altogether, which makes the result conditional on the dealer having no natural.
            continue;
        }
        HandValue player;
        for (const int value : handValues) {
            player = AddCardValue(player, value);
        }
        double stake = 1.0;
        if (move == Move::Double) {
            // Doubling takes exactly one card, the second of the shoe, before the dealer draws.
            // Any other order would pair the player with the wrong cards.
            player = AddCardValue(player, shoe[next++]);
            stake = 2.0;
        }
        ++counted;
        if (IsBust(player)) {
            // A bust player loses the stake at once, whatever the dealer would have drawn, so the
            // dealer's hand is not played out.
            total -= stake;
            continue;
        }
        while (!DealerIsEnded(dealer)) {
            dealer = AddCardValue(dealer, shoe.at(next++));
        }
        // Equal totals match neither branch: a push adds 0 but still counts as an ordering in the
        // average.
        if (IsBust(dealer) || player.total > dealer.total) {
            total += stake;
        } else if (player.total < dealer.total) {
            total -= stake;
        }
    } while (std::next_permutation(shoe.begin(), shoe.end()));
    return total / static_cast<double>(counted);
}

TEST(StrategyEngine, StandAndDoubleMatchEveryOrderingOfSmallShoes) {
    const struct {
        int up;
        std::vector<int> hand;
        std::vector<int> shoe;
    } cases[] = {
        {6, {5, 6}, {1, 2, 3, 10, 7, 10, 9}},
        {1, {4, 5}, {10, 10, 2, 6, 7, 3, 8}},
        {10, {1, 3}, {1, 5, 6, 9, 2, 10, 4}},
    };
    StrategyEngine engine;
    for (const auto& c : cases) {
        std::vector<CardData> hand;
        for (const int value : c.hand) {
            // Ranks start at 0 for the ace, so value 1 becomes rank 0 and value 10 becomes rank 9.
            // The suit is arbitrary because the shoe counts are kept by card value.
            hand.push_back({Suit::Clubs, static_cast<Rank>(value - 1)});
        }
        Situation situation{hand, c.up, Counts(c.shoe)};
        // Must be set for Double to be listed; otherwise the search below finds nothing and the
        // assertion stops the test.
        situation.canDouble = true;
        const Advice advice = engine.Evaluate(situation);
        // Only these two moves follow a fixed course that can be counted out. The value of a hit
        // depends on the decisions made after it, which EnumerateMove does not model.
        for (const Move move : {Move::Stand, Move::Double}) {
            // The list is ordered by value, so a move's position changes from case to case and it
            // has to be looked up by name.
            const auto found = std::find_if(advice.Moves().begin(), advice.Moves().end(),
                                            [move](const MoveValue& entry) { return entry.move == move; });
            ASSERT_NE(found, advice.Moves().end());
            EXPECT_NEAR(found->value, EnumerateMove(c.up, c.hand, c.shoe, move), 1e-12)
                << c.up << " " << MoveName(move);
        }
    }
}

// The unseen cards of a fresh two-deck shoe once the given cards are out.
ShoeCounts ShoeWithout(const std::vector<CardData>& seen) {
    ShoeCounts shoe = FullShoe(2);
    for (const CardData card : seen) {
        // Ten, jack, queen and king share one count. Two decks hold 104 cards, 32 of them worth
        // ten, so three seen cards leave 101.
        --shoe[static_cast<std::size_t>(ValueIndex(card.GetValue()))];
    }
    return shoe;
}

TEST(StrategyEngine, ClassicDecisions) {
    const struct {
        const char* hand;
        const char* up;
        Move best;
    } cases[] = {
        {"6h 5d", "6c", Move::Double}, {"Th 6d", "Tc", Move::Hit},   {"8h 8d", "Tc", Move::Split},
        {"Ah 7d", "9c", Move::Hit},    {"Ah 7d", "7c", Move::Stand}, {"9h 3d", "4c", Move::Stand},
        {"Th 2d", "2c", Move::Hit},    {"Th Jd", "6c", Move::Stand}, {"Ah Ad", "6c", Move::Split},
        {"Th 7d", "Ac", Move::Stand},  {"5h 4d", "3c", Move::Double}, {"Ah 4d", "5c", Move::Double},
        {"9h 9d", "7c", Move::Stand},  {"9h 9d", "9c", Move::Split},
        // Two decks make the cards matter: ten-two hits against a 4, nine-three stands.
        {"Th 2d", "4c", Move::Hit},
    };
    StrategyEngine engine;
    for (const auto& c : cases) {
        const auto hand = ParseCards(c.hand);
        const CardData up = ParseCard(c.up);
        std::vector<CardData> seen = hand;
        // The up card is visible too and has to leave the shoe along with the hand; the hole card
        // stays among the unseen cards.
        seen.push_back(up);
        Situation situation{hand, up.GetValue(), ShoeWithout(seen)};
        situation.canDouble = CanDoubleDown(hand);
        situation.canSplit = CanSplit(hand);
        const Advice advice = engine.Evaluate(situation);
        EXPECT_EQ(advice.Best().move, c.best) << c.hand << " against " << c.up << ": best is "
                                              << MoveName(advice.Best().move);
        // Best() and the pinned lists below depend on this order. Equal neighbours are allowed.
        for (int index = 1; index < advice.count; ++index) {
            EXPECT_GE(advice.moves[static_cast<std::size_t>(index - 1)].value,
                      advice.moves[static_cast<std::size_t>(index)].value);
        }
    }
}

// The values of the hardest questions (small totals and pairs against small cards, early
// in the shoe, the ace's insurance question) as an earlier engine worked them out by
// walking every draw of the dealer from every shoe; the summed dealer endings and the
// skipped hits must come to the same values.
TEST(StrategyEngine, ValuesMatchTheDealerWalkedDrawByDraw) {
    const struct {
        std::vector<int> hand;
        int up;
        bool insurance;
        bool splitHand;
        int decks;
        // The list must be complete, as its length is compared too. Where one card is all a hand
        // wants, Double is exactly twice Hit: 6-5 against a 6 gives 0.7137 and 0.3568. A soft 1-2
        // against a 5 may gain from hitting again, so its Hit is worth more than half its Double.
        std::vector<MoveValue> moves; // best first
    } cases[] = {
        {{2, 3}, 2, false, false, 2, {{Move::Hit, -0.12950690654357266}, {Move::Stand, -0.29235050706888799}}},
        {{2, 2}, 2, false, false, 2,
         {{Move::Split, -0.066851643425625745}, {Move::Hit, -0.11428843952749526},
          {Move::Stand, -0.29198780999042823}}},
        {{1, 1}, 6, false, false, 2,
         {{Move::Split, 1.3473891455391813}, {Move::Double, 0.21310947757950338},
          {Move::Hit, 0.19231146491104154}, {Move::Stand, -0.12926792535217668}}},
        {{10, 6}, 10, false, false, 2, {{Move::Hit, -0.52399192302230579}, {Move::Stand, -0.54188895280443561}}},
        {{6, 5}, 6, false, false, 2,
         {{Move::Double, 0.71369573559101718}, {Move::Hit, 0.35684786779550859},
          {Move::Stand, -0.1455300015705851}}},
        {{1, 7}, 9, false, false, 2, {{Move::Hit, -0.09388928553342521}, {Move::Stand, -0.18136994949010449}}},
        {{8, 8}, 10, false, false, 2,
         {{Move::Split, -0.47057876706002916}, {Move::Hit, -0.52618098365594812},
          {Move::Stand, -0.52956478311412036}}},
        {{9, 9}, 7, false, false, 2,
         {{Move::Stand, 0.39987340100247981}, {Move::Split, 0.36677451255819199},
          {Move::Hit, -0.57899246208031419}}},
        {{5, 4}, 1, true, false, 2,
         {{Move::NoInsurance, -0.36308108250314541}, {Move::Insurance, -0.38783355775067019}}},
        {{1, 6}, 1, false, false, 2, {{Move::Hit, -0.18976635048864202}, {Move::Stand, -0.48038057746634244}}},
        {{5, 4, 2}, 10, false, false, 2, {{Move::Hit, 0.1233908136729598}, {Move::Stand, -0.54621972252177875}}},
        {{4, 4}, 5, false, false, 2,
         {{Move::Split, 0.16278864063569143}, {Move::Hit, 0.11043873322428008},
          {Move::Stand, -0.13325373256799444}}},
        {{8, 3}, 6, false, true, 2,
         {{Move::Double, 0.68946674637145211}, {Move::Hit, 0.34473337318572606},
          {Move::Stand, -0.15143820501281569}}},
        {{7, 7}, 10, false, false, 2,
         {{Move::Hit, -0.48990970145206031}, {Move::Stand, -0.52558271977721827},
          {Move::Split, -0.62421661876310508}, {Move::Double, -0.98517882593525652}}},
        {{3, 3}, 4, false, false, 1,
         {{Move::Split, 0.13524180925014573}, {Move::Hit, -0.047439235867166571},
          {Move::Stand, -0.15969069497428812}}},
        {{1, 2}, 5, false, false, 1,
         {{Move::Double, 0.21229459974287468}, {Move::Hit, 0.15873090117902389},
          {Move::Stand, -0.11884585003298132}}},
        {{10, 2}, 3, false, false, 2,
         {{Move::Hit, -0.22660771985146053}, {Move::Stand, -0.25945643115174566},
          {Move::Double, -0.45321543970292105}}},
        {{1, 1}, 2, false, false, 2,
         {{Move::Split, 1.1545139802252817}, {Move::Hit, 0.088037952584101811},
          {Move::Double, -0.045768123165726177}, {Move::Stand, -0.28386191310857922}}},
        {{1, 2}, 2, false, false, 2,
         {{Move::Hit, 0.043116384683133849}, {Move::Double, -0.056758825906422589},
          {Move::Stand, -0.28797132639455059}}},
        {{1, 1}, 1, true, false, 2, {{Move::NoInsurance, 0.35541889914005603}, {Move::Insurance, 0.3306664238925312}}},
        {{6, 6}, 10, false, false, 2,
         {{Move::Hit, -0.38377693053700357}, {Move::Stand, -0.54705335275433609},
          {Move::Split, -0.65436328866753279}, {Move::Double, -0.80086684092015026}}},
    };
    StrategyEngine engine;
    for (const auto& c : cases) {
        std::vector<CardData> hand;
        ShoeCounts shoe = FullShoe(c.decks);
        for (const int value : c.hand) {
            hand.push_back({Suit::Clubs, static_cast<Rank>(value - 1)});
            --shoe[static_cast<std::size_t>(ValueIndex(value))];
        }
        --shoe[static_cast<std::size_t>(ValueIndex(c.up))];
        // The fourth value is the insurance question. When it is set, the advice holds Insurance
        // and NoInsurance in place of the playing moves.
        Situation situation{hand, c.up, shoe, c.insurance};
        // The rule decides which moves appear, and the expected lists depend on it: 10-2 is
        // offered a double, 10-6 is not.
        situation.canDouble = CanDoubleDown(hand);
        situation.canSplit = CanSplit(hand);
        situation.splitHand = c.splitHand;
        const Advice advice = engine.Evaluate(situation);
        // Stops the test on a length mismatch, so the loop below compares entries that both lists
        // really hold.
        ASSERT_EQ(advice.count, static_cast<int>(c.moves.size())) << c.hand.front() << " against " << c.up;
        for (std::size_t index = 0; index < c.moves.size(); ++index) {
            EXPECT_EQ(advice.moves[index].move, c.moves[index].move) << c.hand.front() << " against " << c.up;
            EXPECT_NEAR(advice.moves[index].value, c.moves[index].value, 1e-12)
                << c.hand.front() << " against " << c.up << ": " << MoveName(c.moves[index].move);
        }
    }
}

TEST(StrategyEngine, InsuranceDependsOnTheTensLeft) {
    StrategyEngine engine;
    const auto hand = ParseCards("Th 9d");
    const CardData up = ParseCard("Ac");
    std::vector<CardData> seen = hand;
    seen.push_back(up);
    Situation situation{hand, 1, ShoeWithout(seen)};
    situation.insuranceQuestion = true;
    Advice advice = engine.Evaluate(situation);
    EXPECT_EQ(advice.Best().move, Move::NoInsurance);
    // Insurance stakes half a bet and pays 2:1, so it is worth 1.5 * p - 0.5 when the hole card is
    // a ten with chance p. The hand holds one ten, leaving 31 of 101: 0.4604 - 0.5 is a cost of
    // about 0.0396 bets.
    EXPECT_NEAR(advice.Cost(Move::Insurance), 0.5 - 1.5 * 31.0 / 101.0, 1e-12);

    // A shoe rich in tens: more than a third tens makes insurance pay.
    situation.unseen = Counts({10, 10, 10, 10, 10, 2, 3, 4, 5, 6});
    advice = engine.Evaluate(situation);
    EXPECT_EQ(advice.Best().move, Move::Insurance);

    // With a natural in hand, even money is worth one bet for sure and declining it 3:2
    // times the chance of no dealer natural.
    const auto natural = ParseCards("Ah Kd");
    seen = natural;
    seen.push_back(up);
    Situation evenMoney{natural, 1, ShoeWithout(seen)};
    // The same question flag yields the even money pair of moves when the hand is a natural.
    evenMoney.insuranceQuestion = true;
    advice = engine.Evaluate(evenMoney);
    ASSERT_EQ(advice.count, 2);
    EXPECT_EQ(advice.Best().move, Move::NoEvenMoney);
    // The king in hand leaves 31 tens in 101 cards, so declining is worth 1.5 * 70 / 101, about
    // 1.04, just above the certain 1.0.
    EXPECT_NEAR(advice.Best().value, 1.5 * (1.0 - 31.0 / 101.0), 1e-12);
    EXPECT_NEAR(advice.moves[1].value, 1.0, 1e-12);
}

TEST(StrategyEngine, OnlyTheAllowedMovesAreListed) {
    StrategyEngine engine;
    const auto hand = ParseCards("8h 8d");
    // canDouble and canSplit are left at their defaults, so a pair that could be split still gets
    // only the two basic moves.
    Situation situation{hand, 10, ShoeWithout({ParseCard("8h"), ParseCard("8d"), ParseCard("Tc")})};
    Advice advice = engine.Evaluate(situation);
    EXPECT_EQ(advice.count, 2); // stand and hit
    situation.canSplit = true;
    situation.splitHand = true; // a split hand never splits again
    EXPECT_EQ(engine.Evaluate(situation).count, 2);
    const auto three = ParseCards("5h 4d 2c");
    // Assigning a whole new Situation also resets canSplit and splitHand from the steps above. The
    // shoe is left full because only the list of moves and the obvious hit on 11 are tested.
    situation = {three, 10, ShoeWithout({})};
    advice = engine.Evaluate(situation);
    EXPECT_EQ(advice.count, 2);
    EXPECT_EQ(advice.Best().move, Move::Hit); // 11 in three cards cannot double
}

} // namespace
} // namespace casino::blackjack
