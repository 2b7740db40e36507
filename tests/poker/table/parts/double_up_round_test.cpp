// The double-up games reach the balance only through the round (PokerRound). Driven here
// against a round that keeps a ledger of its own balance, every stake a game takes has to
// come back through the round exactly once, however the game ends, and the player's
// balance must not move underneath the round.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../table_fixture.h"
#include "poker/table/card_object.h"
#include "poker/table/table_double_up.h"

namespace casino::test {
namespace {

enum class Move { Take, Pay, Settle };

struct Entry {
    Move move;
    std::int64_t cents;
    bool operator==(const Entry&) const = default;
};

std::string Describe(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& entry : entries) {
        text += entry.move == Move::Take ? " take " : entry.move == Move::Pay ? " pay " : " settle ";
        text += std::to_string(entry.cents);
    }
    return text.empty() ? " nothing" : text;
}

// The table's own round for everything but the balance, which it books in a ledger.
class LedgerRound final : public PokerRound {
public:
    static constexpr std::int64_t kOpening = 50'000;

    explicit LedgerRound(PokerRound& table) : m_table(table) {}

    std::int64_t Balance() const override { return m_balance; }
    void TakeFromBalance(std::int64_t cents) override { Book(Move::Take, -cents); }
    void PayIntoBalance(std::int64_t cents) override { Book(Move::Pay, cents); }
    void SettleIntoBalance(std::int64_t cents) override { Book(Move::Settle, cents); }

    void StopCashCount() override { m_table.StopCashCount(); }
    int BetCount() const override { return m_table.BetCount(); }
    std::int64_t CreditCents() const override { return m_table.CreditCents(); }
    int DenominationIndex() const override { return m_table.DenominationIndex(); }
    void ChooseDenomination(int index) override { m_table.ChooseDenomination(index); }
    bool IsMultiHand() const override { return m_table.IsMultiHand(); }
    int HandsInPlay() const override { return m_table.HandsInPlay(); }
    bool IsPlaying() const override { return m_table.IsPlaying(); }
    void PlayByOnInternet() override { m_table.PlayByOnInternet(); }
    std::int64_t LastWinCents() const override { return m_table.LastWinCents(); }
    bool IsDoubleUpOpen() const override { return m_table.IsDoubleUpOpen(); }
    bool IsSkippingReveal() const override { return m_table.IsSkippingReveal(); }
    const CardHand& HandCards(int hand) const override { return m_table.HandCards(hand); }
    int HandCode(int hand) const override { return m_table.HandCode(hand); }
    int HandRow(int hand) const override { return m_table.HandRow(hand); }
    CardObject& MainCardView(int position) const override { return m_table.MainCardView(position); }
    const HandsObject& PayTableRow(int row) const override { return m_table.PayTableRow(row); }
    int PayTableRowCount() const override { return m_table.PayTableRowCount(); }
    Sprite CardSprite(const CardInfoData& card) const override { return m_table.CardSprite(card); }
    void EnableGameButton(Button* button, ButtonState state) const override { m_table.EnableGameButton(button, state); }
    void HoldTableControls() override { m_table.HoldTableControls(); }
    void ReturnToIdle() override { m_table.ReturnToIdle(); }
    void EnableDoubleUpButton(ButtonState state) override { m_table.EnableDoubleUpButton(state); }
    void UpdateTotalWinAmountLabel(std::string_view amount) override { m_table.UpdateTotalWinAmountLabel(amount); }
    void SetTitle(std::string_view title) override { m_table.SetTitle(title); }
    void HideNotice() override { m_table.HideNotice(); }
    void HideMainHandWin() override { m_table.HideMainHandWin(); }

    std::vector<Entry> m_entries;
    std::int64_t m_balance = kOpening;

private:
    void Book(Move move, std::int64_t change) {
        m_entries.push_back({move, change < 0 ? -change : change});
        m_balance += change;
    }

