#pragma once

// The money of a roulette table: the stake on every bet space, this spin's placements in
// order (for undo), the last settled spin's placements (for rebet), and the two gates of
// the round (bets open, a spin in play). A chip's value leaves the balance when it is
// placed and comes back when it is taken back, so the balance never includes a chip
// lying on the table; the winnings are added when the result settles the spin.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "roulette/rules/bet_layout.h"

namespace casino::roulette {

// Where the table's balance lives; the game adapts the player's store to it.
class Wallet {
public:
    virtual ~Wallet() = default;
    virtual std::int64_t Balance() const = 0;
    virtual void SetBalance(std::int64_t cents) = 0;
};

struct Placement {
    int space = 0; // the space's index in the layout
    std::int64_t value = 0;
};

enum class BetRefusal {
    None,
    BetsClosed,      // a spin is in play or its result is still shown
    BalanceTooLow,   // the balance does not cover the chip, or the whole rebet
    NothingToRepeat, // a rebet with no settled bets to repeat
    UnknownSpace,
};

struct Settlement {
    int result = 0;
    std::int64_t totalStake = 0;
    std::int64_t totalWin = 0; // stakes of the winning spaces included
};

class BetBook {
public:
    BetBook(std::span<const BetSpaceDef> layout, Wallet& wallet);

    std::span<const BetSpaceDef> Layout() const { return m_layout; }

    // A chip of `value` on space `space`.
    BetRefusal Place(int space, std::int64_t value);
    // Takes back the last placement; false when bets are closed or nothing lies there.
    bool Undo();
    // Takes back every placement; false (and nothing moves) while bets are closed.
    bool ClearBets();

    // Closes bets and puts a spin in play; refused with no stake on the table.
    BetRefusal StartSpin();
    // Settles the spin in play on `number`: pays every space and keeps this spin's
    // placements for a rebet. A result while no spin is in play is ignored, so a second
    // report of the same spin pays nothing.
    std::optional<Settlement> SetResult(int number);
    // Opens bets again after the result has been shown.
    void EnableBets();
    // Places the last settled spin's bets again, all or none: when the balance does not
    // cover their sum the repeat is dropped whole and forgotten.
    BetRefusal Rebet();
    // Ends a spin that will never settle (the table is closing under it): every stake
    // goes back to the balance.
    void AbandonSpin();

    std::int64_t Stake(int space) const;
    std::int64_t TotalBet() const { return m_totalBet; }
    bool Spinning() const { return m_spinning; }
    bool BetsEnabled() const { return m_betsEnabled; }
    std::optional<int> LastResult() const { return m_result; }
    std::span<const Placement> Placements() const { return m_placements; }
    std::span<const Placement> LastSpinPlacements() const { return m_lastSpin; }
    // What each space returned at the last settlement (0 for a lost stake), and what lay
    // on it then, for the piles' slide to the winner's or the loser's side.
    std::span<const std::int64_t> SettledWins() const { return m_settledWins; }
    std::span<const std::int64_t> SettledStakes() const { return m_settledStakes; }

private:
    void SetStake(int space, std::int64_t value);
    bool ValidSpace(int space) const;

    std::span<const BetSpaceDef> m_layout;
    Wallet& m_wallet;
    std::vector<std::int64_t> m_stakes;
    std::vector<std::int64_t> m_settledWins;
    std::vector<std::int64_t> m_settledStakes;
    std::vector<Placement> m_placements;
    std::vector<Placement> m_lastSpin;
    std::int64_t m_totalBet = 0;
    bool m_spinning = false;
    bool m_betsEnabled = true;
    std::optional<int> m_result;
};

} // namespace casino::roulette
