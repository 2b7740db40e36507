#pragma once

#include <string_view>

namespace casino {

class GameServicesAccount;
class KeyValueStore;

// Keeps a mute flag and a score record in the device's key-value store, and signs the
// player in to the platform's game-services account. It exists only while a scene holds
// it: that scene calls Start, and Destroy when it lets go.
class GlobalVarManager {
public:
    static constexpr std::string_view muteKey = "Mute";
    static constexpr std::string_view scoreKey = "Score";
    // The identifier of the platform leaderboard that the score belongs to.
    static constexpr std::string_view leaderBoard = "casino_score";

    // Creates the keeper (if none exists), loads "Mute" and "Score" and asks the
    // account to sign in, ignoring its answer. Both are borrowed and must outlive it.
    static GlobalVarManager& Start(KeyValueStore& store, GameServicesAccount& account);
    // The keeper, or nullptr (logging "Fail to get Manager Instance") when none exists.
    static GlobalVarManager* instance();
    static void Destroy();

    bool GetMuteValue() const { return m_muteValue == 1; }
    // Stores the flag and makes it durable at once.
    void SetMuteValue(int val);
    int GetScoreValue() const { return m_scoreValue; }
    // Stores the score and makes it durable at once, then reports it.
    void SetScoreValue(int val);

    // These reach the platform only while the player is signed in; otherwise they log
    // why nothing opens.
    void ShowAchievements();
    void ShowLeaderboard();
    void ReportAchievementProgress(std::string_view achievementId, double percent);

    ~GlobalVarManager();
    GlobalVarManager(const GlobalVarManager&) = delete;
    GlobalVarManager& operator=(const GlobalVarManager&) = delete;

private:
    GlobalVarManager(KeyValueStore& store, GameServicesAccount& account);
    bool SignedIn() const;

    KeyValueStore& m_store;
    GameServicesAccount& m_account;
    int m_muteValue = 0;
    int m_scoreValue = 0;
};

} // namespace casino
