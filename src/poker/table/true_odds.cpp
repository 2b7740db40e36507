/*
 * Sets the session's own results beside what best play returns at the current bet and hand count,
 * on a fair deck and under the machine's dealing. A worker thread does the slow calculation and
 * publishes each part in m_work under m_mutex; Refresh copies that out and writes the texts. The
 * simulated figure is kept in a file, so the same settings need measuring only once. Session
 * totals are gathered by Update on the table's side, apart from the worker, which must be joined
 * before the panel goes.
 */
#include "poker/table/true_odds.h"

#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "platform/engine/bound_fields.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/log.h"
#include "poker/analysis/hold_cache.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/hold_value_store.h"
#include "poker/table/poker_advisor.h"
#include "state/js_audio_manager.h"

namespace casino {

namespace {

// "1 round", "2 rounds".
std::string Count(const std::int64_t count, const std::string_view noun) {
    return fmt::format("{} {}{}", count, noun, count == 1 ? "" : "s");
}

// Rounds per step of the simulation: between steps the worker looks whether the table closed.
constexpr std::int64_t kRoundsPerStep = 100'000;
// Half the width of a 95% interval in standard errors. The worker divides by it to get a step's
// deviation back, which holds only if Simulate builds its intervals with the same factor.
constexpr long double kZ95 = 1.959964L;
// ReadMachineReturn refuses a file with any other first line, so changing the layout calls for
// changing this text as well.
constexpr std::string_view kFileHeader = "casino machine return 1";

std::string Percent(const long double rate, const int digits) {
    return fmt::format("{:.{}f}%", static_cast<double>(rate * 100), digits);
}

} // namespace

std::filesystem::path MachineReturnFile(const std::filesystem::path& directory, const int mode, const int bet,
                                        const int hands) {
    // The revision of the simulated dealing is part of the name, so a figure measured by an
    // older simulator (before its extra hands replaced cards repeating a held one) is
    // measured again rather than shown.
    constexpr int kDealingRevision = 2;
    // Everything that affects the figure is in the name. Mode 1, bet 5 and 10 hands start with
    // "machine-return-r2-1-5-10-", and the target number of rounds follows, so raising that target
    // also leads to a new measurement.
    return directory / fmt::format("machine-return-r{}-{}-{}-{}-{}.txt", kDealingRevision, mode, bet, hands,
                                   TrueOddsPanel::MACHINE_ROUNDS);
}

std::optional<MachineReturn> ReadMachineReturn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string header;
    if (!std::getline(in, header) || header != kFileHeader) {
        return std::nullopt;
    }
    MachineReturn result;
    // A missing, short or implausible file gives no value, and the worker then measures again. The
    // bounds are tested as negated comparisons because a NaN fails each of them and is refused,
    // where a plain "greater than" would let it pass.
    if (!(in >> result.rounds >> result.returnRate >> result.confidenceLow >> result.confidenceHigh) ||
        result.rounds < TrueOddsPanel::MACHINE_ROUNDS || !(result.confidenceLow <= result.returnRate) ||
        !(result.returnRate <= result.confidenceHigh) || result.returnRate < 0 || result.returnRate > 1000) {
        return std::nullopt;
    }
    return result;
}

void WriteMachineReturn(const std::filesystem::path& file, const MachineReturn& result) {
    std::error_code error;
    // An error here is not handled on its own: without the directory the file below cannot be
    // opened, and that is logged.
    std::filesystem::create_directories(file.parent_path(), error);
    // Writing under another name and renaming at the end keeps a half-written file from appearing
    // under the name that is read.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The block closes the stream, and so flushes it, before the rename.
        std::ofstream out(partial, std::ios::trunc);
        out << kFileHeader << '\n'
            << result.rounds << ' ' << fmt::format("{:.12f} {:.12f} {:.12f}", static_cast<double>(result.returnRate),
                                                   static_cast<double>(result.confidenceLow),
                                                   static_cast<double>(result.confidenceHigh))
            << '\n';
        if (!out) {
            log::Warn("the machine's return could not be written to {}", partial.string());
            return;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        log::Warn("the machine's return could not be kept in {}: {}", file.string(), error.message());
    }
}

void TrueOddsPanel::Start() {
    if (m_directory.empty()) {
        m_directory = analysis::HoldCacheDirectory();
    }
    SetShown(m_OddsPanel, false);
}

bool TrueOddsPanel::IsOpen() const { return m_OddsPanel->IsActiveSelf(); }

