/*
 * Runs the money of one betting round against a wallet. While bets are open, placing, undoing and
 * repeating all change a pile through SetStake, which keeps pile and balance in step. StartSpin
 * shuts the gate, SetResult pays the spaces and hands the placements over for Rebet, and betting
 * stays shut until EnableBets is called. Piles are reached by their space's index in the layout;
 * layout and wallet are borrowed, so both must outlive the book.
 */
#include "roulette/rules/bet_book.h"

#include <algorithm>

namespace casino::roulette {

BetBook::BetBook(const std::span<const BetSpaceDef> layout, Wallet& wallet)
    : m_layout(layout),
      m_wallet(wallet),
      m_stakes(layout.size(), 0),
      m_settledWins(layout.size(), 0),
      m_settledStakes(layout.size(), 0) {}

bool BetBook::ValidSpace(const int space) const {
    return space >= 0 && static_cast<std::size_t>(space) < m_stakes.size();
}

// The index is not checked here, so callers pass only spaces that ValidSpace has accepted. With 50
// in the wallet and 100 on the pile, a new value of 150 takes the balance to 150 and then to 0.
void BetBook::SetStake(const int space, const std::int64_t value) {
    // The pile's old value goes back to the balance before the new one is taken, so a
    // pile can change by any amount the balance and the old pile together cover.
    auto& stake = m_stakes[static_cast<std::size_t>(space)];
    m_wallet.SetBalance(m_wallet.Balance() + stake);
    stake = 0;
    if (value > 0) {
        stake = value;
        m_wallet.SetBalance(m_wallet.Balance() - value);
    }
}

std::int64_t BetBook::Stake(const int space) const {
    return ValidSpace(space) ? m_stakes[static_cast<std::size_t>(space)] : 0;
}

BetRefusal BetBook::Place(const int space, const std::int64_t value) {
    if (!m_betsEnabled) {
        return BetRefusal::BetsClosed;
    }
    if (!ValidSpace(space)) {
        return BetRefusal::UnknownSpace;
    }
    if (value <= 0 || m_wallet.Balance() < value) {
        return BetRefusal::BalanceTooLow;
    }
    m_placements.push_back({space, value});
    m_totalBet += value;
    SetStake(space, Stake(space) + value);
    return BetRefusal::None;
}

bool BetBook::Undo() {
    if (!m_betsEnabled || m_placements.empty()) {
        return false;
    }
    const Placement last = m_placements.back();
    m_placements.pop_back();
    m_totalBet -= last.value;
    SetStake(last.space, Stake(last.space) - last.value);
    return true;
}

bool BetBook::ClearBets() {
    if (!m_betsEnabled) {
        return false;
    }
    while (Undo()) {
    }
    m_totalBet = 0;
    return true;
}

BetRefusal BetBook::StartSpin() {
    // Bets are also shut between a result and EnableBets, so a new spin is refused then although
    // none is in play.
    if (!m_betsEnabled || m_spinning) {
        return BetRefusal::BetsClosed;
    }
    if (m_totalBet <= 0) {
        return BetRefusal::NothingToRepeat;
    }
    m_spinning = true;
    m_betsEnabled = false;
    if (m_wallet.Balance() < 1) {
        m_wallet.SetBalance(0);
    }
    return BetRefusal::None;
}

std::optional<Settlement> BetBook::SetResult(const int number) {
    if (!m_spinning) {
        return std::nullopt;
    }
    m_spinning = false;
    m_result = number;
    Settlement settlement;
    settlement.result = number;
    for (const BetSpaceDef& def : m_layout) {
        const auto slot = static_cast<std::size_t>(def.index);
        const std::int64_t stake = m_stakes[slot];
        // The win already holds the stake: 10 on a split that covers the result gives 10 * 18 =
        // 180, and a losing space gives 0.
        const std::int64_t win = ResolveBet(stake, def.numbers, number);
        m_settledStakes[slot] = stake;
        m_settledWins[slot] = win;
        settlement.totalStake += stake;
        settlement.totalWin += win;
        // The stake was taken at placement; the pile leaves the table without touching
        // the balance, which receives the whole win below.
        m_stakes[slot] = 0;
    }
    m_wallet.SetBalance(m_wallet.Balance() + settlement.totalWin);
    m_lastSpin = std::move(m_placements);
    // A moved-from vector has no promised contents, so this clear makes sure the next round starts
    // with no placements.
    m_placements.clear();
    m_totalBet = 0;
    return settlement;
}

void BetBook::EnableBets() {
    if (!m_spinning) {
        m_betsEnabled = true;
    }
}

BetRefusal BetBook::Rebet() {
    if (!m_betsEnabled) {
        return BetRefusal::BetsClosed;
    }
    if (m_lastSpin.empty()) {
        return BetRefusal::NothingToRepeat;
    }
    std::int64_t sum = 0;
    for (const Placement& placement : m_lastSpin) {
        sum += std::max<std::int64_t>(placement.value, 0);
    }
    // The whole sum is compared before the first chip is laid; checking chip by chip could stop
    // halfway with part of the bets down.
    if (m_wallet.Balance() < sum) {
        m_lastSpin.clear();
        return BetRefusal::BalanceTooLow;
    }
    for (const Placement& placement : m_lastSpin) {
        if (placement.value > 0 && ValidSpace(placement.space)) {
            m_placements.push_back(placement);
            m_totalBet += placement.value;
            SetStake(placement.space, Stake(placement.space) + placement.value);
        }
    }
    return BetRefusal::None;
}

void BetBook::AbandonSpin() {
    if (!m_spinning) {
        return;
    }
    // Undo refuses while bets are shut, so the gate has to open before ClearBets can return the
    // stakes.
    m_spinning = false;
    m_betsEnabled = true;
    ClearBets();
}

} // namespace casino::roulette
