/*
 * Registers contact listeners under ids counted up from 1 and retires them in two stages: removal
 * only zeroes the id, so indices held by a running delivery stay good, and compaction erases the
 * zeroed entries.
 */
#include "platform/engine/physics_types.h"

#include <algorithm>

namespace casino {
namespace physics_detail {

std::uint64_t ContactListeners::Add(ObjectHandle owner, ContactListener listener) {
    const std::uint64_t id = m_nextId++;
    m_entries.push_back(Entry{id, owner, std::move(listener)});
    return id;
}

void ContactListeners::Remove(std::uint64_t id) {
    for (Entry& entry : m_entries) {
        if (entry.id == id) {
            entry.id = 0;
        }
    }
}

void ContactListeners::Compact() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.id == 0; }),
                    m_entries.end());
}

} // namespace physics_detail

} // namespace casino
