/*
 * Turns card text into cards and back, and checks that five cards can form one hand. ParseHand
 * reads each text with ParseCard and passes the filled hand to FindHandProblem, so an unreadable
 * text is reported before a repeated card or a misplaced joker. CardText and HandText go the other
 * way and also take cards ParseCard never produces, marking them instead of failing.
 */
#include "poker/rules/card_text.h"

#include <fmt/format.h>

#include "poker/rules/base_poker_hands.h"

namespace casino {

namespace {

// Position carries the value in both strings: rank and suit are the index plus one, so the order
// must match CardInfoData's constants. T at index 9 is rank 10, and d at index 2 is DIAMOND_TYPE,
// 3.
constexpr std::string_view RANK_LETTERS = "A23456789TJQK";
constexpr std::string_view SUIT_LETTERS = "shdc";

char Lower(const char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

char Upper(const char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

} // namespace

std::optional<CardInfoData> ParseCard(std::string_view text) {
    if (text.size() == 2 && Upper(text[0]) == 'J' && Upper(text[1]) == 'K') {
        // The suit is only a filler, but a fixed one, so that two parsed jokers compare equal.
        return CardInfoData{CardInfoData::SPADE_TYPE, BasePokerHands::JOKER_NUMBER};
    }
    int rank = 0;
    if (text.size() == 3 && text[0] == '1' && text[1] == '0') {
        rank = 10;
        // Leaves just the suit letter, as the two-character branch does, so both forms share the
        // suit lookup below: "10h" becomes "h".
        text.remove_prefix(2);
    } else if (text.size() == 2) {
        const std::size_t position = RANK_LETTERS.find(Upper(text[0]));
        if (position == std::string_view::npos) {
            return std::nullopt;
        }
        rank = static_cast<int>(position) + 1;
        text.remove_prefix(1);
    } else {
        return std::nullopt;
    }
    const std::size_t suit = SUIT_LETTERS.find(Lower(text[0]));
    if (suit == std::string_view::npos) {
        return std::nullopt;
    }
    return CardInfoData{static_cast<std::int32_t>(suit) + 1, rank};
}

std::string CardText(const CardInfoData& card) {
    if (card.number == BasePokerHands::JOKER_NUMBER) {
        return "JK";
    }
    if (card.IsTypeNone() && card.number == CardInfoData::EMPTY_NUMBER) {
        return "--";
    }
    if (card.IsTypeNone() || card.number < 1 || card.number > 13) {
        return "??";
    }
    std::string text;
    text += RANK_LETTERS[static_cast<std::size_t>(card.number - 1)];
    text += SUIT_LETTERS[static_cast<std::size_t>(card.type - 1)];
    return text;
}

std::string HandText(const CardHand& hand) {
    std::string text;
    for (const CardInfoData& card : hand) {
        if (!text.empty()) {
            text += ' ';
        }
        text += CardText(card);
    }
    return text;
}

std::optional<std::string> FindHandProblem(const CardHand& hand, const DeckKind deck) {
    int jokers = 0;
    for (std::size_t slot = 0; slot < hand.size(); ++slot) {
        const CardInfoData& card = hand[slot];
        if (card.number == BasePokerHands::JOKER_NUMBER) {
            if (deck != DeckKind::WithJoker) {
                return std::string("the joker (JK) is only in the Jokers Wild deck");
            }
            if (++jokers > 1) {
                return std::string("a hand holds at most one joker (JK)");
            }
            // The joker lies outside the rank range, so it must skip the checks below.
            continue;
        }
        if (card.IsTypeNone() || card.number < 1 || card.number > 13) {
            return fmt::format("slot {} holds no card", slot + 1);
        }
        // Looking only at earlier slots compares each pair once and never a card with itself.
        for (std::size_t other = 0; other < slot; ++other) {
            if (hand[other].IsEqualObject(card)) {
                return fmt::format("{} appears twice", CardText(card));
            }
        }
    }
    return std::nullopt;
}

std::optional<CardHand> ParseHand(const std::span<const std::string_view> texts, const DeckKind deck,
                                  std::string* error) {
    const auto fail = [error](std::string message) -> std::optional<CardHand> {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    // Checked first because the loop below indexes the fixed-size hand by text position.
    if (texts.size() != CARD_COUNT) {
        return fail(fmt::format("a hand is {} cards, got {}", CARD_COUNT, texts.size()));
    }
    CardHand hand;
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        const std::optional<CardInfoData> card = ParseCard(texts[slot]);
        if (!card) {
            return fail(fmt::format("bad card \"{}\": use a rank (A 2-9 T J Q K) and a suit (s h d c), or JK",
                                    texts[slot]));
        }
        hand[slot] = *card;
    }
    if (std::optional<std::string> problem = FindHandProblem(hand, deck)) {
        return fail(std::move(*problem));
    }
    return hand;
}

} // namespace casino
