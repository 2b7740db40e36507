/*
 * Keeps delayed calls in one unsorted vector and fires the due ones in a pass. Run collects the
 * indexes of due entries, sorts them and then makes the calls, which may themselves schedule or
 * cancel. Those indexes must stay valid, so cancelling only marks an entry, and Compact erases the
 * marked ones when no pass is running.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace casino {

namespace {
// Due times are sums of frame lengths; this keeps a call due at exactly 1 s from slipping
// a frame on rounding.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Scheduler::Scheduler() {
    // Room for 256 entries avoids early reallocations; it is not a limit.
    m_entries.reserve(256);
    m_due.reserve(256);
}

// A second call with the same owner and name adds a second entry: both fire, and Cancel drops
// both. dueSeconds is a point on the clock given to Run, not a delay.
void Scheduler::Schedule(Component& owner, std::string_view name, double dueSeconds, double periodSeconds,
                         std::function<void()> operation) {
    Entry entry;
    entry.owner = owner.Object().Handle();
    entry.component = &owner;
    entry.name.assign(name);
    entry.due = dueSeconds;
    entry.period = periodSeconds;
    entry.sequence = m_nextSequence++;
    entry.operation = std::move(operation);
    m_entries.push_back(std::move(entry));
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
    for (Entry& entry : m_entries) {
        if (entry.component == &owner && !entry.cancelled && entry.name == name) {
            entry.cancelled = true;
            m_needsCompaction = true;
        }
    }
    // Erasing during a pass would shift the entries that m_due refers to by index, so Run compacts
    // at its end instead.
    if (!m_running) {
        Compact();
    }
}

void Scheduler::CancelAll(const Component& owner) {
    for (Entry& entry : m_entries) {
        if (entry.component == &owner) {
            entry.cancelled = true;
            m_needsCompaction = true;
        }
    }
    if (!m_running) {
        Compact();
    }
}

// The owner is checked too, because the entry of a destroyed owner stays unmarked until the next
// pass.
bool Scheduler::IsPending(const Component& owner, std::string_view name) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.component == &owner && !entry.cancelled && entry.name == name && entry.owner.IsAlive();
    });
}

std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
        return !entry.cancelled && entry.owner.IsAlive();
    }));
}

void Scheduler::Run(double nowSeconds) {
    m_running = true;
    m_due.clear();
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = m_entries[i];
        if (entry.cancelled) {
            continue;
        }
        if (!entry.owner.IsAlive()) {
            entry.cancelled = true;
            m_needsCompaction = true;
            continue;
        }
        // With a due time of 1.0 and a clock at 0.9999999, the call fires now rather than a frame
        // later.
        if (entry.due <= nowSeconds + kTimeEpsilon) {
            m_due.push_back(i);
        }
    }
    std::sort(m_due.begin(), m_due.end(), [this](std::size_t left, std::size_t right) {
        const Entry& a = m_entries[left];
        const Entry& b = m_entries[right];
        // std::sort does not keep equal elements in order, so the sequence number decides between
        // calls due at the same time.
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const std::size_t index : m_due) {
        // Entries may be added while a call runs, which can move the vector: take what is
        // needed out first, and find the entry again by index afterwards.
        if (m_entries[index].cancelled || !m_entries[index].owner.IsAlive()) {
            // An earlier call in this pass may have cancelled this entry or destroyed its owner.
            continue;
        }
        const bool repeating = m_entries[index].period > 0.0;
        if (!repeating) {
            // Marked before the call runs, so that IsPending is already false inside it and the
            // call can schedule itself again under the same name.
            m_entries[index].cancelled = true;
            m_needsCompaction = true;
        }
        Component* component = m_entries[index].component;
        if (m_entries[index].operation) {
            std::function<void()> operation = std::move(m_entries[index].operation);
            operation();
            if (repeating) {
                m_entries[index].operation = std::move(operation);
            }
        } else if (const std::function<void()>* bound = component->FindBound(m_entries[index].name)) {
            (*bound)();
        } else {
            log::Error("the delayed call \"{}\" has no operation bound; it is dropped", m_entries[index].name);
            m_entries[index].cancelled = true;
            m_needsCompaction = true;
        }
        if (repeating && !m_entries[index].cancelled) {
            // Adding to the old due time avoids drift. A call due at 1.0 with period 0.5 that
            // first runs at 2.2 moves to 1.5, so it fires again in the following passes until it
            // has caught up.
            m_entries[index].due += m_entries[index].period;
        }
    }
    m_running = false;
    Compact();
}

void Scheduler::Compact() {
    if (!m_needsCompaction) {
        return;
    }
    m_needsCompaction = false;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.cancelled; }),
                    m_entries.end());
}

} // namespace casino
