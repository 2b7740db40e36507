#include "poker/analysis/hold_evaluator.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <ostream>

#include "poker/analysis/combinations.h"
#include "poker/analysis/draw_weights.h"

namespace casino::analysis {

// The cards over which inclusion and exclusion runs: the five dealt cards, plus the joker when
// a discarded or undealt joker can still be drawn. Bit i of a mask is cards[i].
struct HoldEvaluator::Universe {
    std::array<int, 6> cards{};
    int size = 0;
    std::array<std::int64_t, 64> index{};

    // The cards of a subset, ascending.
    int CardsOf(const unsigned mask, int* out) const {
        int count = 0;
        for (int i = 0; i < size; ++i) {
            if ((mask & (1u << i)) != 0) {
                out[count++] = cards[static_cast<std::size_t>(i)];
            }
        }
        return count;
    }

    Universe(const FiveCards& ascending, const bool addJoker) {
        std::copy(ascending.begin(), ascending.end(), cards.begin());
        size = kHandSize;
        if (addJoker) {
            cards[kHandSize] = kJokerCard;  // the largest card, so the order stays ascending
            size = kHandSize + 1;
        }
        for (unsigned mask = 1; mask < (1u << size); ++mask) {
            const int highest = 31 - __builtin_clz(mask);
            index[mask] = index[mask & ~(1u << highest)] +
                          Binomial(cards[static_cast<std::size_t>(highest)], BitCount(mask));
        }
    }
};

namespace {

constexpr char kMagic[8] = {'V', 'P', 'H', 'O', 'L', 'D', '0', '3'};

int Kept(const unsigned mask) { return BitCount(mask); }

// The 32 holds of a hand by the number of cards kept, each size in ascending mask order:
// holds of size k are kHoldsBySize[kSizeStart[k]] up to kHoldsBySize[kSizeStart[k + 1]].
constexpr std::array<unsigned, 32> kHoldsBySize = [] {
    std::array<unsigned, 32> holds{};
    std::size_t next = 0;
    for (int size = 0; size <= kHandSize; ++size) {
        for (unsigned mask = 0; mask < 32; ++mask) {
            if (BitCount(mask) == size) {
                holds[next++] = mask;
            }
        }
    }
    return holds;
}();
constexpr std::array<std::size_t, kHandSize + 2> kSizeStart = {0, 1, 6, 16, 26, 31, 32};

// After this, totals[S] is the pay summed over the final hands that contain S and none of
// the universe's other cards: for each card, the totals of the subsets without it lose those
// of the same subsets with it.
template <int Cards>
void KeepOnlyExactly(std::array<std::int64_t, 64>& totals) {
    constexpr unsigned subsets = 1u << Cards;
    for (unsigned bit = 1; bit < subsets; bit <<= 1) {
        for (unsigned high = 0; high < subsets; high += 2 * bit) {
            for (unsigned low = 0; low < bit; ++low) {
                totals[high + low] -= totals[high + low + bit];
            }
        }
    }
}

// The largest of a list of class numbers, found without an early exit so that the loop runs
// in vector steps.
std::uint16_t LargestOf(const std::span<const std::uint16_t> values) {
    std::uint16_t largest = 0;
    for (const std::uint16_t value : values) {
        largest = std::max(largest, value);
    }
    return largest;
}

// A hold's total is a sum of pays over at most every hand of the deck, each pay at most a
// 32-bit count of credits, so a true total stays far inside this. The sums over a deal's
// subsets add and take up to 64 totals, which stays inside 64 bits only while each total
// does; a file holding larger ones is refused.
constexpr std::int64_t kTotalLimit = std::int64_t{1} << 56;

// Whether every value of a list read from a file lies within the limit above, found
// without an early exit so that the loop runs in vector steps.
bool WithinTotalLimit(const std::span<const std::int64_t> values) {
    bool within = true;
    for (const std::int64_t value : values) {
        within &= value >= -kTotalLimit && value <= kTotalLimit;
    }
    return within;
}

// Orders holds: more credits first, then more cards kept, then the smaller mask.
bool Before(const HoldValue& a, const HoldValue& b) {
    if (a.credits != b.credits) {
        return a.credits > b.credits;
    }
    if (Kept(a.mask) != Kept(b.mask)) {
        return Kept(a.mask) > Kept(b.mask);
    }
    return a.mask < b.mask;
}

// FNV-1a over 64-bit words in four lanes, so that checking a cache file of a few megabytes
// costs well under a millisecond; the bytes of a call that do not fill a word go into the
// first lane one by one. Writer and Reader make the same calls, so they agree.
class Checksum {
public:
    void Add(const void* data, const std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const std::size_t words = size / sizeof(std::uint64_t);
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i * sizeof(std::uint64_t), sizeof(word));
            std::uint64_t& lane = m_lanes[i % m_lanes.size()];
            lane = (lane ^ word) * kPrime;
        }
        for (std::size_t i = words * sizeof(std::uint64_t); i < size; ++i) {
            m_lanes[0] = (m_lanes[0] ^ bytes[i]) * kPrime;
        }
    }
    std::uint64_t Value() const {
        std::uint64_t value = kBasis;
        for (const std::uint64_t lane : m_lanes) {
            value = (value ^ lane) * kPrime;
        }
        return value;
    }

private:
    static constexpr std::uint64_t kBasis = 0xCBF29CE484222325U;
    static constexpr std::uint64_t kPrime = 0x100000001B3U;
    std::array<std::uint64_t, 4> m_lanes{kBasis, kBasis + 1, kBasis + 2, kBasis + 3};
};

