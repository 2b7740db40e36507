#pragma once

// What the analysis needs to know about a video poker game: which cards are in the deck,
// how a final hand is graded into a pay-table row, and what each row pays.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace casino::analysis {

// Cards are numbered 0 to 51 as (rank - 1) * 4 + (suit - 1), with rank 1 the ace and 13 the king
// and suits 1 to 4 as the card value encodes them; 52 is the joker.
inline constexpr int kJokerCard = 52;
inline constexpr int kSuitCount = 4;
inline constexpr int kRankCount = 13;

constexpr int CardRank(int card) { return card / kSuitCount + 1; }
constexpr int CardSuit(int card) { return card % kSuitCount + 1; }
constexpr int MakeCard(int rank, int suit) { return (rank - 1) * kSuitCount + (suit - 1); }

enum class JokerCard { kAbsent, kPresent };

// One pay-table row: its title and the credits it pays at 1 to 5 credits bet.
struct PayLine {
    std::string title;
    std::array<std::int64_t, 5> credits{};
};

using FiveCards = std::array<int, 5>;

// Grades a final hand (any order of its five cards) into the row it pays, or -1 when it pays
// nothing. The analysis calls it from one thread only, and only on one hand of each suit
// pattern: it relies on the grade not depending on which suit is which, and not on the
// joker's suit (the joker has none here).
using RowGrader = std::function<int(const FiveCards& cards)>;

struct GameDefinition {
    std::string name;
    // Names the grading rules (for example the variant), so that cached tables of one grading
    // are never taken for another's.
    std::string grading;
    JokerCard joker = JokerCard::kAbsent;
    std::vector<PayLine> rows;
    RowGrader grade;

    int DeckCards() const { return joker == JokerCard::kPresent ? 53 : 52; }
};

// How the deal and the draw pick cards.
//  - kStandard: a fair deck of the game's cards, dealt and drawn without replacement.
//  - kGame: the distribution the game's own dealing produces when neither the multi-hand
//    damping nor the redraw after a loss applies. Without a joker that is the fair deck. With
//    the joker every fresh card is the joker four times as often as any other card, a hand
//    holds at most one joker, and a discarded joker can be drawn again (see draw_weights.h).
enum class DeckModel { kStandard, kGame };

} // namespace casino::analysis
