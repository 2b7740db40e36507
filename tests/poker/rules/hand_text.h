#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "poker/rules/card_text.h"

namespace casino::testing {

// Reads "As Ts Js Qs Ks" (JK for the joker) into a hand; a typo in a test table fails loudly.
inline CardHand HandOf(const std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) {
            words.push_back(text.substr(start, stop - start));
        }
        start = stop + 1;
    }
    std::string error;
    const std::optional<CardHand> hand = ParseHand(words, DeckKind::WithJoker, &error);
    EXPECT_TRUE(hand.has_value()) << text << ": " << error;
    return hand.value_or(CardHand{});
}

// "10110" from five marks.
inline std::string MarksText(const CardMarks& marks) {
    std::string text;
    for (const bool mark : marks) {
        text += mark ? '1' : '0';
    }
    return text;
}

} // namespace casino::testing