// Every array of the binary form starts at a multiple of eight bytes from the form's start,
// so that a loaded file is used where it lies in memory.
constexpr std::size_t kAlignment = 8;

class Writer {
public:
    explicit Writer(std::ostream& out) : m_out(out) {}
    void Bytes(const void* data, const std::size_t size) {
        m_sum.Add(data, size);
        m_out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        m_written += size;
    }
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof(value));
    }
    void Align() {
        constexpr std::array<char, kAlignment> zeros{};
        Bytes(zeros.data(), (kAlignment - m_written % kAlignment) % kAlignment);
    }
    std::uint64_t Sum() const { return m_sum.Value(); }

private:
    std::ostream& m_out;
    Checksum m_sum;
    std::size_t m_written = 0;
};

// Reads the binary form where it lies, mirroring Writer; every failure (short input, an
// array that does not lie on its alignment) reads as a damaged form.
class Reader {
public:
    explicit Reader(const std::span<const std::byte> bytes) : m_bytes(bytes) {}
    template <typename T>
    bool Value(T& value) {
        if (sizeof(T) > Left()) {
            return false;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        Skip(sizeof(T));
        return true;
    }
    // `count` values of T in place; the count is bounded by the caller, so the size cannot
    // overflow.
    template <typename T>
    std::optional<std::span<const T>> Array(const std::size_t count) {
        const std::byte* start = m_bytes.data() + m_at;
        if (count * sizeof(T) > Left() || reinterpret_cast<std::uintptr_t>(start) % alignof(T) != 0) {
            return std::nullopt;
        }
        Skip(count * sizeof(T));
        return std::span<const T>(reinterpret_cast<const T*>(start), count);
    }
    bool Align() {
        const std::size_t pad = (kAlignment - m_at % kAlignment) % kAlignment;
        if (pad > Left()) {
            return false;
        }
        Skip(pad);
        return true;
    }
    std::uint64_t Sum() const { return m_sum.Value(); }

private:
    std::size_t Left() const { return m_bytes.size() - m_at; }
    void Skip(const std::size_t size) {
        m_sum.Add(m_bytes.data() + m_at, size);
        m_at += size;
    }

    std::span<const std::byte> m_bytes;
    std::size_t m_at = 0;
    Checksum m_sum;
};

} // namespace

