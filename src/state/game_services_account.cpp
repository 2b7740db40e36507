/*
 * Answers game-services requests on a device that has no account: each one only writes a log line,
 * and sign-in also reports the signed-out state.
 */
#include "state/game_services_account.h"

#include "platform/log.h"

namespace casino {

void LocalGameServicesAccount::SignIn(std::function<void(SignInState)> done) {
    log::Info("game services: this device has no game-services account; the player stays signed out");
    // Calling an empty std::function throws, so it is tested first. The callback runs before
    // SignIn returns.
    if (done) {
        done(SignInState::SignedOut);
    }
}

void LocalGameServicesAccount::ShowAchievements() {
    log::Info("game services: achievements are not available on this device");
}

void LocalGameServicesAccount::ShowLeaderboard(std::string_view leaderboardId) {
    log::Info("game services: leaderboard {} is not available on this device", leaderboardId);
}

void LocalGameServicesAccount::ReportAchievementProgress(std::string_view achievementId, double percent) {
    log::Info("game services: progress {}% of {} is not reported on this device", percent, achievementId);
}

} // namespace casino
