/*
 * Builds hold evaluators on worker threads and hands them to the table once they are ready.
 * Request records an entry and starts a worker; Build loads or computes the evaluator and
 * publishes it in that entry, where a later Request finds it. One mutex guards the entries, the
 * directory and the worker list, and it is never held during a build or a join.
 */
#include "poker/table/hold_value_store.h"

#include <exception>

#include "platform/log.h"
#include "poker/analysis/hold_cache.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/bonus_poker.h"
#include "poker/rules/deuces_wild.h"
#include "poker/rules/jacks_or_better.h"
#include "poker/rules/jokers_wild.h"

namespace casino {

namespace {

// One thread per build: the table keeps its frames and the cores are shared with the game.
constexpr int kBuildThreads = 1;

// The pointer lives inside a function so that it is created on first use and Destroy can empty it.
std::unique_ptr<HoldValueStore>& InstanceSlot() {
    static std::unique_ptr<HoldValueStore> instance;
    return instance;
}

// An evaluator of the variant for the worker alone. The rules' shared evaluators keep the
// state of the last hand graded and are used by the table at the same time, and resetting
// the rules destroys them, so the worker must not grade through them.
std::shared_ptr<BasePokerHands> NewEvaluator(const PokerMode mode) {
    // Modes without a case of their own, NONE_MODE included, are graded as Jacks or Better.
    switch (mode) {
    case PokerMode::DEUCES_WILD_MODE: return std::make_shared<DeucesWild>();
    case PokerMode::JOKERS_WILD_MODE: return std::make_shared<JokersWild>();
    case PokerMode::ALL_AMERICAN_MODE: return std::make_shared<AllAmerican>();
    case PokerMode::WHITE_HOT_ACES_MODE: return std::make_shared<WhiteHotAces>();
    case PokerMode::ACES_AND_FACES_MODE: return std::make_shared<AcesAndFaces>();
    case PokerMode::DOUBLE_DEUCES_WILD_MODE: return std::make_shared<DoubleDeucesWild>();
    case PokerMode::TRIPLE_DEUCES_WILD_MODE: return std::make_shared<TripleDeucesWild>();
    case PokerMode::BONUS_DEUCES_WILD_MODE: return std::make_shared<BonusDeucesWild>();
    case PokerMode::DOUBLE_BONUS_DEUCES_WILD_MODE: return std::make_shared<DoubleBonusDeucesWild>();
    case PokerMode::SUPER_BONUS_DEUCES_WILD_MODE: return std::make_shared<SuperBonusDeucesWild>();
    case PokerMode::BONUS_POKER_DELUXE_MODE: return std::make_shared<BonusPokerDeluxe>();
    case PokerMode::BONUS_POKER_MODE: return std::make_shared<BonusPoker>();
    case PokerMode::DOUBLE_BONUS_POKER_MODE: return std::make_shared<DoubleBonusPoker>();
    case PokerMode::DOUBLE_DOUBLE_BONUS_POKER_MODE: return std::make_shared<DoubleDoubleBonusPoker>();
    case PokerMode::TRIPLE_DOUBLE_BONUS_MODE: return std::make_shared<TripleDoubleBonus>();
    case PokerMode::JACKS_OR_BETTER_MODE:
    case PokerMode::NONE_MODE:
    default: return std::make_shared<JacksOrBetter>();
    }
}

} // namespace

analysis::GameDefinition WorkerGame(const PokerMode mode) {
    analysis::GameDefinition game = analysis::VariantGame(mode);
    // The lambda owns the grader through a shared pointer, so copies of this game definition share
    // one grader and its state. Separate calls of WorkerGame get separate graders.
    game.grade = [grader = NewEvaluator(mode)](const analysis::FiveCards& cards) {
        CardHand hand{};
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            hand[slot] = analysis::CardInfoOf(cards[slot]);
        }
        return grader->GetHandCategoryIndex(grader->FindHands(hand));
    };
    return game;
}

HoldValueStore::HoldValueStore() : m_directory(analysis::HoldCacheDirectory()) {}

// Workers use this object's members, and destroying a std::thread that is still joinable ends the
// program, so they are joined first.
HoldValueStore::~HoldValueStore() { WaitForBuilds(); }

void HoldValueStore::WaitForBuilds() {
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(m_mutex);
        // Takes the list out under the lock and joins after releasing it. Build needs the same
        // mutex to finish, so joining while holding it would deadlock.
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

HoldValueStore& HoldValueStore::Instance() {
    std::unique_ptr<HoldValueStore>& slot = InstanceSlot();
    if (!slot) {
        // The constructor is private, which rules out std::make_unique.
        slot.reset(new HoldValueStore());
    }
    return *slot;
}

// Runs the destructor, which joins the workers. References from Instance are dead afterwards, and
// the next Instance call starts an empty store with the default directory.
void HoldValueStore::Destroy() { InstanceSlot().reset(); }

void HoldValueStore::SetCacheDirectory(std::filesystem::path directory) {
    // A worker copies the directory when its build begins, so a change reaches only builds that
    // have not got that far.
    const std::lock_guard lock(m_mutex);
    m_directory = std::move(directory);
}

std::shared_ptr<const analysis::HoldEvaluator> HoldValueStore::Request(const PokerMode mode, const int bet) {
    const Key key{mode, bet};
    const std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        // Null while the build runs and also after it failed; Failed tells the two apart.
        return found->second.evaluator;
    }
    // The entry goes in before the worker starts, so polling again for the same pair finds it and
    // does not start a second build.
    m_entries.emplace(key, Entry{});
    // The pay table is read here, on the table's thread; only the grading runs on the worker.
    m_workers.emplace_back([this, key, game = WorkerGame(mode)] { Build(key, game); });
    return nullptr;
}

bool HoldValueStore::Failed(const PokerMode mode, const int bet) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_entries.find({mode, bet});
    // A pair never requested or still building also gives false.
    return found != m_entries.end() && found->second.failed;
}

// Runs on the worker thread. It locks briefly to copy the directory and again to store the result,
// so the table's polling does not wait for the long work in between.
void HoldValueStore::Build(const Key key, const analysis::GameDefinition& game) {
    std::filesystem::path directory;
    {
        const std::lock_guard lock(m_mutex);
        directory = m_directory;
    }
    std::shared_ptr<const analysis::HoldEvaluator> evaluator;
    // An exception leaving a thread's function would end the program, so a failed build is logged
    // and leaves the evaluator null.
    try {
        // The game's deck model: the cards the table deals, including the joker's weighting.
        evaluator = std::make_shared<const analysis::HoldEvaluator>(analysis::LoadOrBuildHoldEvaluator(
            game, key.second, analysis::DeckModel::kGame, kBuildThreads,
            analysis::CacheUse::kReadWrite, directory));
    } catch (const std::exception& failure) {
        log::Warn("hold values for mode {} at bet {} could not be built: {}", ToInt(key.first), key.second,
                     failure.what());
    }
    const std::lock_guard lock(m_mutex);
    Entry& entry = m_entries[key];
    entry.evaluator = std::move(evaluator);
    // Tests the entry's pointer because the local one has just been moved from. A failed pair
    // keeps its entry, so it is not tried again while this store lives.
    entry.failed = entry.evaluator == nullptr;
}

} // namespace casino