HoldEvaluator HoldEvaluator::Build(const DrawTables& tables, const std::vector<PayLine>& rows, const int bet,
                                   const DeckModel deck, const int threads) {
    HoldEvaluator evaluator;
    evaluator.m_deckCards = tables.DeckCards();
    evaluator.m_bet = std::clamp(bet, 1, 5);
    evaluator.m_deck = deck;
    for (int c = 1; c < tables.Hands().ClassCount(); ++c) {
        evaluator.m_classPay[static_cast<std::size_t>(c)] =
            rows[static_cast<std::size_t>(tables.Hands().RowOfClass(c))].credits[static_cast<std::size_t>(evaluator.m_bet - 1)];
    }
    // A subset's total pay depends only on its suit class, so it is worked out per class.
    // Subsets of up to three cards then keep their totals by subset index; subsets of four
    // keep the class of each index beside the totals of the classes, which is a quarter of
    // the memory and of the cache file.
    const SubsetClasses& subsets = tables.Subsets();
    auto classTotals = [&](const int size) {
        std::vector<std::int64_t> totals(subsets.Classes(size).size());
        for (std::size_t c = 0; c < totals.size(); ++c) {
            ClassCounts counts{};
            tables.AddClassCounts(size, static_cast<std::uint32_t>(c), 1, counts);
            totals[c] = std::inner_product(counts.begin(), counts.end(), evaluator.m_classPay.begin(),
                                           std::int64_t{0});
        }
        return totals;
    };
    auto storage = std::make_shared<Storage>();
    for (int size = 0; size < kHandSize - 1; ++size) {
        const std::vector<std::int64_t> byClass = classTotals(size);
        auto& totals = storage->totals[static_cast<std::size_t>(size)];
        totals.resize(static_cast<std::size_t>(Binomial(evaluator.m_deckCards, size)));
        for (std::size_t index = 0; index < totals.size(); ++index) {
            totals[index] = byClass[subsets.ClassOfIndex(size, static_cast<std::int64_t>(index))];
        }
        evaluator.m_totals[static_cast<std::size_t>(size)] = totals;
    }
    storage->fourTotals = classTotals(kHandSize - 1);
    const std::int64_t fours = Binomial(evaluator.m_deckCards, kHandSize - 1);
    storage->fourClassOfIndex.resize(static_cast<std::size_t>(fours));
    ParallelFor(fours, 1 << 15, threads, [&](const std::int64_t begin, const std::int64_t end, int) {
        for (std::int64_t index = begin; index < end; ++index) {
            storage->fourClassOfIndex[static_cast<std::size_t>(index)] =
                static_cast<std::uint16_t>(subsets.ClassOfIndex(kHandSize - 1, index));
        }
    });
    evaluator.m_fourTotals = storage->fourTotals;
    evaluator.m_fourClassOfIndex = storage->fourClassOfIndex;
    evaluator.m_storage = std::move(storage);
    evaluator.m_hands = tables.SharedHands();
    evaluator.PrepareChances();
    return evaluator;
}

void HoldEvaluator::PrepareChances() {
    m_dealChance[0] = GameJoker() ? ChanceWithoutJoker(52, kHandSize)
                                  : 1.0L / static_cast<long double>(Binomial(m_deckCards, kHandSize));
    m_dealChance[1] = ChanceWithJoker(52, kHandSize);
    const int left = m_deckCards - kHandSize;
    for (int drawn = 0; drawn <= kHandSize; ++drawn) {
        const auto d = static_cast<std::size_t>(drawn);
        m_fairChance[d] = 1.0L / static_cast<long double>(Binomial(left, drawn));
        m_without47[d] = ChanceWithoutJoker(47, drawn);
        m_with47[d] = ChanceWithJoker(47, drawn);
        m_without48[d] = ChanceWithoutJoker(48, drawn);
        m_with48[d] = ChanceWithJoker(48, drawn);
    }
}

