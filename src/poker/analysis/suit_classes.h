#pragma once

// Card sets that differ only by a renaming of the four suits grade alike, draw alike and have
// the same best hold, so the analysis works on one member of each such class. A class is
// named by its key: the set's four per-suit rank masks in descending order, plus whether the
// joker is in it.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace casino::analysis {

using SuitMaskSet = std::array<std::uint32_t, 4>;

// The key of the class of a set of `count` cards (any order; card 52 is the joker).
std::uint64_t SuitClassKey(const int* cards, int count);

// Calls visit(ascendingCards, members) once for every class of sets of `ordinaryCards` cards
// out of 52, plus the joker when `withJoker`: ascendingCards is the member whose masks are
// already in descending suit order (the joker last) and members is the size of the class.
void ForEachSuitClass(int ordinaryCards, bool withJoker,
                      const std::function<void(const int* ascendingCards, int count, int members)>& visit);

// One class as ForEachSuitClass visits it.
struct SuitClassMember {
    std::array<int, 6> cards{}; // the first `count` are the canonical member, ascending
    int count = 0;
    int members = 0;
};

// Every class that ForEachSuitClass visits, in its order, walked on `threads` threads.
// SubsetClasses keeps the lists a deck needs for the process.
std::vector<SuitClassMember> SuitClassList(int ordinaryCards, bool withJoker, int threads = 1);

// A map from class keys to small values (a pay class, or a slot number), filled once and then
// shared read-only between threads.
class SuitClassMap {
public:
    SuitClassMap() = default;
    explicit SuitClassMap(std::size_t expected);

    void Insert(std::uint64_t key, std::uint32_t value);
    // Inserts keys[i] with value(i) for every i, on `threads` threads. The keys are
    // distinct; the map must be empty.
    void InsertAll(const std::vector<std::uint64_t>& keys, const std::function<std::uint32_t(std::size_t)>& value,
                   int threads);
    // The value of a key that was inserted.
    std::uint32_t Find(std::uint64_t key) const;
    std::size_t Size() const { return m_size; }

private:
    std::size_t Slot(std::uint64_t key) const;

    // A zero key marks a free slot (no card set has key zero).
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
};

} // namespace casino::analysis
