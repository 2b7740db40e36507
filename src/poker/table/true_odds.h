#pragma once

// The true odds of the table's variant, behind the ODDS button: the return of the pay table
// under the best play on a fair deck (the exact analysis), the return this machine's own
// dealing gives under the best play for the hands in play (simulated in the background and
// kept in the cache folder), the chance of each pay-table row, and the player's session
// against those chances.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/component.h"
#include "poker/analysis/analyzer.h"
#include "poker/analysis/simulator.h"

namespace casino {

class AdvisedTable;
class Button;
class GameObject;
class Text;

// The simulated return of the machine's dealing, as kept in the cache folder.
struct MachineReturn {
    std::int64_t rounds = 0;
    long double returnRate = 0;
    long double confidenceLow = 0;
    long double confidenceHigh = 0;
};

// The file of one variant, bet and number of hands, and reading and writing it; a file that is
// not exactly what Write makes reads as nothing.
std::filesystem::path MachineReturnFile(const std::filesystem::path& directory, int mode, int bet, int hands);
std::optional<MachineReturn> ReadMachineReturn(const std::filesystem::path& file);
void WriteMachineReturn(const std::filesystem::path& file, const MachineReturn& result);

class TrueOddsPanel : public Component {
public:
    static constexpr int ROW_MAX = 13;
    static constexpr std::string_view MEASURING_TEXT = "measuring\u2026";
    // The simulation plays at least this many rounds before it shows a figure.
    static constexpr std::int64_t MACHINE_ROUNDS = 10'000'000;

    Button* m_OddsButton = nullptr;
    GameObject* m_OddsPanel = nullptr;
    Text* m_OddsTitle = nullptr;
    Text* m_FairReturnText = nullptr;
    Text* m_MachineReturnText = nullptr;
    Text* m_SessionText = nullptr;
    std::array<Text*, ROW_MAX> m_OddsRowTitle{};
    std::array<Text*, ROW_MAX> m_OddsRowChance{};
    std::array<Text*, ROW_MAX> m_OddsRowCount{};

    void SetTable(AdvisedTable* table) { m_table = table; }
    void SetCacheDirectory(std::filesystem::path directory) { m_directory = std::move(directory); }

    void OddsButtonClicked();
    void CloseClicked();
    bool IsOpen() const;
    // The back key closes the panel; true when it did.
    bool TakeBackKey();

    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;

private:
    struct Work {
        std::optional<analysis::AnalysisResult> fair;
        std::optional<MachineReturn> machine;
        bool failed = false;
    };
    void StartWork();
    void StopWork();
    void Refresh();
    void CountRound();

    AdvisedTable* m_table = nullptr;
    std::filesystem::path m_directory;
    std::mutex m_mutex;
    Work m_work;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
    int m_workBet = 0;
    int m_workHands = 0;
    // The table's count of judged rounds when the session last counted one.
    std::int64_t m_roundsCounted = 0;
    // The session: rounds and hands played, credits bet and won, and the hands of each row.
    std::int64_t m_rounds = 0;
    std::int64_t m_hands = 0;
    std::int64_t m_creditsBet = 0;
    std::int64_t m_creditsWon = 0;
    std::array<std::int64_t, ROW_MAX> m_rowHands{};
};

} // namespace casino
