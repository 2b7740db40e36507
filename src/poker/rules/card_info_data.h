#pragma once

#include <array>
#include <cstdint>

#include "platform/random.h"

namespace casino {

// The video poker card. A plain value: the dealing rules and the evaluators write into
// the caller's cards and never keep references to them.
struct CardInfoData {
    static constexpr std::int32_t TYPE_NONE = 0;
    static constexpr std::int32_t SPADE_TYPE = 1;
    static constexpr std::int32_t HEART_TYPE = 2;
    static constexpr std::int32_t DIAMOND_TYPE = 3;
    static constexpr std::int32_t CLOVER_TYPE = 4;
    static constexpr std::int32_t TYPE_COUNT = 4;

    // The rank an empty slot carries after Reset.
    static constexpr std::int32_t EMPTY_NUMBER = -1;

    // Suit: TYPE_NONE or SPADE_TYPE to CLOVER_TYPE.
    std::int32_t type = TYPE_NONE;
    // Rank: 1 (ace) to 13 (king), 20 for the joker, -1 for an empty slot. A joker-deck fill
    // uses 14 for the joker while it runs; the evaluators' private copies use 14 for a high ace.
    std::int32_t number = 0;

    constexpr CardInfoData() = default;
    constexpr CardInfoData(std::int32_t suit, std::int32_t rank) : type(suit), number(rank) {}

    constexpr void Reset() {
        type = TYPE_NONE;
        number = EMPTY_NUMBER;
    }

    constexpr void SetObject(const CardInfoData& target) {
        type = target.type;
        number = target.number;
    }

    // Draws the suit from 1 to 4 and then the rank from 1 to numberCount, each uniformly.
    void Shuffle(const int numberCount, Random& random) {
        type = random.Range(1, TYPE_COUNT + 1);
        number = random.Range(1, numberCount + 1);
    }

    constexpr bool IsTypeNone() const { return type <= TYPE_NONE || type > TYPE_COUNT; }

    constexpr bool IsEqualObject(const CardInfoData& target) const {
        return type == target.type && number == target.number;
    }

    friend constexpr bool operator==(const CardInfoData&, const CardInfoData&) = default;
};

inline constexpr int CARD_COUNT = 5;

// A hand: slot 0 to 4, left to right on screen.
using CardHand = std::array<CardInfoData, CARD_COUNT>;

// One flag per slot, used for the winning marks and for held cards.
using CardMarks = std::array<bool, CARD_COUNT>;

// Empties every slot of the hand.
constexpr void ResetHand(CardHand& hand) {
    for (CardInfoData& card : hand) {
        card.Reset();
    }
}

} // namespace casino
