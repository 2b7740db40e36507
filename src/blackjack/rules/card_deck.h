#pragma once

// The shoe: some full decks, rebuilt and shuffled for every round. Index 0 is the next
// card dealt.

#include <vector>

#include "blackjack/rules/card_data.h"

namespace casino {
class Random;
}

namespace casino::blackjack {

inline constexpr int CARDS_PER_DECK = SUIT_COUNT * RANK_COUNT;
inline constexpr int TABLE_DECK_COUNT = 2;

class CardDeck {
public:
    // Builds `deckCount` full decks (at least one), each hearts, diamonds, spades, clubs
    // with the ranks ace to king, and shuffles them with `random`.
    void Shuffle(int deckCount, Random& random);

    // Removes and returns the next card. The shoe is never empty in a round (a round
    // uses at most a few dozen cards); asking an empty shoe is a programmer error.
    CardData GetCard();

    [[nodiscard]] const std::vector<CardData>& Cards() const { return deck; }
    [[nodiscard]] int Size() const { return static_cast<int>(deck.size()) - static_cast<int>(m_next); }
    // Stacks the shoe in the given order (the first card is dealt first), for replays
    // and tests of chosen situations.
    void Arrange(std::vector<CardData> cards);

private:
    // Cards are taken from the front by moving an index, so a deal never shifts the list.
    std::vector<CardData> deck;
    std::size_t m_next = 0;
};

} // namespace casino::blackjack
