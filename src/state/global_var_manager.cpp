/*
 * Holds at most one process-wide object that caches two integers, mute and score, over a key-value
 * store and forwards achievement and leaderboard calls to an account. Start must run before
 * instance() gives anything but nullptr. The getters read the cached copies, while the setters
 * update the cache, then the store, then save. Platform calls first ask the account for its
 * current state.
 */
#include "state/global_var_manager.h"

#include <memory>

#include "platform/key_value_store.h"
#include "platform/log.h"
#include "state/game_services_account.h"

namespace casino {

namespace {

std::unique_ptr<GlobalVarManager>& Slot() {
    static std::unique_ptr<GlobalVarManager> instance;
    return instance;
}

} // namespace

GlobalVarManager& GlobalVarManager::Start(KeyValueStore& store, GameServicesAccount& account) {
    std::unique_ptr<GlobalVarManager>& slot = Slot();
    // A second Start ignores its arguments and keeps the first store and account until Destroy
    // empties the slot.
    if (!slot) {
        slot.reset(new GlobalVarManager(store, account));
        // The answer does not matter here: every use of the account asks for its state.
        account.SignIn({});
    }
    return *slot;
}

GlobalVarManager* GlobalVarManager::instance() {
    GlobalVarManager* const keeper = Slot().get();
    if (keeper == nullptr) {
        log::Warn("Fail to get Manager Instance");
    }
    return keeper;
}

// Pointers and references handed out earlier dangle after this; with no keeper it does nothing.
void GlobalVarManager::Destroy() { Slot().reset(); }

GlobalVarManager::GlobalVarManager(KeyValueStore& store, GameServicesAccount& account)
    : m_store(store), m_account(account), m_muteValue(store.GetInt(muteKey, 0)),
      m_scoreValue(store.GetInt(scoreKey, 0)) {}

GlobalVarManager::~GlobalVarManager() = default;

// Any integer is stored as given, but GetMuteValue takes only 1 as muted, so 2 reads back as
// false.
void GlobalVarManager::SetMuteValue(int val) {
    m_muteValue = val;
    m_store.SetInt(muteKey, val);
    m_store.Save();
}

// Overwrites without comparing: 50 replaces a stored 80.
void GlobalVarManager::SetScoreValue(int val) {
    m_scoreValue = val;
    m_store.SetInt(scoreKey, val);
    m_store.Save();
    log::Info("Game Over");
}

bool GlobalVarManager::SignedIn() const { return m_account.State() == SignInState::SignedIn; }

void GlobalVarManager::ShowAchievements() {
    if (!SignedIn()) {
        log::Info("achievements need a signed-in game-services account");
        return;
    }
    m_account.ShowAchievements();
}

void GlobalVarManager::ShowLeaderboard() {
    if (!SignedIn()) {
        log::Info("the leaderboard needs a signed-in game-services account");
        return;
    }
    m_account.ShowLeaderboard(leaderBoard);
}

void GlobalVarManager::ReportAchievementProgress(std::string_view achievementId, double percent) {
    if (!SignedIn()) {
        return;
    }
    m_account.ReportAchievementProgress(achievementId, percent);
}

} // namespace casino