void HoldEvaluator::FillTotals(const Universe& universe, const int handClass,
                               std::array<std::int64_t, 64>& totals) const {
    if (universe.size == kHandSize) {
        // The dealt cards alone: the holds by size, so that each size reads its own table.
        totals[0] = m_totals[0][0];
        for (int size = 1; size < kHandSize - 1; ++size) {
            const auto& table = m_totals[static_cast<std::size_t>(size)];
            for (std::size_t at = kSizeStart[static_cast<std::size_t>(size)];
                 at < kSizeStart[static_cast<std::size_t>(size) + 1]; ++at) {
                const unsigned mask = kHoldsBySize[at];
                totals[mask] = table[static_cast<std::size_t>(universe.index[mask])];
            }
        }
        for (std::size_t at = kSizeStart[kHandSize - 1]; at < kSizeStart[kHandSize]; ++at) {
            const unsigned mask = kHoldsBySize[at];
            totals[mask] = m_fourTotals[m_fourClassOfIndex[static_cast<std::size_t>(universe.index[mask])]];
        }
        totals[kDealtCards] = m_classPay[static_cast<std::size_t>(handClass)];
        KeepOnlyExactly<kHandSize>(totals);
        return;
    }
    const unsigned subsets = 1u << universe.size;
    for (unsigned mask = 0; mask < subsets; ++mask) {
        const int size = Kept(mask);
        const auto index = static_cast<std::size_t>(universe.index[mask]);
        if (size < kHandSize - 1) {
            totals[mask] = m_totals[static_cast<std::size_t>(size)][index];
        } else if (size == kHandSize - 1) {
            totals[mask] = m_fourTotals[m_fourClassOfIndex[index]];
        } else if (size == kHandSize) {
            const int hand = mask == kDealtCards ? handClass : HandClassOf(universe, mask);
            totals[mask] = m_classPay[static_cast<std::size_t>(hand)];
        } else {
            totals[mask] = 0;
        }
    }
    KeepOnlyExactly<kHandSize + 1>(totals);
}

int HoldEvaluator::HandClassOf(const Universe& universe, const unsigned mask) const {
    std::array<int, 6> hand{};
    universe.CardsOf(mask, hand.data());
    return m_hands->ClassOfAscending(hand.data(), universe.index[mask]);
}

void HoldEvaluator::HoldCredits(const Universe& universe, const std::array<std::int64_t, 64>& totals,
                                std::array<long double, 32>& credits) const {
    const bool jokerCanCome = universe.size > kHandSize;
    for (unsigned mask = 0; mask < 32; ++mask) {
        credits[mask] = HoldCredit(jokerCanCome, totals, mask);
    }
}

long double HoldEvaluator::HoldCredit(const bool jokerCanCome, const std::array<std::int64_t, 64>& totals,
                                      const unsigned mask) const {
    const auto drawn = static_cast<std::size_t>(kHandSize - Kept(mask));
    const auto total = static_cast<long double>(totals[mask]);
    if (!GameJoker()) {
        return total * m_fairChance[drawn];
    }
    if (jokerCanCome) {
        return total * m_without47[drawn] + static_cast<long double>(totals[mask | 32u]) * m_with47[drawn];
    }
    if ((mask & 16u) != 0) {
        return total * m_fairChance[drawn];
    }
    return total * m_without48[drawn] + static_cast<long double>(totals[mask | 16u]) * m_with48[drawn];
}

unsigned HoldEvaluator::BestHold(const std::array<std::int64_t, 64>& totals,
                                 const std::array<long double, 32>& credits) const {
    if (GameJoker()) {
        unsigned best = 0;
        for (unsigned mask = 1; mask < 32; ++mask) {
            if (Before(HoldValue{mask, credits[mask]}, HoldValue{best, credits[best]})) {
                best = mask;
            }
        }
        return best;
    }
    return BestFairHold(totals);
}