void TrueOddsPanel::OddsButtonClicked() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // Reopening at the same bet and hand count keeps the finished figures or the worker still
    // running. A restart comes before Refresh, so figures for the old bet are not shown.
    if (m_table->BetCount() != m_workBet || m_table->HandsInPlay() != m_workHands) {
        StartWork();
    }
    SetShown(m_OddsPanel, true);
    Refresh();
}

void TrueOddsPanel::CloseClicked() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // Closing only hides the panel; the worker carries on and its result can be there at the next
    // opening.
    SetShown(m_OddsPanel, false);
}

bool TrueOddsPanel::TakeBackKey() {
    if (!IsOpen()) {
        return false;
    }
    CloseClicked();
    return true;
}

void TrueOddsPanel::StopWork() {
    // The worker reads this flag only between simulation steps, so the join can block for a whole
    // analysis or step. The flag is lowered only after the join, or the old worker could miss it;
    // left up, it would end the next one early.
    m_stop = true;
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_stop = false;
}

void TrueOddsPanel::StartWork() {
    // The old worker must be gone first: assigning to a std::thread that is still joinable ends
    // the program, and a late result could land in the cleared m_work.
    StopWork();
    m_workBet = m_table->BetCount();
    m_workHands = m_table->HandsInPlay();
    {
        const std::lock_guard lock(m_mutex);
        m_work = Work{};
    }
    const PokerMode mode = m_table->Mode();
    analysis::GameDefinition game = WorkerGame(mode);
    // Bet, hands, mode and game are captured by value, so the worker never reads the table, which
    // may change while it runs.
    m_worker = std::thread([this, mode, game = std::move(game), bet = m_workBet, hands = m_workHands] {
        try {
            analysis::AnalysisResult fair = analysis::Analyze(game, bet, analysis::DeckModel::kStandard, 1);
            {
                // The fair figure is published before the simulation starts, so the panel can show
                // it early. The analysis itself runs outside the lock, which keeps Refresh from
                // waiting on it.
                const std::lock_guard lock(m_mutex);
                m_work.fair = std::move(fair);
            }
            const std::filesystem::path file = MachineReturnFile(m_directory, ToInt(mode), bet, hands);
            if (const std::optional<MachineReturn> kept = ReadMachineReturn(file)) {
                const std::lock_guard lock(m_mutex);
                m_work.machine = kept;
                return;
            }
            const analysis::HoldEvaluator strategy = analysis::LoadOrBuildHoldEvaluator(
                game, bet, analysis::DeckModel::kGame, 1, analysis::CacheUse::kReadWrite, m_directory);
            // The rounds are played in steps with seeds of their own; the spread of a step's
            // returns gives its variance, and the steps' variances pool into the interval.
            std::int64_t rounds = 0;
            long double bets = 0;
            long double wins = 0;
            long double spread = 0;
            // Seeds 1, 2, 3 and so on make a repeated measurement play the same rounds. The loop
            // ends at the first step that reaches the target.
            for (std::uint64_t step = 1; rounds < MACHINE_ROUNDS; ++step) {
                if (m_stop) {
                    return;
                }
                analysis::SimulationSettings settings;
                settings.mode = mode;
                settings.bet = bet;
                settings.rounds = kRoundsPerStep;
                settings.seed = step;
                settings.play = hands > 1 ? analysis::HandCount::kMulti : analysis::HandCount::kSingle;
                settings.handsInPlay = hands;
                const analysis::SimulationResult part = analysis::Simulate(settings, strategy);
                rounds += part.rounds;
                bets += static_cast<long double>(part.creditsBet);
                wins += static_cast<long double>(part.creditsWon);
                // Turns the interval back into a deviation per round: width / (2z) times the root
                // of the rounds. A width of 0.02 over 100,000 rounds gives about 1.61, which adds
                // about 260,000 to the spread.
                const long double deviation = (part.confidenceHigh - part.confidenceLow) / (2 * kZ95) *
                                              std::sqrt(static_cast<long double>(part.rounds));
                spread += deviation * deviation * static_cast<long double>(part.rounds);
            }
            MachineReturn result;
            result.rounds = rounds;
            result.returnRate = bets > 0 ? wins / bets : 0;
            // Four such steps pool to a half-width of 0.005, half of one step's 0.01, since four
            // times the rounds halve the error.
            const long double halfWidth = kZ95 * std::sqrt(spread / static_cast<long double>(rounds)) /
                                          std::sqrt(static_cast<long double>(rounds));
            result.confidenceLow = result.returnRate - halfWidth;
            result.confidenceHigh = result.returnRate + halfWidth;
            WriteMachineReturn(file, result);
            const std::lock_guard lock(m_mutex);
            m_work.machine = result;
        } catch (const std::exception& failure) {
            log::Warn("the odds of mode {} could not be worked out: {}", ToInt(mode), failure.what());
            const std::lock_guard lock(m_mutex);
            m_work.failed = true;
        }
    });
}

