#pragma once

// The hold values of a pay table take a moment to build, and advice wants them at once, so
// they are kept on disk in $XDG_CACHE_HOME/casino/ (or ~/.cache/casino/). A file is named by a
// hash of everything it depends on (the grading, the pay table, the bet, the deck model) and
// repeats that description inside; a file that is corrupt, cut short or made for something
// else is ignored and rebuilt.

#include <filesystem>
#include <string>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/hold_evaluator.h"

namespace casino::analysis {

enum class CacheUse { kReadWrite, kBypass };

enum class CacheOutcome {
    kLoaded,        // read from the cache
    kBuilt,         // built and stored
    kBuiltUnsaved,  // built; the cache could not be written (see the warning in the log)
    kBuiltBypassed, // built without looking at the cache
};

// The cache folder, empty when neither XDG_CACHE_HOME nor HOME is set.
std::filesystem::path HoldCacheDirectory();

// Everything the hold values depend on, as text; the cache file's name is a hash of it.
std::string HoldCacheDescription(const GameDefinition& game, int bet, DeckModel deck);
std::filesystem::path HoldCacheFile(const std::filesystem::path& directory, const GameDefinition& game, int bet,
                                    DeckModel deck);

HoldEvaluator LoadOrBuildHoldEvaluator(const GameDefinition& game, int bet, DeckModel deck, int threads,
                                       CacheUse use, const std::filesystem::path& directory,
                                       CacheOutcome* outcome = nullptr);

} // namespace casino::analysis
