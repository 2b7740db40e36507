#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/task.h"

namespace casino {

// How the start-up sync ended.
enum class SyncResult {
    // The device is registered, the player record replaced the local balance and the
    // server's settings arrived.
    Synced,
    // The player record arrived but the settings did not.
    PlayerOnly,
    // The server did not answer or refused; the game goes on with the local balance.
    Failed,
    // The device has no network; nothing was sent.
    Unreachable,
    // No server link exists.
    NoLink,
};

// The start-up sync of a lobby visit, for entrances that skip the lobby: register the
// device, fetch the player record (the server's balance replaces the local one), then
// the server's settings. The sequence belongs to this component's object and reports
// once through `finished`.
class StartupSync : public Component {
public:
    using Finished = std::function<void(SyncResult)>;

    StartupSync(std::function<bool()> isReachable, Finished finished);

    void Start() override;
    bool IsDone() const { return m_done; }
    SyncResult Result() const { return m_result; }

private:
    Task Sync();
    void Finish(SyncResult result);

    std::function<bool()> m_isReachable;
    Finished m_finished;
    bool m_done = false;
    SyncResult m_result = SyncResult::Failed;
};

} // namespace casino
