#pragma once

// The advice on a multi-hand round, worked out on a worker thread of its own. The value of a
// hold there depends on the dealt cards as a whole (the lucky cards' double pay is more likely
// the more cards the hands draw), so it cannot come from a table built once per pay table; the
// walk over every hold's draws takes a fraction of a second, which the table's frames never
// wait for. The table asks for the round it shows each frame and reads the advice once it is
// ready; asking for another round drops the walk in progress.

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "poker/rules/card_info_data.h"
#include "poker/rules/poker_mode.h"
#include "poker/table/hold_advice.h"

namespace casino {

struct AdvisedRound {
    PokerMode mode = PokerMode::NONE_MODE;
    int bet = 1;
    int hands = 1;
    CardHand dealt{};

    bool operator==(const AdvisedRound& other) const;
};

class RoundAdviceWorker {
public:
    RoundAdviceWorker() = default;
    RoundAdviceWorker(const RoundAdviceWorker&) = delete;
    RoundAdviceWorker& operator=(const RoundAdviceWorker&) = delete;
    ~RoundAdviceWorker();

    // Starts the walk for `round` unless it is the round already asked for. Call it on the
    // table's thread: it reads the variant's pay table there.
    void Request(const AdvisedRound& round);
    // The advice on `round` when its walk has ended, else nothing.
    std::optional<HoldAdvice> Advice(const AdvisedRound& round) const;
    // True when `round` is the round asked for and it has no advice: its cards are no hand of
    // the variant's deck.
    bool Failed(const AdvisedRound& round) const;
    // Drops the walk in progress and waits for its thread, which then ends within milliseconds.
    void Stop();

private:
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    mutable std::mutex m_mutex;
    std::optional<AdvisedRound> m_round;
    std::optional<HoldAdvice> m_advice;
    bool m_done = false;
};

} // namespace casino
