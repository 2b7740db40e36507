#pragma once

// The blackjack card: a suit and a rank, with the value the hand totals count and the
// name of its face picture.

#include <cstdint>
#include <string>

namespace casino::blackjack {

enum class Suit : std::int32_t { Hearts = 0, Diamonds = 1, Spades = 2, Clubs = 3 };

enum class Rank : std::int32_t {
    Ace = 0,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Ten,
    Jack,
    Queen,
    King,
};

inline constexpr int SUIT_COUNT = 4;
inline constexpr int RANK_COUNT = 13;

struct CardData {
    Suit suit = Suit::Hearts;
    Rank rank = Rank::Ace;

    // An ace counts 1 here (the hand total decides when it counts 11), two to ten
    // their pips, and the court cards 10.
    [[nodiscard]] constexpr int GetValue() const {
        const auto index = static_cast<int>(rank);
        return index < static_cast<int>(Rank::Ten) ? index + 1 : 10;
    }
    [[nodiscard]] constexpr bool IsAce() const { return rank == Rank::Ace; }

    // The face picture's name: the rank and then the suit in lower case ("acehearts").
    [[nodiscard]] std::string GetAssetName() const;

    friend constexpr bool operator==(const CardData&, const CardData&) = default;
};

// The picture name of the face-down card.
inline constexpr const char* CARD_BACK_ASSET = "bj_cardback";

// A short text for logs, tools and tests: rank then suit, "As", "Td", "Kc".
std::string CardText(CardData card);

} // namespace casino::blackjack