unsigned HoldEvaluator::BestFairHold(const std::array<std::int64_t, 64>& totals) const {
    // Fair draws: holds that keep as many cards share the number of final hands, so their
    // totals compare as they are, the first mask winning a tie. The best of each size then
    // compare by totals scaled by the number of final hands exactly, so that holds of equal
    // value tie exactly, and of equal values the one keeping more cards wins.
    const int left = m_deckCards - kHandSize;
    unsigned best = 0;
    for (std::size_t kept = 1; kept <= kHandSize; ++kept) {
        unsigned sizeBest = kHoldsBySize[kSizeStart[kept]];
        std::int64_t sizeTotal = totals[sizeBest];
        for (std::size_t at = kSizeStart[kept] + 1; at < kSizeStart[kept + 1]; ++at) {
            const unsigned mask = kHoldsBySize[at];
            const bool better = totals[mask] > sizeTotal;
            sizeBest = better ? mask : sizeBest;
            sizeTotal = better ? totals[mask] : sizeTotal;
        }
        const std::int64_t lhs = sizeTotal * Binomial(left, kHandSize - Kept(best));
        const std::int64_t rhs = totals[best] * Binomial(left, kHandSize - static_cast<int>(kept));
        if (lhs >= rhs) {
            best = sizeBest;
        }
    }
    return best;
}

unsigned HoldEvaluator::Evaluate(const FiveCards& ascending, std::array<long double, 32>& credits) const {
    const Universe universe(ascending, JokerCanCome(ascending));
    std::array<std::int64_t, 64> totals{};
    FillTotals(universe, HandClassOf(universe, kDealtCards), totals);
    HoldCredits(universe, totals, credits);
    return BestHold(totals, credits);
}

HoldEvaluator::DealOutcome HoldEvaluator::EvaluateDeal(const DrawTables& tables, const FiveCards& ascending,
                                                       const int handClass) const {
    const Universe universe(ascending, JokerCanCome(ascending));
    std::array<std::int64_t, 64> totals{};
    FillTotals(universe, handClass, totals);
    DealOutcome outcome;
    if (GameJoker()) {
        std::array<long double, 32> credits{};
        HoldCredits(universe, totals, credits);
        outcome.best = BestHold(totals, credits);
        outcome.credits = credits[outcome.best];
    } else {
        outcome.best = BestFairHold(totals);
        outcome.credits = HoldCredit(false, totals, outcome.best);
    }
    outcome.finalCounts = FinalClassCounts(tables, universe, handClass, outcome.best);
    return outcome;
}

std::array<HoldValue, 32> HoldEvaluator::RankHolds(const FiveCards& cards) const {
    std::array<int, kHandSize> order{};
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](const int a, const int b) {
        return cards[static_cast<std::size_t>(a)] < cards[static_cast<std::size_t>(b)];
    });
    FiveCards ascending{};
    for (std::size_t i = 0; i < kHandSize; ++i) {
        ascending[i] = cards[static_cast<std::size_t>(order[i])];
    }
    std::array<long double, 32> credits{};
    const unsigned best = Evaluate(ascending, credits);

    std::array<HoldValue, 32> holds{};
    for (unsigned mask = 0; mask < 32; ++mask) {
        unsigned given = 0;
        for (int i = 0; i < kHandSize; ++i) {
            if ((mask & (1u << i)) != 0) {
                given |= 1u << order[static_cast<std::size_t>(i)];
            }
        }
        holds[mask] = HoldValue{given, credits[mask]};
    }
    // The exact best goes first even where rounding of equal values would order otherwise.
    std::swap(holds[0], holds[best]);
    std::sort(holds.begin() + 1, holds.end(), Before);
    return holds;
}

ClassChances HoldEvaluator::FinalClassChances(const DrawTables& tables, const FiveCards& ascending,
                                              const unsigned mask) const {
    const Universe universe(ascending, JokerCanCome(ascending));
    const FinalCounts counts = FinalClassCounts(tables, universe, HandClassOf(universe, kDealtCards), mask);
    ClassChances chances{};
    for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
        chances[c] = counts.Of(c);
    }
    return chances;
}