void TrueOddsPanel::OnDestroy() { StopWork(); }

void TrueOddsPanel::CountRound() {
    const int hands = m_table->HandsInPlay();
    ++m_rounds;
    m_hands += hands;
    // The bet is per hand: bet 5 with 10 hands counts 50 credits. These values are read from the
    // table as it stands, so the round must be counted before they change.
    m_creditsBet += static_cast<std::int64_t>(m_table->BetCount()) * hands;
    m_creditsWon += m_table->LastWinCredits();
    for (int hand = 0; hand < hands; ++hand) {
        const int row = m_table->HandRow(hand);
        // A hand without a pay-table row counts in m_hands only.
        if (row >= 0 && row < ROW_MAX) {
            ++m_rowHands[static_cast<std::size_t>(row)];
        }
    }
}

void TrueOddsPanel::Refresh() {
    Work work;
    {
        // Copying under the lock keeps the worker waiting only briefly; all formatting then uses
        // the copy.
        const std::lock_guard lock(m_mutex);
        work = m_work;
    }
    m_OddsTitle->SetText(fmt::format("TRUE ODDS \u00b7 {} \u00b7 BET {}", PokerHandsManager::GetModeName(), m_workBet));
    if (work.failed && !work.fair) {
        m_FairReturnText->SetText("The odds of this table could not be worked out.");
    } else {
        m_FairReturnText->SetText(work.fair ? fmt::format("Best play on a fair deck returns {}", Percent(work.fair->returnRate, 4))
                                            : fmt::format("Best play on a fair deck: {}", MEASURING_TEXT));
    }
    const std::string handsText = m_workHands > 1 ? fmt::format("{} hands", m_workHands) : std::string("one hand");
    m_MachineReturnText->SetText(
        work.machine ? fmt::format("This machine's dealing, best play, {}: {} (95% between {} and {})", handsText,
                                   Percent(work.machine->returnRate, 2), Percent(work.machine->confidenceLow, 2),
                                   Percent(work.machine->confidenceHigh, 2))
                     : fmt::format("This machine's dealing, best play, {}: {}", handsText, MEASURING_TEXT));
    m_SessionText->SetText(fmt::format(
        "SESSION  {} \u00b7 {} \u00b7 bet {} \u00b7 won {} \u00b7 return {}", Count(m_rounds, "round"), Count(m_hands, "hand"),
        m_creditsBet, m_creditsWon,
        m_creditsBet > 0 ? Percent(static_cast<long double>(m_creditsWon) / static_cast<long double>(m_creditsBet), 1)
                         : std::string("\u2013")));
    for (std::size_t row = 0; row < m_OddsRowTitle.size(); ++row) {
        // Rows are paired by index with those CountRound fills, so the analysis and the table must
        // list them in the same order.
        const bool shown = work.fair && row < work.fair->rows.size();
        if (!shown) {
            m_OddsRowTitle[row]->SetText("");
            m_OddsRowChance[row]->SetText("");
            m_OddsRowCount[row]->SetText("");
            continue;
        }
        const analysis::RowResult& result = work.fair->rows[row];
        m_OddsRowTitle[row]->SetText(result.title);
        m_OddsRowChance[row]->SetText(
            result.chance > 0 ? fmt::format("1 in {:.0f}", static_cast<double>(1 / result.chance)) : std::string("never"));
        // Shows hands seen against hands expected: a chance of 0.02 over 150 hands reads "1 in 50"
        // and, with two seen, "2 / 3.0".
        m_OddsRowCount[row]->SetText(fmt::format("{} / {:.1f}", m_rowHands[row],
                                                 static_cast<double>(result.chance) * static_cast<double>(m_hands)));
    }
}

void TrueOddsPanel::Update(float /*deltaSeconds*/) {
    // Rounds are noticed by polling, also while the panel is closed, so the session is complete
    // when it opens. Each change of the number counts one round.
    if (const std::int64_t judged = m_table->RoundsJudged(); judged != m_roundsCounted) {
        m_roundsCounted = judged;
        CountRound();
    }
    if (IsOpen()) {
        Refresh();
    }
}

} // namespace casino
