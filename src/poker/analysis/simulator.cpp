#include "poker/analysis/simulator.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/random.h"
#include "poker/table/lucky_card_rules.h"
#include "poker/table/multi_hand_deal.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino::analysis {

namespace {

// The best hold of the dealt hand as a mark per slot.
CardMarks BestHold(const HoldEvaluator& strategy, const CardHand& dealt) {
    FiveCards cards{};
    for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
        // The rules deal only real cards, so every slot converts.
        cards[slot] = CardOf(dealt[slot]).value_or(0);
    }
    const unsigned mask = strategy.RankHolds(cards)[0].mask;
    CardMarks held{};
    for (std::size_t slot = 0; slot < held.size(); ++slot) {
        held[slot] = (mask & (1u << slot)) != 0;
    }
    return held;
}

// Restores the registry whatever way the simulation ends.
struct RegistryReset {
    ~RegistryReset() { PokerHandsManager::ResetState(); }
};


// What one thread's share of the rounds adds up to, with the running mean and spread of
// the per-round returns.
struct Share {
    SimulationResult result;
    long double mean = 0;
    long double spread = 0;
};

void PlayShare(const SimulationSettings& settings, const HoldEvaluator& strategy, const std::int64_t rounds,
               const std::uint64_t seed, std::atomic<std::int64_t>& played, const ProgressCallback* report,
               Share& share) {
    const bool multi = settings.play == HandCount::kMulti;
    const int hands = multi ? std::clamp(settings.handsInPlay, 1, kMaxHandsInPlay) : 1;
    const int bet = std::clamp(settings.bet, 1, 5);

    PokerHandsManager::ResetState();
    RegistryReset reset;
    Random random(seed);
    PokerHandsManager::SetRandom(random);
    PokerHandsManager::SetCurrentMode(settings.mode);
    PokerHandsManager::SetCuttentBetCount(bet, BET_MAX_COUNT);
    PokerHandsManager::SetHandPlay(multi ? HandPlay::Multi : HandPlay::Single);
    const PayTable table = PokerHandsManager::GetPayTable();

    SimulationResult& result = share.result;
    for (const PayRow& row : table.rows) {
        result.rows.push_back(SimulationRowCount{std::string(BasePokerHands::GetHandCategoryName(row.code)), 0});
    }

    // Per-round returns for the confidence interval, by Welford's running mean and spread.
    long double mean = 0;
    long double spread = 0;
    std::array<CardHand, kMaxHandsInPlay> dealt{};
    std::array<CardHand, kMaxHandsInPlay> final{};
    constexpr std::int64_t kReportEvery = 4096;
    for (std::int64_t round = 0; round < rounds; ++round) {
        // Every extra hand is dealt from its own deck in multi-hand play, whatever the hand
        // count, so the random stream is the table's.
        const int dealtHands = multi ? kMaxHandsInPlay : 1;
        for (int hand = 0; hand < dealtHands; ++hand) {
            CardHand& cards = dealt[static_cast<std::size_t>(hand)];
            ResetHand(cards);
            PokerHandsManager::ShuffleCard(cards);
        }
        const CardMarks held = BestHold(strategy, dealt[0]);
        LuckyCards lucky{};
        if (multi) {
            lucky = DrawLuckyCards(random);
        }

        // The main hand draws its released cards; an extra hand keeps the held cards and its
        // own dealt cards everywhere else.
        final[0] = dealt[0];
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            if (!held[slot]) {
                final[0][slot].Reset();
            }
        }
        PokerHandsManager::ShuffleCardWithoutHold(final[0], dealt[0]);
        if (PokerHandsManager::LastDrawAttempts() > 1) {
            ++result.redraws;
        }
        // As at the table, every extra hand dealt (in play or not) then gets the held cards,
        // and a card of its own that repeats one of them is replaced from its deck.
        for (int hand = 1; hand < dealtHands; ++hand) {
            CardHand& cards = final[static_cast<std::size_t>(hand)];
            cards = dealt[static_cast<std::size_t>(hand)];
            for (std::size_t slot = 0; slot < held.size(); ++slot) {
                if (held[slot]) {
                    cards[slot] = dealt[0][slot];
                }
            }
            ReplaceCardsRepeatingHeld(cards, held, dealt[static_cast<std::size_t>(hand)]);
        }
        if (settings.onRound) {
            settings.onRound(std::span<const CardHand>(final.data(), static_cast<std::size_t>(hands)));
        }

        std::int64_t won = 0;
        int mainCode = BasePokerHands::HIGH_CARD;
        for (int hand = 0; hand < hands; ++hand) {
            const int code = PokerHandsManager::FindHands(final[static_cast<std::size_t>(hand)]);
            if (hand == 0) {
                mainCode = code;
            }
            const int row = PokerHandsManager::GetHandCategoryIndex(code);
            if (row < 0) {
                ++result.losingHands;
                continue;
            }
            ++result.rows[static_cast<std::size_t>(row)].hands;
            won += table.rows[static_cast<std::size_t>(row)].pays[static_cast<std::size_t>(bet - 1)];
        }
        if (multi) {
            const LuckyCardsFound found =
                FindLuckyCards(lucky, std::span<const CardHand>(final.data(), static_cast<std::size_t>(hands)));
            if (found.Both()) {
                ++result.doublePays;
            }
            won *= found.PayMultiplier();
        } else {
            PokerHandsManager::SaveGameResult(mainCode);
        }

        const std::int64_t staked = static_cast<std::int64_t>(bet) * hands;
        result.creditsBet += staked;
        result.creditsWon += won;
        const long double perCredit = static_cast<long double>(won) / static_cast<long double>(staked);
        const long double delta = perCredit - mean;
        mean += delta / static_cast<long double>(round + 1);
        spread += delta * (perCredit - mean);
        if ((round + 1) % kReportEvery == 0) {
            const std::int64_t total = played.fetch_add(kReportEvery, std::memory_order_relaxed) + kReportEvery;
            if (report != nullptr) {
                (*report)(static_cast<double>(total) / static_cast<double>(settings.rounds));
            }
        }
    }
    played.fetch_add(rounds % kReportEvery, std::memory_order_relaxed);
    result.rounds = rounds;
    share.mean = mean;
    share.spread = spread;
}

