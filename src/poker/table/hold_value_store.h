#pragma once

// The hold values the table's advisor reads, one evaluator per variant and bet. The first
// request for a pair starts building it on a worker thread (or reading it from the hold cache
// folder, where `vpoker advise` keeps the same files); the table polls each frame and never
// waits for the worker.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/hold_evaluator.h"
#include "poker/rules/poker_mode.h"

namespace casino {

// The variant as the analysis sees it, graded by an evaluator of its own, so that a worker
// thread may grade while the table uses the rules' shared evaluators. Call it on the table's
// thread (it reads the pay table there).
analysis::GameDefinition WorkerGame(PokerMode mode);

class HoldValueStore {
public:
    static HoldValueStore& Instance();
    // Waits for the workers still running and forgets every evaluator (tests use it between
    // cases, with another folder).
    static void Destroy();

    // Where the evaluators are cached; by default the hold cache folder of the analysis.
    void SetCacheDirectory(std::filesystem::path directory);

    // The evaluator of the variant at `bet` credits (1 to 5) when it is ready, else null; the
    // first call for a pair starts its worker. A pair whose build failed stays null.
    std::shared_ptr<const analysis::HoldEvaluator> Request(PokerMode mode, int bet);
    // Waits for the builds in flight. The table calls it as it closes, since a worker still
    // running when the program ends would read the analysis tables as they are destroyed.
    void WaitForBuilds();
    // Whether the build of the pair failed (the reason went to the log).
    bool Failed(PokerMode mode, int bet);

    ~HoldValueStore();

private:
    HoldValueStore();
    struct Entry {
        std::shared_ptr<const analysis::HoldEvaluator> evaluator;
        bool failed = false;
    };
    using Key = std::pair<PokerMode, int>;
    void Build(Key key, const analysis::GameDefinition& game);

    std::mutex m_mutex;
    std::filesystem::path m_directory;
    std::map<Key, Entry> m_entries;
    std::vector<std::thread> m_workers;
};

} // namespace casino
