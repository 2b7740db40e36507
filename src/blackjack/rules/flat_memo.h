#pragma once

// A hash table of remembered values for the strategy engine's recursion, keyed by a
// packed shoe and a small state word. The engine asks it hundreds of thousands of times
// per question, so it keeps its slots in one array with linear probing, and clearing
// it only moves a generation number: no slot is freed or reallocated between questions.

#include <cstdint>
#include <vector>

namespace casino::blackjack {

template <typename Value>
class FlatMemo {
public:
    explicit FlatMemo(std::size_t capacity) : m_slots(RoundUp(capacity)) {}

    void Clear() {
        ++m_generation;
        m_size = 0;
    }
    [[nodiscard]] std::size_t Size() const { return m_size; }

    const Value* Find(std::uint64_t shoe, std::uint32_t state) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = Hash(shoe, state) & mask;; index = (index + 1) & mask) {
            const Slot& slot = m_slots[index];
            if (slot.generation != m_generation) {
                return nullptr;
            }
            if (slot.shoe == shoe && slot.state == state) {
                return &slot.value;
            }
        }
    }

    // The value kept for the key, a default one added when there is none. The reference
    // holds until the next insertion.
    Value& FindOrAdd(std::uint64_t shoe, std::uint32_t state) {
        if (2 * (m_size + 1) > m_slots.size()) {
            Grow();
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = Hash(shoe, state) & mask;; index = (index + 1) & mask) {
            Slot& slot = m_slots[index];
            if (slot.generation != m_generation) {
                slot = {shoe, state, m_generation, Value{}};
                ++m_size;
                return slot.value;
            }
            if (slot.shoe == shoe && slot.state == state) {
                return slot.value;
            }
        }
    }

    void Insert(std::uint64_t shoe, std::uint32_t state, const Value& value) {
        if (2 * (m_size + 1) > m_slots.size()) {
            Grow();
        }
        Place(m_slots, shoe, state, value);
        ++m_size;
    }

private:
    struct Slot {
        std::uint64_t shoe = 0;
        std::uint32_t state = 0;
        std::uint32_t generation = 0;
        Value value{};
    };

    static std::size_t RoundUp(std::size_t capacity) {
        std::size_t size = 16;
        while (size < capacity) {
            size *= 2;
        }
        return size;
    }

    static std::size_t Hash(std::uint64_t shoe, std::uint32_t state) {
        std::uint64_t mixed = shoe ^ (static_cast<std::uint64_t>(state) * 0x9E3779B97F4A7C15ULL);
        mixed ^= mixed >> 31;
        mixed *= 0xBF58476D1CE4E5B9ULL;
        mixed ^= mixed >> 29;
        return static_cast<std::size_t>(mixed);
    }

    void Place(std::vector<Slot>& slots, std::uint64_t shoe, std::uint32_t state, const Value& value) const {
        const std::size_t mask = slots.size() - 1;
        std::size_t index = Hash(shoe, state) & mask;
        while (slots[index].generation == m_generation) {
            index = (index + 1) & mask;
        }
        slots[index] = {shoe, state, m_generation, value};
    }

    void Grow() {
        std::vector<Slot> larger(m_slots.size() * 2);
        for (const Slot& slot : m_slots) {
            if (slot.generation == m_generation) {
                Place(larger, slot.shoe, slot.state, slot.value);
            }
        }
        m_slots.swap(larger);
    }

    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 1;
    std::size_t m_size = 0;
};

} // namespace casino::blackjack