    PokerRound& m_table;
};

// How the player plays the open game before it ends.
enum class Play { Nothing, ColourGuess, HighCardPick };
// How the game ends: the player collects (TAKE WIN; the high-card game collects by
// itself once its cards are shown), or the table closes with the game still open.
enum class Ending { Collect, TableCloses };

struct Case {
    const char* name;
    std::string_view room;
    Play play;
    Ending ending;
};

class DoubleUpRoundTest : public TableFixture {
protected:
    // Set as the double-up's round after the table opens; it outlives the table, whose
    // closing still reaches it.
    LedgerRound& UseLedger() {
        m_ledger = std::make_unique<LedgerRound>(Mgr());
        Mgr().DoubleUp().SetTable(*m_ledger);
        return *m_ledger;
    }

    std::unique_ptr<LedgerRound> m_ledger;
};

TEST_F(DoubleUpRoundTest, EveryStakeComesBackThroughTheRoundExactlyOnce) {
    constexpr std::int64_t kWin = 400;
    constexpr std::int64_t kPlayerCash = 100'000;
    const Case cases[] = {
        {"collected at once", POKER_SINGLE_HAND_SCENE, Play::Nothing, Ending::Collect},
        {"left open as the table closes", POKER_SINGLE_HAND_SCENE, Play::Nothing, Ending::TableCloses},
        {"a colour guess, then collected", POKER_SINGLE_HAND_SCENE, Play::ColourGuess, Ending::Collect},
        {"a colour guess, then the table closes", POKER_SINGLE_HAND_SCENE, Play::ColourGuess, Ending::TableCloses},
        {"a high-card pick", POKER_MULTI_HAND_SCENE, Play::HighCardPick, Ending::Collect},
        {"a high-card game open as the table closes", POKER_MULTI_HAND_SCENE, Play::Nothing, Ending::TableCloses},
    };
    // The seeds give both a won and a lost guess and pick.
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            OpenTable({.m_cash = kPlayerCash, .m_seed = seed, .m_scene = c.room});
            TableDoubleUp& doubleUp = Mgr().DoubleUp();
            const LedgerRound& ledger = UseLedger();
            Mgr().m_CurrentWinCash = kWin;
            doubleUp.DoubleUpButtonClicked();
            ASSERT_TRUE(doubleUp.IsDoubleUpOpen());

            if (c.play == Play::ColourGuess) {
                ASSERT_TRUE(Drive().Click("m_btnRedDU"));
                ASSERT_TRUE(WaitFor([this] { return Enabled("m_btnTakeDU"); }, 3.0));
            } else if (c.play == Play::HighCardPick) {
                ASSERT_TRUE(Drive().Click("Button HighCard1"));
                // The game shows every card and pays back what is left of the stake.
                ASSERT_TRUE(WaitFor([&doubleUp] { return !doubleUp.IsDoubleUpOpen(); }, 5.0));
            }
            const std::int64_t left = doubleUp.m_BetDU;
            std::vector<Entry> expected{{Move::Take, kWin}};
            if (c.play == Play::HighCardPick) {
                expected.push_back({Move::Pay, left});
            } else if (c.ending == Ending::Collect) {
                ASSERT_TRUE(Drive().Click("m_btnTakeDU"));
                expected.push_back({Move::Pay, left});
            } else {
                m_driver.reset();
                m_engine.reset();
                // A lost guess leaves nothing to settle.
                if (left > 0) {
                    expected.push_back({Move::Settle, left});
                }
            }
            EXPECT_EQ(ledger.m_entries, expected) << "booked:" << Describe(ledger.m_entries);
            EXPECT_EQ(ledger.m_balance, LedgerRound::kOpening - kWin + left);
            EXPECT_EQ(CommonMgr::Instance().Cash(), kPlayerCash) << "the game moved the balance past the round";
            CloseTable();
        }
    }
}

// What a guess or a pick wins or loses is decided as it is made; the card turning over
// afterwards only shows it. A table that closes during that moment (the window closed, the
// game quit, another scene) books the decided outcome: the doubled stake after a win,
// nothing after a loss, and never the stake the player has just lost.
enum class Pick { Red, Hearts, HigherCard, LowerCard };
enum class WayOut { Quit, TableCloses };

