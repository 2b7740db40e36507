#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"

namespace casino {

class Component;

// Delayed and repeating calls keyed by owner (a component) and name. Calls fire in the
// scheduler pass of the frame loop, in order of due time and then of scheduling. A call
// scheduled during a pass fires in a later pass at the earliest. A call whose owner has
// been destroyed is dropped.
class Scheduler {
public:
    Scheduler();

    void Schedule(Component& owner, std::string_view name, double dueSeconds, double periodSeconds,
                  std::function<void()> operation);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    std::size_t PendingCount() const;

    // Fires every call due at `nowSeconds`. A repeating call fires at most once a pass and
    // keeps its phase: its next due time is the last one plus the period.
    void Run(double nowSeconds);

private:
    struct Entry {
        ObjectHandle owner;
        Component* component = nullptr;
        std::string name;
        double due = 0.0;
        double period = 0.0; // 0 for a one-shot call
        std::uint64_t sequence = 0;
        std::function<void()> operation; // empty: the owner's bound operation of that name
        bool cancelled = false;
    };
    void Compact();

    std::vector<Entry> m_entries;
    std::vector<std::size_t> m_due;
    std::uint64_t m_nextSequence = 1;
    bool m_running = false;
    bool m_needsCompaction = false;
};

} // namespace casino