HoldEvaluator::FinalCounts HoldEvaluator::FinalClassCounts(const DrawTables& tables, const Universe& universe,
                                                           const int handClass, const unsigned mask) const {
    const bool jokerCanCome = universe.size > kHandSize;
    const unsigned all = (1u << universe.size) - 1;
    const auto drawn = static_cast<std::size_t>(kHandSize - Kept(mask));

    FinalCounts final;
    // Counts into `part`, at `chance` each, the final hands that contain `kept` and none of
    // `excluded`: the counts of the subsets that add an even number of excluded cards, less
    // those that add an odd number.
    auto addPart = [&](const std::size_t part, const long double chance, const unsigned kept,
                       const unsigned excluded) {
        std::array<std::int32_t, kMaxPayClasses>& counts = final.counts[part];
        final.chance[part] = chance;
        for (unsigned extra = excluded;; extra = (extra - 1) & excluded) {
            const unsigned subset = kept | extra;
            const int size = Kept(subset);
            const bool add = Kept(extra) % 2 == 0;
            if (size < kHandSize) {
                tables.AddSubsetCounts(size, universe.index[subset], add, counts);
            } else if (size == kHandSize) {
                const auto hand = static_cast<std::size_t>(subset == kDealtCards ? handClass
                                                                                  : HandClassOf(universe, subset));
                counts[hand] += add ? 1 : -1;
            }
            if (extra == 0) {
                break;
            }
        }
    };
    if (!GameJoker()) {
        addPart(0, m_fairChance[drawn], mask, all & ~mask);
    } else if (jokerCanCome) {
        addPart(0, m_without47[drawn], mask, all & ~mask);
        addPart(1, m_with47[drawn], mask | 32u, 31u & ~mask);
    } else if ((mask & 16u) != 0) {
        addPart(0, m_fairChance[drawn], mask, all & ~mask);
    } else {
        addPart(0, m_without48[drawn], mask, all & ~mask);
        addPart(1, m_with48[drawn], mask | 16u, all & ~(mask | 16u));
    }
    return final;
}

long double HoldEvaluator::DealChance(const FiveCards& ascending) const {
    return GameJoker() && ascending[kHandSize - 1] == kJokerCard ? m_dealChance[1] : m_dealChance[0];
}

void HoldEvaluator::Write(std::ostream& out, const int threads) const {
    Writer writer(out);
    writer.Bytes(kMagic, sizeof(kMagic));
    writer.Value(static_cast<std::int32_t>(m_deckCards));
    writer.Value(static_cast<std::int32_t>(m_bet));
    writer.Value(static_cast<std::int32_t>(m_deck == DeckModel::kGame ? 1 : 0));
    writer.Align();
    writer.Bytes(m_classPay.data(), sizeof(m_classPay));
    for (const auto& totals : m_totals) {
        writer.Value(static_cast<std::uint64_t>(totals.size()));
        writer.Bytes(totals.data(), totals.size_bytes());
    }
    writer.Value(static_cast<std::uint64_t>(m_fourTotals.size()));
    writer.Bytes(m_fourTotals.data(), m_fourTotals.size_bytes());
    writer.Value(static_cast<std::uint64_t>(m_fourClassOfIndex.size()));
    writer.Bytes(m_fourClassOfIndex.data(), m_fourClassOfIndex.size_bytes());
    writer.Align();
    const std::vector<int>& rows = m_hands->ClassRows();
    writer.Value(static_cast<std::uint64_t>(rows.size()));
    for (const int row : rows) {
        writer.Value(static_cast<std::int32_t>(row));
    }
    writer.Align();
    // The class of every hand by its index, so that loading needs no walk over the classes
    // and no map, and a lookup is one read.
    const std::vector<std::uint8_t> classes = m_hands->ClassesByHandIndex(threads);
    writer.Value(static_cast<std::uint64_t>(Binomial(m_deckCards, kHandSize)));
    writer.Bytes(classes.data(), classes.size());
    const std::uint64_t sum = writer.Sum();
    out.write(reinterpret_cast<const char*>(&sum), sizeof(sum));
}

