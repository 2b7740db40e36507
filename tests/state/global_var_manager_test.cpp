/*
 * Covers the keeper of the mute setting, the score and the player's platform account, using a
 * recording store and a fake account. Start creates the keeper, which loads its two values and
 * signs in; its setters then write through to the store, and its platform calls go on to the
 * account only for a signed-in player. The keeper is process-wide, so the fixture destroys it on
 * both sides of a case. The last case checks the local account that signs nobody in.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_key_value_store.h"
#include "state/game_services_account.h"
#include "state/global_var_manager.h"

namespace casino {
namespace {

using test::RecordingKeyValueStore;

class FakeAccount final : public GameServicesAccount {
public:
    // Answers before returning, with whatever m_state holds at that moment. The callback may be
    // empty, and calling an empty std::function would throw.
    void SignIn(std::function<void(SignInState)> done) override {
        ++m_signIns;
        if (done) {
            done(m_state);
        }
    }
    SignInState State() const override { return m_state; }
    void ShowAchievements() override { m_calls.emplace_back("achievements"); }
    void ShowLeaderboard(std::string_view id) override { m_calls.push_back("leaderboard " + std::string(id)); }
    // The percentage is not recorded, so cases can check that a report arrived but not its amount.
    void ReportAchievementProgress(std::string_view id, double) override {
        m_calls.push_back("progress " + std::string(id));
    }

    // Cases change this directly to sign the player in or out, without a new SignIn call.
    SignInState m_state = SignInState::SignedOut;
    int m_signIns = 0;
    std::vector<std::string> m_calls;
};

class GlobalVarManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalVarManager::Destroy(); }
    // The keeper is started on the two members below, so it is destroyed while they still exist.
    void TearDown() override { GlobalVarManager::Destroy(); }

    RecordingKeyValueStore m_store;
    FakeAccount m_account;
};

// Unlike CommonMgr::Instance(), instance() creates nothing and returns null until Start has run. A
// second Start returns the same keeper and does not sign in again, hence the count of 1.
TEST_F(GlobalVarManagerTest, ThereIsNoKeeperUntilAScenesStartsOne) {
    EXPECT_EQ(GlobalVarManager::instance(), nullptr);
    GlobalVarManager& keeper = GlobalVarManager::Start(m_store, m_account);
    EXPECT_EQ(GlobalVarManager::instance(), &keeper);
    EXPECT_EQ(&GlobalVarManager::Start(m_store, m_account), &keeper);
    EXPECT_EQ(m_account.m_signIns, 1);
}

TEST_F(GlobalVarManagerTest, StartLoadsMuteAndScoreWithZeroDefaults) {
    const GlobalVarManager& empty = GlobalVarManager::Start(m_store, m_account);
    EXPECT_FALSE(empty.GetMuteValue());
    EXPECT_EQ(empty.GetScoreValue(), 0);
    // Values are read when the keeper is created, so a second Start on a living one would still
    // show the zeros. The reference above must not be used past this point.
    GlobalVarManager::Destroy();

    m_store.SetInt("Mute", 1);
    m_store.SetInt("Score", 1234);
    const GlobalVarManager& stored = GlobalVarManager::Start(m_store, m_account);
    EXPECT_TRUE(stored.GetMuteValue());
    EXPECT_EQ(stored.GetScoreValue(), 1234);
}

// The setter compares with 1 exactly; 2 and -1 mean not muted, whereas the menu sound settings of
// CommonMgr take any non-zero value as on.
TEST_F(GlobalVarManagerTest, MuteIsOnOnlyForOne) {
    GlobalVarManager& keeper = GlobalVarManager::Start(m_store, m_account);
    for (const int value : {0, 2, -1}) {
        keeper.SetMuteValue(value);
        EXPECT_FALSE(keeper.GetMuteValue()) << value;
    }
    keeper.SetMuteValue(1);
    EXPECT_TRUE(keeper.GetMuteValue());
}

// Each setter writes and flushes on its own, so two calls give two flushes. CommonMgr differs
// here: its group savers leave the flush to a full save.
TEST_F(GlobalVarManagerTest, SettersMakeTheirValueDurableAtOnce) {
    GlobalVarManager& keeper = GlobalVarManager::Start(m_store, m_account);
    keeper.SetMuteValue(1);
    keeper.SetScoreValue(900);
    EXPECT_EQ(m_store.m_writes, (std::vector<std::string>{"Mute", RecordingKeyValueStore::kFlush, "Score",
                                                          RecordingKeyValueStore::kFlush}));
    EXPECT_EQ(m_store.m_durable.GetInt("Score"), 900);
    EXPECT_EQ(keeper.GetScoreValue(), 900);
}

TEST_F(GlobalVarManagerTest, PlatformScreensNeedASignedInPlayer) {
    GlobalVarManager& keeper = GlobalVarManager::Start(m_store, m_account);
    keeper.ShowAchievements();
    keeper.ShowLeaderboard();
    keeper.ReportAchievementProgress("first_win", 100.0);
    EXPECT_TRUE(m_account.m_calls.empty());

    // The state is asked for at each call, so a player who signs in after Start is let through
    // without restarting the keeper.
    m_account.m_state = SignInState::SignedIn;
    keeper.ShowAchievements();
    keeper.ShowLeaderboard();
    keeper.ReportAchievementProgress("first_win", 100.0);
    // Just the three later calls are listed: those made while signed out were dropped, not queued.
    // The leaderboard id comes from the keeper, as the caller passes none.
    EXPECT_EQ(m_account.m_calls, (std::vector<std::string>{"achievements", "leaderboard casino_score",
                                                           "progress first_win"}));
}

TEST(LocalGameServicesAccount, SignsInAsSignedOut) {
    LocalGameServicesAccount account;
    // Starts at the opposite value, so the check below fails if the callback is not run before
    // SignIn returns.
    SignInState answer = SignInState::SignedIn;
    account.SignIn([&answer](SignInState state) { answer = state; });
    EXPECT_EQ(answer, SignInState::SignedOut);
    EXPECT_EQ(account.State(), SignInState::SignedOut);
}

} // namespace
} // namespace casino
