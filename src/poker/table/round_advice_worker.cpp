/*
 * Ranks the holds of one dealt round on a background thread and keeps the outcome for the table to
 * poll. Request records the round and starts the thread; Advice and Failed compare the caller's
 * round with the recorded one under m_mutex, so a result is never handed out for a different
 * round.
 */
#include "poker/table/round_advice_worker.h"

#include <exception>
#include <utility>

#include "platform/log.h"
#include "poker/analysis/multi_hand_values.h"
#include "poker/analysis/variant_games.h"
#include "poker/table/hold_value_store.h"

namespace casino {

namespace {

std::optional<analysis::FiveCards> AnalysisCards(const CardHand& dealt) {
    analysis::FiveCards cards{};
    for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
        const std::optional<int> card = analysis::CardOf(dealt[slot]);
        if (!card) {
            return std::nullopt;
        }
        cards[slot] = *card;
    }
    return cards;
}

} // namespace

bool AdvisedRound::operator==(const AdvisedRound& other) const {
    if (mode != other.mode || bet != other.bet || hands != other.hands) {
        return false;
    }
    // Cards are compared slot by slot, so the same cards dealt in another order count as another
    // round.
    for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
        if (!dealt[slot].IsEqualObject(other.dealt[slot])) {
            return false;
        }
    }
    return true;
}

RoundAdviceWorker::~RoundAdviceWorker() { Stop(); }

void RoundAdviceWorker::Stop() {
    m_cancel.store(true);
    // The join comes before m_mutex is taken, because the worker locks it to store its result and
    // holding it here would deadlock. Clearing the fields afterwards also removes a result stored
    // just before the flag was raised.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    const std::lock_guard lock(m_mutex);
    m_round.reset();
    m_advice.reset();
    m_done = false;
}

void RoundAdviceWorker::Request(const AdvisedRound& round) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_round && *m_round == round) {
            return;
        }
    }
    Stop();
    // The pay table is read here, on the table's thread; the worker grades with an evaluator
    // of its own.
    analysis::GameDefinition game = WorkerGame(round.mode);
    {
        const std::lock_guard lock(m_mutex);
        m_round = round;
    }
    // Stop has joined the old thread, so lowering the flag cannot revive a cancelled walk, and
    // m_thread may be assigned: assigning over a joinable std::thread terminates the program.
    m_cancel.store(false);
    m_thread = std::thread([this, round, game = std::move(game)]() mutable {
        std::optional<HoldAdvice> advice;
        try {
            if (const std::optional<analysis::FiveCards> cards = AnalysisCards(round.dealt)) {
                analysis::MultiHandValues values(std::move(game), round.bet);
                if (const auto ranked = values.RankHolds(*cards, round.hands, &m_cancel)) {
                    advice.emplace();
                    for (std::size_t rank = 0; rank < ranked->size(); ++rank) {
                        advice->holds[rank] = {.mask = (*ranked)[rank].mask, .credits = (*ranked)[rank].round};
                    }
                }
            }
        } catch (const std::exception& failure) {
            log::Warn("the multi-hand advice could not be worked out: {}", failure.what());
        }
        const std::lock_guard lock(m_mutex);
        // A finished walk sets m_done even when advice is empty, after an unusable card or an
        // exception, and Failed reports that pair. A cancelled walk stores nothing.
        if (!m_cancel.load()) {
            m_advice = std::move(advice);
            m_done = true;
        }
    });
}

std::optional<HoldAdvice> RoundAdviceWorker::Advice(const AdvisedRound& round) const {
    const std::lock_guard lock(m_mutex);
    if (!m_round || !(*m_round == round) || !m_done) {
        return std::nullopt;
    }
    return m_advice;
}

bool RoundAdviceWorker::Failed(const AdvisedRound& round) const {
    const std::lock_guard lock(m_mutex);
    return m_round && *m_round == round && m_done && !m_advice;
}

} // namespace casino
