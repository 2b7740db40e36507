#pragma once

#include <functional>
#include <string_view>

namespace casino {

enum class SignInState { SignedOut, SignedIn };

// The platform's game-services account: sign-in, the achievements and leaderboard
// screens, and achievement progress.
class GameServicesAccount {
public:
    virtual ~GameServicesAccount() = default;

    // Starts signing the local player in; `done` receives the outcome on the main thread.
    virtual void SignIn(std::function<void(SignInState)> done) = 0;
    virtual SignInState State() const = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
    virtual void ReportAchievementProgress(std::string_view achievementId, double percent) = 0;
};

// The desktop has no game-services account: signing in answers at once that the player
// is signed out, and the screens are never reached because they need a signed-in player.
class LocalGameServicesAccount final : public GameServicesAccount {
public:
    void SignIn(std::function<void(SignInState)> done) override;
    SignInState State() const override { return SignInState::SignedOut; }
    void ShowAchievements() override;
    void ShowLeaderboard(std::string_view leaderboardId) override;
    void ReportAchievementProgress(std::string_view achievementId, double percent) override;
};

} // namespace casino