std::optional<HoldEvaluator> HoldEvaluator::Read(const std::span<const std::byte> bytes,
                                                 std::shared_ptr<const void> owner) {
    Reader reader(bytes);
    std::array<char, sizeof(kMagic)> magic{};
    std::int32_t deckCards = 0;
    std::int32_t bet = 0;
    std::int32_t deck = 0;
    HoldEvaluator evaluator;
    if (!reader.Value(magic) || std::memcmp(magic.data(), kMagic, sizeof(kMagic)) != 0 ||
        !reader.Value(deckCards) || !reader.Value(bet) || !reader.Value(deck) ||
        (deckCards != 52 && deckCards != 53) || bet < 1 || bet > 5 || (deck != 0 && deck != 1) ||
        !reader.Align() || !reader.Value(evaluator.m_classPay) || !WithinTotalLimit(evaluator.m_classPay)) {
        return std::nullopt;
    }
    evaluator.m_deckCards = deckCards;
    evaluator.m_bet = bet;
    evaluator.m_deck = deck == 1 ? DeckModel::kGame : DeckModel::kStandard;
    for (int size = 0; size < kHandSize - 1; ++size) {
        std::uint64_t count = 0;
        if (!reader.Value(count) || count != static_cast<std::uint64_t>(Binomial(deckCards, size))) {
            return std::nullopt;
        }
        const auto totals = reader.Array<std::int64_t>(count);
        if (!totals || !WithinTotalLimit(*totals)) {
            return std::nullopt;
        }
        evaluator.m_totals[static_cast<std::size_t>(size)] = *totals;
    }
    // Far fewer classes of four cards than a 16-bit class number can name.
    std::uint64_t fourClasses = 0;
    if (!reader.Value(fourClasses) || fourClasses == 0 || fourClasses > 65536) {
        return std::nullopt;
    }
    const auto fourTotals = reader.Array<std::int64_t>(fourClasses);
    std::uint64_t fours = 0;
    if (!fourTotals || !WithinTotalLimit(*fourTotals) || !reader.Value(fours) ||
        fours != static_cast<std::uint64_t>(Binomial(deckCards, kHandSize - 1))) {
        return std::nullopt;
    }
    const auto fourClassOfIndex = reader.Array<std::uint16_t>(fours);
    if (!fourClassOfIndex || LargestOf(*fourClassOfIndex) >= fourClasses) {
        return std::nullopt;
    }
    evaluator.m_fourTotals = *fourTotals;
    evaluator.m_fourClassOfIndex = *fourClassOfIndex;
    std::uint64_t rowCount = 0;
    if (!reader.Align() || !reader.Value(rowCount) || rowCount == 0 || rowCount > kMaxPayClasses) {
        return std::nullopt;
    }
    std::vector<int> classRows;
    for (std::uint64_t i = 0; i < rowCount; ++i) {
        std::int32_t row = 0;
        if (!reader.Value(row)) {
            return std::nullopt;
        }
        classRows.push_back(row);
    }
    std::uint64_t handCount = 0;
    if (!reader.Align() || !reader.Value(handCount) ||
        handCount != static_cast<std::uint64_t>(Binomial(deckCards, kHandSize))) {
        return std::nullopt;
    }
    const auto classes = reader.Array<std::uint8_t>(PackedHandClasses(handCount));
    const std::uint64_t expected = reader.Sum();
    std::uint64_t sum = 0;
    if (!classes || !reader.Value(sum) || sum != expected) {
        return std::nullopt;
    }
    evaluator.m_hands = HandClasses::ForLookups(deckCards, *classes, owner, std::move(classRows));
    if (!evaluator.m_hands) {
        return std::nullopt;
    }
    evaluator.m_storage = std::move(owner);
    evaluator.PrepareChances();
    return evaluator;
}

} // namespace casino::analysis