struct DecidedCase {
    const char* name;
    std::string_view room;
    Pick pick;
};

TEST_F(DoubleUpRoundTest, ATableClosingWhileTheCardTurnsBooksWhatThePickDecided) {
    constexpr std::int64_t kWin = 400;
    const DecidedCase cases[] = {
        {"a colour guess", POKER_SINGLE_HAND_SCENE, Pick::Red},
        {"a suit guess", POKER_SINGLE_HAND_SCENE, Pick::Hearts},
        {"a high-card pick that beats the dealer", POKER_MULTI_HAND_SCENE, Pick::HigherCard},
        {"a high-card pick that does not", POKER_MULTI_HAND_SCENE, Pick::LowerCard},
    };
    for (const DecidedCase& c : cases) {
        for (const WayOut way : {WayOut::Quit, WayOut::TableCloses}) {
            int wins = 0;
            int losses = 0;
            for (std::uint64_t seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE(fmt::format("{}, {}, seed {}", c.name, way == WayOut::Quit ? "quitting" : "the table closing",
                                         seed));
                OpenTable({.m_cash = 100'000, .m_seed = seed, .m_scene = c.room});
                TableDoubleUp& doubleUp = Mgr().DoubleUp();
                const LedgerRound& ledger = UseLedger();
                Mgr().m_CurrentWinCash = kWin;
                doubleUp.DoubleUpButtonClicked();
                ASSERT_TRUE(doubleUp.IsDoubleUpOpen());

                std::int64_t decided = 0;
                if (c.pick == Pick::Red || c.pick == Pick::Hearts) {
                    ASSERT_TRUE(Drive().Click(c.pick == Pick::Red ? "m_btnRedDU" : "m_btnHeartDU"));
                    // The result ace is on the card as it starts to turn.
                    const int suit = doubleUp.m_CardBigDU->m_cardInfoData.type;
                    const bool won = c.pick == Pick::Red
                                         ? suit == CardInfoData::HEART_TYPE || suit == CardInfoData::DIAMOND_TYPE
                                         : suit == CardInfoData::HEART_TYPE;
                    decided = won ? kWin * (c.pick == Pick::Red ? COLOUR_WIN_FACTOR : SUIT_WIN_FACTOR) : 0;
                } else {
                    const bool higher = c.pick == Pick::HigherCard;
                    int index = -1;
                    for (int j = 0; j < HIGH_CARD_PLAYER_CARDS && index < 0; ++j) {
                        const bool beats =
                            doubleUp.m_HighCardPlayerNumber[static_cast<std::size_t>(j)] > doubleUp.m_nHighCardDealerNumber;
                        index = beats == higher ? j : -1;
                    }
                    ASSERT_GE(index, 0);
                    ASSERT_TRUE(Drive().Click(fmt::format("Button HighCard{}", index + 1)));
                    decided = higher ? 2 * kWin : 0;
                }
                wins += decided > 0 ? 1 : 0;
                losses += decided == 0 ? 1 : 0;
                Drive().Frames(2);
                ASSERT_TRUE(doubleUp.IsDoubleUpOpen()) << "the card is still turning";

                if (way == WayOut::Quit) {
                    m_engine->Quit();
                }
                m_driver.reset();
                m_engine.reset();
                std::vector<Entry> expected{{Move::Take, kWin}};
                if (decided > 0) {
                    expected.push_back({Move::Settle, decided});
                }
                EXPECT_EQ(ledger.m_entries, expected)
                    << "booked:" << Describe(ledger.m_entries) << ", decided:" << Describe(expected);
                CloseTable();
            }
            // The seeds give a guess that wins and one that loses.
            if (c.pick == Pick::Red || c.pick == Pick::Hearts) {
                EXPECT_GT(wins, 0) << c.name;
                EXPECT_GT(losses, 0) << c.name;
            }
        }
    }
}

} // namespace
} // namespace casino::test
