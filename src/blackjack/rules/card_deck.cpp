#include "blackjack/rules/card_deck.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/random.h"

namespace casino::blackjack {

void CardDeck::Shuffle(int deckCount, Random& random) {
    const int decks = std::max(deckCount, 1);
    deck.clear();
    deck.reserve(static_cast<std::size_t>(decks * CARDS_PER_DECK));
    m_next = 0;
    for (int copy = 0; copy < decks; ++copy) {
        for (int suit = 0; suit < SUIT_COUNT; ++suit) {
            for (int rank = 0; rank < RANK_COUNT; ++rank) {
                deck.push_back({static_cast<Suit>(suit), static_cast<Rank>(rank)});
            }
        }
    }
    // Fisher-Yates from the front: card i swaps with one of the cards from i on.
    const int count = static_cast<int>(deck.size());
    for (int i = 0; i + 1 < count; ++i) {
        const int j = random.Range(i, count);
        std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)]);
    }
}

CardData CardDeck::GetCard() {
    assert(!deck.empty() && "CardDeck::GetCard before Shuffle or Arrange");
    assert(m_next < deck.size() && "CardDeck::GetCard on an empty shoe");
    if (m_next >= deck.size()) {
        // Only a hand-arranged shoe can run out; start it over rather than read past it.
        m_next = 0;
    }
    return deck[m_next++];
}

void CardDeck::Arrange(std::vector<CardData> cards) {
    deck = std::move(cards);
    m_next = 0;
}

} // namespace casino::blackjack