// Adds a share into the whole, with the spreads joined by the pairwise formula of Chan,
// Golub and LeVeque.
void Join(Share& whole, const Share& part) {
    SimulationResult& total = whole.result;
    const SimulationResult& more = part.result;
    if (more.rounds == 0) {
        return;
    }
    if (total.rounds == 0) {
        whole = part;
        return;
    }
    const auto before = static_cast<long double>(total.rounds);
    const auto added = static_cast<long double>(more.rounds);
    const long double delta = part.mean - whole.mean;
    whole.mean += delta * added / (before + added);
    whole.spread += part.spread + delta * delta * before * added / (before + added);
    total.rounds += more.rounds;
    total.creditsBet += more.creditsBet;
    total.creditsWon += more.creditsWon;
    for (std::size_t row = 0; row < total.rows.size(); ++row) {
        total.rows[row].hands += more.rows[row].hands;
    }
    total.losingHands += more.losingHands;
    total.redraws += more.redraws;
    total.doublePays += more.doublePays;
}

} // namespace

std::uint64_t StreamSeed(const std::uint64_t seed, const int index, const int threads) {
    if (threads <= 1) {
        return seed;
    }
    // SplitMix64 of the seed stepped once per stream: neighbouring seeds and neighbouring
    // streams give unrelated starting points.
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15U;
    constexpr std::uint64_t kFirst = 0xBF58476D1CE4E5B9U;
    constexpr std::uint64_t kSecond = 0x94D049BB133111EBU;
    const auto stream = static_cast<std::uint64_t>(index) + 1U;
    std::uint64_t mixed = seed + kGolden * stream;
    mixed = (mixed ^ (mixed >> 30U)) * kFirst;
    mixed = (mixed ^ (mixed >> 27U)) * kSecond;
    return mixed ^ (mixed >> 31U);
}

SimulationResult Simulate(const SimulationSettings& settings, const HoldEvaluator& strategy,
                          const ProgressCallback& progress) {
    const auto start = std::chrono::steady_clock::now();
    const int threads = static_cast<int>(std::clamp<std::int64_t>(settings.threads, 1,
                                                                  std::max<std::int64_t>(1, settings.rounds)));
    std::vector<Share> shares(static_cast<std::size_t>(threads));
    std::atomic<std::int64_t> played{0};
    const auto playShare = [&](const int index) {
        const std::int64_t rounds = settings.rounds / threads + (index < settings.rounds % threads ? 1 : 0);
        PlayShare(settings, strategy, rounds, StreamSeed(settings.seed, index, threads), played,
                  index == 0 && progress ? &progress : nullptr, shares[static_cast<std::size_t>(index)]);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int index = 1; index < threads; ++index) {
        helpers.emplace_back(playShare, index);
    }
    // The caller's thread plays the first share and reports the progress of them all.
    playShare(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    Share whole;
    for (const Share& share : shares) {
        Join(whole, share);
    }
    if (progress) {
        progress(1.0);
    }

    SimulationResult result = std::move(whole.result);
    result.rounds = settings.rounds;
    if (result.creditsBet > 0) {
        result.returnRate = static_cast<long double>(result.creditsWon) / static_cast<long double>(result.creditsBet);
    }
    if (settings.rounds > 1) {
        const long double deviation = std::sqrt(whole.spread / static_cast<long double>(settings.rounds - 1));
        const long double margin = 1.959963984540054L * deviation / std::sqrt(static_cast<long double>(settings.rounds));
        result.confidenceLow = result.returnRate - margin;
        result.confidenceHigh = result.returnRate + margin;
    } else {
        result.confidenceLow = result.confidenceHigh = result.returnRate;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace casino::analysis
