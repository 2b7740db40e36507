#pragma once

// The suit classes of the card subsets of every size from none to five cards, for one deck,
// and how they nest: which class each subset index falls in, and which classes the subsets
// one card larger fall in. None of it depends on a game's grading or pay table, so it is
// worked out once per deck and process and then shared, read-only, by every game analysed;
// a game only grades one hand of each class of five cards and adds the grades up along the
// nesting.

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "poker/analysis/combinations.h"
#include "poker/analysis/suit_classes.h"

namespace casino::analysis {

class SubsetClasses {
public:
    // The classes of the deck of 52 cards, or of 53 with the joker; worked out on first use on
    // `threads` threads (the first caller's).
    static const SubsetClasses& Of(int deckCards, int threads = 1);

    int DeckCards() const { return m_deckCards; }

    // The classes of subsets of `size` cards (0 to 5): sets of `size` ordinary cards in
    // ForEachSuitClass order, then (with the joker) sets of size - 1 ordinary cards and the
    // joker in that order.
    const std::vector<SuitClassMember>& Classes(const int size) const {
        return m_classes[static_cast<std::size_t>(size)];
    }

    // The class of the subset of `size` cards (0 to 4) with the given subset index.
    std::uint32_t ClassOfIndex(const int size, const std::int64_t index) const {
        return m_classOfIndex[static_cast<std::size_t>(size)][static_cast<std::size_t>(index)];
    }

    // The class of a set of five cards of the deck, in any order. The map behind it is made
    // on first use: an analysis without the joker never needs it, since it walks the hands
    // by class.
    std::uint32_t ClassOfHand(const int* cards) const { return HandMap().Find(SuitClassKey(cards, kHandSize)); }
    // Makes that map now, on the threads the classes were worked out on, ahead of work on
    // many threads that looks hands up.
    void PrepareHandLookups() const { HandMap(); }

    // Of the DeckCards() - size subsets that add one card to a subset of class `of` of `size`
    // cards (0 to 4), how many fall in each class one card larger, by ascending class.
    struct Extension {
        std::uint32_t larger = 0;
        std::uint32_t count = 0;
    };
    std::span<const Extension> Extensions(const int size, const std::uint32_t of) const {
        const auto at = static_cast<std::size_t>(size);
        const auto width = static_cast<std::size_t>(m_deckCards - size);
        return {m_extensions[at].data() + of * width, m_extensionCounts[at][of]};
    }

private:
    void Build(int deckCards, int threads);
    const SuitClassMap& HandMap() const;
    void ExtendByIndex(int size, int threads);
    void ExtendToHands(int threads);

    int m_deckCards = 52;
    std::array<std::vector<SuitClassMember>, kHandSize + 1> m_classes;
    std::array<std::vector<std::uint32_t>, kHandSize> m_classOfIndex;
    // For each class, DeckCards() - size slots of which the first m_extensionCounts are used.
    std::array<std::vector<Extension>, kHandSize> m_extensions;
    std::array<std::vector<std::uint8_t>, kHandSize> m_extensionCounts;
    int m_threads = 1;
    mutable std::once_flag m_handMapMade;
    mutable SuitClassMap m_handClassOfKey;
};

// Calls visit(x, position, index) for every card x of a deck of `deckCards` outside the
// ascending subset of `size` cards, with the position x takes among them and the subset index
// of the subset with x added.
template <typename Visit>
void ForEachSuperset(const int* cards, const int size, const int deckCards, Visit&& visit) {
    // Inserting x at position p keeps the terms of the cards below it and moves every card
    // above it one position up.
    std::array<std::int64_t, 7> below{};
    std::array<std::int64_t, 7> above{};
    for (int p = 0; p < size; ++p) {
        below[static_cast<std::size_t>(p + 1)] = below[static_cast<std::size_t>(p)] + Binomial(cards[p], p + 1);
    }
    for (int p = size - 1; p >= 0; --p) {
        above[static_cast<std::size_t>(p)] = above[static_cast<std::size_t>(p + 1)] + Binomial(cards[p], p + 2);
    }
    int position = 0;
    for (int x = 0; x < deckCards; ++x) {
        if (position < size && cards[position] == x) {
            ++position;
            continue;
        }
        visit(x, position, below[static_cast<std::size_t>(position)] + Binomial(x, position + 1) +
                               above[static_cast<std::size_t>(position)]);
    }
}

} // namespace casino::analysis
