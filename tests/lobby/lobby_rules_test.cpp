/*
 * Checks the lobby's decision functions by plain calls, without an engine, a scene or a server.
 * The notice, skin and nickname tests run a table of inputs through the functions, and a trace
 * names the row that fails. The button and mail tests compare single results, with a round trip
 * over the poker variants. No state is shared, so the tests can run in any order.
 */
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "lobby/lobby_rules.h"

namespace casino {
namespace {

struct NoticeCase {
    const char* what;
    // The values in a row are the server's version, the client's version, then the switches for
    // notice, bonus, more games and review.
    NoticeSwitches switches;
    std::optional<NoticeKind> notice;
    ReviewOffer review;
};

// The versions decide first: 1001 against 1000 gives Update, and 999 gives nothing, not even the
// review offer. With equal versions, notice, bonus and more games are tried in that order, so {0,
// 1, 2, 1} ends at the bonus. More games takes only 1 or 2; a 3 falls through to the review offer,
// which needs exactly 1.
TEST(NoticeDecisionTest, VersionFirstThenOneNoticeThenTheReviewOffer) {
    // Versions are compared as numbers where they can be read. "1.0.1", an empty text and
    // 99999999999, which is above the 32-bit limit of 2147483647, count as equal, so the switches
    // still apply. "01000" is neither newer nor older than "1000", yet it shows nothing.
    const NoticeCase cases[] = {
        {"nothing set", {"1000", "1000", 0, 0, 0, 0}, std::nullopt, ReviewOffer::Hidden},
        {"a newer server wins over every switch", {"1001", "1000", 1, 1, 1, 1}, NoticeKind::Update, ReviewOffer::Hidden},
        {"an older server shows nothing at all", {"999", "1000", 1, 1, 1, 1}, std::nullopt, ReviewOffer::Hidden},
        {"the notice", {"1000", "1000", 5, 1, 1, 1}, NoticeKind::Notice, ReviewOffer::Hidden},
        {"the bonus", {"1000", "1000", 0, 1, 2, 1}, NoticeKind::Bonus, ReviewOffer::Hidden},
        {"more games, kind 1", {"1000", "1000", 0, 0, 1, 1}, NoticeKind::MoreGames, ReviewOffer::Hidden},
        {"more games, kind 2", {"1000", "1000", 0, 0, 2, 0}, NoticeKind::MoreGames, ReviewOffer::Hidden},
        {"more games, another value", {"1000", "1000", 0, 0, 3, 1}, std::nullopt, ReviewOffer::Shown},
        {"the review offer", {"1000", "1000", 0, 0, 0, 1}, std::nullopt, ReviewOffer::Shown},
        {"review 2 is no offer", {"1000", "1000", 0, 0, 0, 2}, std::nullopt, ReviewOffer::Hidden},
        {"the same number written differently shows nothing", {"01000", "1000", 1, 1, 1, 1}, std::nullopt,
         ReviewOffer::Hidden},
        {"a server text that is no number counts as equal", {"1.0.1", "1000", 1, 0, 0, 0}, NoticeKind::Notice,
         ReviewOffer::Hidden},
        {"an empty server text counts as equal", {"", "1000", 0, 0, 0, 1}, std::nullopt, ReviewOffer::Shown},
        {"a number too large for 32 bits counts as equal", {"99999999999", "1000", 0, 1, 0, 0}, NoticeKind::Bonus,
         ReviewOffer::Hidden},
        {"a negative server version is older", {"-5", "1000", 1, 0, 0, 0}, std::nullopt, ReviewOffer::Hidden},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both halves are checked in every row, so a notice that came with an unwanted review
        // offer would fail too.
        const NoticeDecision decision = DecideNotice(c.switches);
        EXPECT_EQ(decision.m_notice, c.notice);
        EXPECT_EQ(decision.m_review, c.review);
    }
}

TEST(NoticeDecisionTest, CaptionsAndPictures) {
    EXPECT_EQ(NoticeCaption(0), "UPDATE");
    EXPECT_EQ(NoticeCaption(1), "Okay");
    EXPECT_EQ(NoticeCaption(2), "GET NOW");
    EXPECT_EQ(NoticeCaption(3), "GO");
    // A caption outside the range is absent, while a picture number falls back to 1, as for 7 and
    // -1 below. Inside the range the picture is the index plus one: 3 gives 4.
    EXPECT_EQ(NoticeCaption(4), std::nullopt);
    EXPECT_EQ(NoticePictureNumber(0), 1);
    EXPECT_EQ(NoticePictureNumber(3), 4);
    EXPECT_EQ(NoticePictureNumber(7), 1);
    EXPECT_EQ(NoticePictureNumber(-1), 1);
}

TEST(SkinTest, SeasonAndBonusPanelOfEachSkin) {
    struct Case {
        int skin;
        Season season;
        BonusPanel panel;
        BonusButton button;
        bool halloween;
        bool christmas;
    };
    // Skins 4 and -1 lie outside the seasonal ones and must look just like the plain skin 1. Skin
    // 3 alone changes the bonus button as well as the panel.
    const Case cases[] = {
        {0, Season::Halloween, BonusPanel::FortuneWheel, BonusButton::FreeBonus, true, false},
        {1, Season::Plain, BonusPanel::FortuneWheel, BonusButton::FreeBonus, false, false},
        {2, Season::Christmas, BonusPanel::GiftBox, BonusButton::FreeBonus, false, true},
        {3, Season::Soccer, BonusPanel::ShootOut, BonusButton::ShootOut, false, false},
        {4, Season::Plain, BonusPanel::FortuneWheel, BonusButton::FreeBonus, false, false},
        {-1, Season::Plain, BonusPanel::FortuneWheel, BonusButton::FreeBonus, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        EXPECT_EQ(SeasonOfSkin(c.skin), c.season);
        EXPECT_EQ(BonusPanelOfSkin(c.skin), c.panel);
        const SeasonLook& look = SeasonLookOf(c.skin);
        EXPECT_EQ(look.m_bonusButton, c.button);
        EXPECT_EQ(look.m_halloweenDecorations, c.halloween);
        EXPECT_EQ(look.m_christmasDecorations, c.christmas);
    }
}

TEST(PokerButtonTest, EveryVariantHasItsButtonAndOtherNamesNone) {
    // These fixed pairs are needed because the round trip below would also pass if two buttons
    // were swapped in both directions.
    EXPECT_EQ(PokerModeForButton("Button (8)"), PokerMode::BONUS_POKER_DELUXE_MODE);
    EXPECT_EQ(PokerModeForButton("Button (7)"), PokerMode::BONUS_POKER_MODE);
    EXPECT_EQ(PokerModeForButton("Button (15)"), PokerMode::TRIPLE_DEUCES_WILD_MODE);
    // Going from variant to name and back for all 16 values also shows that no two variants share
    // a button name.
    for (int mode = 0; mode < 16; ++mode) {
        const auto variant = static_cast<PokerMode>(mode);
        EXPECT_EQ(PokerModeForButton(PokerButtonName(variant)), variant) << mode;
    }
    // The name must match exactly: numbers just outside 1 to 16, missing brackets, a small first
    // letter and an empty name are all refused.
    for (const char* other : {"Button (0)", "Button (17)", "Button 1", "button (1)", ""}) {
        EXPECT_EQ(PokerModeForButton(other), std::nullopt) << other;
    }
}

TEST(NicknameTest, LengthInCharactersSpacesAndUnusableCharacters) {
    struct Case {
        std::string text;
        NicknameVerdict verdict;
    };
    // Twenty of these take 80 bytes and 40 UTF-16 units but are still accepted, so the limit of 20
    // counts whole characters.
    const std::string grin = "\xF0\x9F\x98\x80"; // one character, two UTF-16 units
    std::string twentyGrins;
    for (int i = 0; i < 20; ++i) {
        twentyGrins += grin;
    }
    // The two-byte letters separate characters from bytes: 20 of them take 40 bytes and pass, and
    // one more "x" is too long.
    std::string twentyAccents;
    for (int i = 0; i < 20; ++i) {
        twentyAccents += "\xC3\xA9";
    }
    // Spaces around a name are accepted, but a name of nothing but spaces is Empty, even with the
    // no-break space C2 A0. Control characters are unusable, including DEL and the two-byte C2 85.
    // So is broken UTF-8: a lone FF, a three-byte sequence cut after E2 82, and C0 AF, an overlong
    // form of the slash.
    const Case cases[] = {
        {"", NicknameVerdict::Empty},
        {std::string(20, 'a'), NicknameVerdict::Accepted},
        {std::string(21, 'a'), NicknameVerdict::TooLong},
        {" spaced ", NicknameVerdict::Accepted},
        {twentyAccents, NicknameVerdict::Accepted},
        {twentyAccents + "x", NicknameVerdict::TooLong},
        {twentyGrins, NicknameVerdict::Accepted},
        {twentyGrins + "x", NicknameVerdict::TooLong},
        {"   ", NicknameVerdict::Empty},
        {" \xC2\xA0 ", NicknameVerdict::Empty},
        {"tab\there", NicknameVerdict::Unusable},
        {"new\nline", NicknameVerdict::Unusable},
        {"del\x7F", NicknameVerdict::Unusable},
        {"c1\xC2\x85", NicknameVerdict::Unusable},
        {"bad\xFF", NicknameVerdict::Unusable},
        {"cut\xE2\x82", NicknameVerdict::Unusable},
        {"overlong\xC0\xAF", NicknameVerdict::Unusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckNickname(c.text), c.verdict);
    }
    EXPECT_EQ(NicknameRefusalText(NicknameVerdict::Empty), "Nickname is empty. Please input again.");
    EXPECT_EQ(NicknameRefusalText(NicknameVerdict::TooLong), "Nickname exceeds 20 characters. Please input again.");
    // An accepted name gives an empty text, not a message.
    EXPECT_TRUE(NicknameRefusalText(NicknameVerdict::Accepted).empty());
}

TEST(MailDraftTest, EscapesLikeAFormFieldWithSpacesAsPercentTwenty) {
    EXPECT_EQ(MyEscapeURL("[Video_Poker]"), "%5BVideo_Poker%5D");
    // Since a space becomes %20 and not a plus, a real plus must turn into %2B to stay distinct.
    // The line break is kept as %0A, and " : " becomes %20%3A%20.
    EXPECT_EQ(MyEscapeURL("NAME : A+B\n"), "NAME%20%3A%20A%2BB%0A");
}

} // namespace
} // namespace casino
