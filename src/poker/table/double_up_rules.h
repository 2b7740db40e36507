#pragma once

// The rules of the two double-up games, with no views: the colour-or-suit guess of
// single-hand play with its history of result suits, and the high-card game of
// multi-hand play. The table draws the numbers through these so that the odds can be
// tested on their own.

#include <array>
#include <cstdint>
#include <span>

namespace casino {

class Random;

// --- Colour or suit --------------------------------------------------------------------

enum class ColourGuess { Black, Red };

// The stake's factor on a won guess.
inline constexpr std::int64_t COLOUR_WIN_FACTOR = 2;
inline constexpr std::int64_t SUIT_WIN_FACTOR = 4;

// The result card of a guess: always an ace, of `suit` (1 spades to 4 clubs).
struct DoubleUpResult {
    int suit = 0;
    bool won = false;
};

// A colour guess from its two draws: `chance` 0 to 99 (below 50 wins) and `pick` 0 or 1,
// which chooses the suit within the result colour (clubs or diamonds for 1).
DoubleUpResult ColourGuessResult(ColourGuess guess, int chance, int pick);
DoubleUpResult DrawColourGuess(ColourGuess guess, Random& random);

// A suit guess (1 to 4) from its draws: `chance` 0 to 99 (below 25 wins) and, on a loss,
// `other` 0 to 2, which picks one of the other three suits in ascending order.
DoubleUpResult SuitGuessResult(int suit, int chance, int other);
DoubleUpResult DrawSuitGuess(int suit, Random& random);

// The suits of the last five result cards, oldest first.
using DoubleUpHistory = std::array<int, 5>;
inline constexpr DoubleUpHistory DEFAULT_DOUBLE_UP_HISTORY{1, 2, 3, 4, 1};

// Drops the oldest suit and appends `suit`; a suit of 0 (no pick yet) changes nothing.
void PushDoubleUpHistory(DoubleUpHistory& history, int suit);

// --- High card -------------------------------------------------------------------------

inline constexpr int HIGH_CARD_PLAYER_CARDS = 4;

// The open dealer card and the four face-down cards the player picks from. Exactly two of
// the four outrank the dealer (aces low) and none ties it.
struct HighCardDeal {
    int dealerSuit = 0;
    int dealerRank = 0;
    std::array<int, HIGH_CARD_PLAYER_CARDS> suits{};
    std::array<int, HIGH_CARD_PLAYER_CARDS> ranks{};
};

HighCardDeal DealHighCardGame(Random& random);

// Length-many swaps of two independently drawn positions.
void ShuffleArray(std::span<int> array, Random& random);

// The main card views (1 to 4) the reveal turns up after pick `picked` (0 to 3), in the
// order of the three reveal steps: the cards not picked, left to right.
std::array<int, 3> HighCardRevealViews(int picked);

} // namespace casino
