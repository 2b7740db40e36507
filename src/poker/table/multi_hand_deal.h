#pragma once

// The dealing rule that keeps every extra hand of multi-hand play a proper hand. Each
// extra hand is dealt from its own deck before the player holds; the main hand's holds
// are then copied into it. A card the extra hand was dealt at a released position can
// therefore be the very card that was copied in at a held position, and the hand would
// be graded with one card twice. At the draw such a card is replaced by a fresh card of
// the hand's own deck, drawn with the usual multi-hand damping; every other card stays.

#include "poker/rules/card_info_data.h"

namespace casino {

// True when the two cards are the same card of the deck. Jokers are one card whatever
// suit they carry.
bool IsSameDeckCard(const CardInfoData& first, const CardInfoData& second);

// Replaces the cards at released positions of `hand` that repeat a card at a held
// position. `dealt` is what the hand was dealt; no replacement brings one of those back.
// Returns how many cards were replaced. Deals through PokerHandsManager, so the current
// variant's deck (with or without the joker) and the hand play's damping apply.
int ReplaceCardsRepeatingHeld(CardHand& hand, const CardMarks& held, const CardHand& dealt);

} // namespace casino
