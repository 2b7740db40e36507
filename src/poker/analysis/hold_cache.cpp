#include "poker/analysis/hold_cache.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/log.h"
#include "poker/analysis/draw_tables.h"

namespace casino::analysis {

namespace {

constexpr char kHeader[] = "casino hold values v2\n";
// Far more than the hold values of a deck of 53 cards take.
constexpr std::size_t kMaxFileBytes = 64 << 20;
// The hold values start at a multiple of this after the description, so that they can be
// used where they lie.
constexpr std::size_t kAlignment = 8;

std::size_t PaddingAfter(const std::size_t bytes) { return (kAlignment - bytes % kAlignment) % kAlignment; }

// A whole cache file mapped read-only into memory, unmapped when the last evaluator that uses
// it goes. Mapping rather than reading spares a short process (one piece of advice) the
// copy and the fresh pages, which cost more than the advice itself. The file is only ever
// replaced by renaming a complete one into place, never rewritten in place, so the pages
// mapped stay what was checked.
std::shared_ptr<const std::byte> MapFile(const std::filesystem::path& file, std::size_t& size) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    void* mapped = MAP_FAILED;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<std::uint64_t>(status.st_size) <= kMaxFileBytes) {
        size = static_cast<std::size_t>(status.st_size);
        mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    }
    ::close(descriptor);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    return {static_cast<const std::byte*>(mapped),
            [size](const std::byte* bytes) { ::munmap(const_cast<std::byte*>(bytes), size); }};
}

// The hold values of a mapped cache file made for `description`, or nothing for a file that
// is damaged, cut short or made for something else.
std::optional<HoldEvaluator> ReadCacheFile(const std::shared_ptr<const std::byte>& mapped, const std::size_t size,
                                           const std::string& description) {
    const std::span<const std::byte> bytes(mapped.get(), size);
    const std::size_t header = sizeof(kHeader) - 1;
    std::uint64_t length = 0;
    if (size < header + sizeof(length) || std::memcmp(bytes.data(), kHeader, header) != 0) {
        return std::nullopt;
    }
    std::memcpy(&length, bytes.data() + header, sizeof(length));
    const std::size_t start = header + sizeof(length);
    if (length != description.size() || size - start < length ||
        std::memcmp(bytes.data() + start, description.data(), description.size()) != 0) {
        return std::nullopt;
    }
    const std::size_t values = start + length + PaddingAfter(start + length);
    if (values > size) {
        return std::nullopt;
    }
    return HoldEvaluator::Read(bytes.subspan(values), mapped);
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    return hash;
}

// The grades of a fixed spread of hands, so that a change in the grading rules themselves
// (not only in the pay table) makes old files stale.
std::string GradingFingerprint(const GameDefinition& game) {
    std::string grades;
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    for (int sample = 0; sample < 512; ++sample) {
        FiveCards hand{};
        for (std::size_t i = 0; i < hand.size(); ++i) {
            for (bool fresh = false; !fresh;) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                hand[i] = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(game.DeckCards()));
                fresh = std::find(hand.begin(), hand.begin() + static_cast<std::ptrdiff_t>(i), hand[i]) ==
                        hand.begin() + static_cast<std::ptrdiff_t>(i);
            }
        }
        grades += fmt::format("{},", game.grade(hand));
    }
    return fmt::format("{:016x}", Fnv1a(grades));
}

} // namespace

std::filesystem::path HoldCacheDirectory() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "casino";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "casino";
    }
    return {};
}

std::string HoldCacheDescription(const GameDefinition& game, const int bet, const DeckModel deck) {
    std::string text = fmt::format("grading: {}\nfingerprint: {}\ndeck cards: {}\nbet: {}\ndeck model: {}\n",
                                   game.grading, GradingFingerprint(game), game.DeckCards(), bet,
                                   deck == DeckModel::kGame ? "game" : "standard");
    for (const PayLine& row : game.rows) {
        text += fmt::format("row: {} = {} {} {} {} {}\n", row.title, row.credits[0], row.credits[1], row.credits[2],
                            row.credits[3], row.credits[4]);
    }
    return text;
}

std::filesystem::path HoldCacheFile(const std::filesystem::path& directory, const GameDefinition& game,
                                    const int bet, const DeckModel deck) {
    return directory / fmt::format("holds-{:016x}.bin", Fnv1a(HoldCacheDescription(game, bet, deck)));
}

HoldEvaluator LoadOrBuildHoldEvaluator(const GameDefinition& game, const int bet, const DeckModel deck,
                                       const int threads, const CacheUse use, const std::filesystem::path& directory,
                                       CacheOutcome* outcome) {
    auto report = [&](const CacheOutcome value) {
        if (outcome != nullptr) {
            *outcome = value;
        }
    };
    auto build = [&] {
        const DrawTables tables = DrawTables::Build(HandClasses::Grade(game, threads), threads);
        return HoldEvaluator::Build(tables, game.rows, bet, deck, threads);
    };
    if (use == CacheUse::kBypass || directory.empty()) {
        report(CacheOutcome::kBuiltBypassed);
        return build();
    }

    const std::string description = HoldCacheDescription(game, bet, deck);
    const std::filesystem::path file = HoldCacheFile(directory, game, bet, deck);
    std::size_t size = 0;
    if (const std::shared_ptr<const std::byte> mapped = MapFile(file, size)) {
        if (std::optional<HoldEvaluator> loaded = ReadCacheFile(mapped, size, description);
            loaded && loaded->Bet() == bet && loaded->Deck() == deck && loaded->DeckCards() == game.DeckCards()) {
            report(CacheOutcome::kLoaded);
            return std::move(*loaded);
        }
        log::Info("hold values cache {} is stale or damaged; rebuilding it", file.string());
    }

    HoldEvaluator evaluator = build();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // Written beside the final name and renamed into place, so a reader never sees half a file.
    // Two threads of one process may build the same values at once (the table's hint and its
    // odds panel), so the unfinished file is named for the writer, not just the process.
    static std::atomic<std::uint64_t> writers{0};
    const std::filesystem::path partial =
        file.string() + fmt::format(".{}-{}.partial", ::getpid(), writers.fetch_add(1, std::memory_order_relaxed));
    bool saved = false;
    if (!error) {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::uint64_t length = description.size();
        out.write(kHeader, sizeof(kHeader) - 1);
        out.write(reinterpret_cast<const char*>(&length), sizeof(length));
        out.write(description.data(), static_cast<std::streamsize>(length));
        constexpr std::array<char, kAlignment> zeros{};
        const std::size_t written = sizeof(kHeader) - 1 + sizeof(length) + length;
        out.write(zeros.data(), static_cast<std::streamsize>(PaddingAfter(written)));
        evaluator.Write(out, threads);
        out.close();
        if (out) {
            std::filesystem::rename(partial, file, error);
            saved = !error;
        }
    }
    if (!saved) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        log::Warn("could not store hold values in {}: {}", directory.string(),
                  error ? error.message() : std::string("write failed"));
    }
    report(saved ? CacheOutcome::kBuilt : CacheOutcome::kBuiltUnsaved);
    return evaluator;
}

} // namespace casino::analysis
