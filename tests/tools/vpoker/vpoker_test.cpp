// Runs the built vpoker command and checks its output and exit status.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../run_command.h"

namespace {

using casino::testing::RunResult;
using casino::testing::RunCommand;

RunResult RunVpoker(const std::vector<std::string>& arguments) {
    return RunCommand(VPOKER_PATH, arguments);
}

TEST(Vpoker, ModesListsTheSeventeenModes) {
    const RunResult result = RunVpoker({"modes"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Numbers are right-aligned in two columns, so a single digit has a space before it.
    EXPECT_NE(result.out.find(" 1  DEUCES WILD\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("15  TRIPLE DOUBLE BONUS\n"), std::string::npos) << result.out;

    const RunResult json = RunVpoker({"modes", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json modes = nlohmann::json::parse(json.out);
    ASSERT_EQ(modes.size(), 17U);
    EXPECT_EQ(modes[9]["name"], "DOUBLE BONUS DEUCES WILD");
    // The last entry in the list, yet the deal test gets the same report for mode 0 as for
    // jacks_or_better. A position in this array is therefore not the number that --mode takes.
    EXPECT_EQ(modes[16]["name"], "JACKS OR BETTER");
}

TEST(Vpoker, PaytableByNumberAndByName) {
    const RunResult byName = RunVpoker({"paytable", "--mode", "deuces_wild", "--json"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    const nlohmann::json table = nlohmann::json::parse(byName.out);
    EXPECT_EQ(table["mode"], 1);
    ASSERT_EQ(table["rows"].size(), 10U);
    EXPECT_EQ(table["rows"][1]["title"], "FOUR DEUCES");
    // The pays in the paytable are strings, while grade prints them as numbers.
    EXPECT_EQ(table["rows"][1]["bet5"], "1000");

    const RunResult byNumber = RunVpoker({"paytable", "--mode=1", "--json"});
    ASSERT_EQ(byNumber.status, 0) << byNumber.err;
    // Compares the output byte for byte, so the name and the number must lead to the same table,
    // and --mode=1 must parse like --mode followed by a separate value.
    EXPECT_EQ(byNumber.out, byName.out);

    // Names match whatever their case, and with spaces as well as the underscores used above.
    const RunResult text = RunVpoker({"paytable", "--mode", "Jacks Or Better"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("ROYAL FLUSH"), std::string::npos);
    EXPECT_NE(text.out.find("1250"), std::string::npos);
}

TEST(Vpoker, GradePrintsCodeNameRowMarksAndPays) {
    const RunResult json = RunVpoker({"grade", "--mode", "deuces_wild", "2c", "2d", "2h", "2s", "9c", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The raw text is compared, so the order of the fields and the spacing count too. Row 1 is the
    // FOUR DEUCES row of the paytable test, and the pays run from one credit bet to five: 200
    // times 5 gives the 1000 listed there as bet5.
    EXPECT_EQ(json.out,
              "{\"code\":121,\"name\":\"FOUR DEUCES\",\"row\":1,\"marks\":[false,false,false,false,true],"
              "\"pays\":[200,400,600,800,1000]}\n");

    // A pair of tens is too low to pay in this mode. A losing hand still has a code, but its row
    // is -1 and its five pays are zero.
    const RunResult losing = RunVpoker({"grade", "--mode", "0", "Th", "Td", "3c", "5s", "9h", "--json"});
    ASSERT_EQ(losing.status, 0) << losing.err;
    const nlohmann::json graded = nlohmann::json::parse(losing.out);
    EXPECT_EQ(graded["code"], 200);
    EXPECT_EQ(graded["row"], -1);
    EXPECT_EQ(graded["pays"], nlohmann::json::array({0, 0, 0, 0, 0}));

    // The joker pairs with the king. Only the king is shown in the marks line; the other four
    // cards, the joker among them, appear as dots.
    const RunResult joker = RunVpoker({"grade", "--mode", "JOKERS_WILD", "Ks", "9h", "6d", "3c", "JK"});
    ASSERT_EQ(joker.status, 0) << joker.err;
    EXPECT_NE(joker.out.find("KINGS OR BETTER"), std::string::npos) << joker.out;
    EXPECT_NE(joker.out.find("marks  Ks .. .. .. .."), std::string::npos) << joker.out;
}

TEST(Vpoker, DealReportsEveryFinalHandAndAddsUp) {
    const RunResult json = RunVpoker({"deal", "--mode", "jacks_or_better", "--rounds", "3000", "--seed", "7", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["rounds"], 3000);
    // No --bet was given, so this is the default.
    EXPECT_EQ(report["bet"], 5);
    ASSERT_EQ(report["hands"].size(), 10U);
    std::int64_t total = 0;
    for (const nlohmann::json& hand : report["hands"]) {
        total += hand["count"].get<std::int64_t>();
    }
    // Each round adds to exactly one hand's count, so the ten counts, losing hands included, must
    // add up to the rounds played.
    EXPECT_EQ(total, 3000);
    EXPECT_GT(report["redraws"].get<int>(), 0);
    // Wide bounds on purpose: 3000 rounds are too few to pin down the return, so this catches only
    // gross errors in the pays.
    EXPECT_GT(report["returnPerCredit"].get<double>(), 0.3);
    EXPECT_LT(report["returnPerCredit"].get<double>(), 1.5);

    // The same seed gives the same report; multi-hand play records no results, so the
    // golden rule rolls at most once.
    const RunResult again = RunVpoker({"deal", "--mode", "0", "--rounds", "3000", "--seed", "7", "--json"});
    // The mode is given by number here and by name above, so this also shows that the report
    // doesn't depend on how the mode was written.
    EXPECT_EQ(again.out, json.out);
    const RunResult multi =
        RunVpoker({"deal", "--mode", "1", "--rounds", "500", "--seed", "7", "--bet", "1", "--multi", "--json"});
    ASSERT_EQ(multi.status, 0) << multi.err;
    EXPECT_LE(nlohmann::json::parse(multi.out)["redraws"].get<int>(), 1);

    const RunResult text = RunVpoker({"deal", "--mode", "2", "--rounds", "200", "--seed", "1"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("golden-rule redraws"), std::string::npos);
    EXPECT_NE(text.out.find("KINGS OR BETTER"), std::string::npos);
}

TEST(Vpoker, BadArgumentsExitWithStatusTwoAndNameTheArgument) {
    struct Case {
        std::vector<std::string> arguments;
        // Text that must appear in the output, usually the offending word itself or the option at
        // fault.
        const char* named;
    };
    // Each case breaks one rule: an unknown card, a repeated card, a joker in a mode without one,
    // too few cards, an unknown or absent mode, an option without its value, a number out of range
    // or not a number, and an unknown command. The last passes no arguments at all and expects the
    // usage text.
    const Case cases[] = {
        {{"grade", "--mode", "0", "As", "Xs", "3d", "4d", "5d"}, "Xs"},
        {{"grade", "--mode", "0", "As", "As", "3d", "4d", "5d"}, "As appears twice"},
        {{"grade", "--mode", "0", "As", "JK", "3d", "4d", "5d"}, "joker"},
        {{"grade", "--mode", "0", "As", "3d", "4d", "5d"}, "5 cards"},
        {{"grade", "--mode", "deuces", "As", "2s", "3d", "4d", "5d"}, "deuces"},
        {{"grade", "As", "2s", "3d", "4d", "5d"}, "--mode"},
        {{"paytable", "--mode", "17"}, "17"},
        {{"paytable", "--mode"}, "--mode"},
        {{"paytable", "--mode", "0", "--colour"}, "--colour"},
        {{"deal", "--mode", "0", "--rounds", "0", "--seed", "1"}, "--rounds"},
        {{"deal", "--mode", "0", "--rounds", "ten", "--seed", "1"}, "ten"},
        {{"deal", "--mode", "0", "--rounds", "10", "--seed", "1", "--bet", "6"}, "--bet"},
        {{"deal", "--mode", "0", "--rounds", "10"}, "--seed"},
        {{"shuffle"}, "shuffle"},
        {{}, "usage"},
    };
    for (const Case& test : cases) {
        const RunResult result = RunVpoker(test.arguments);
        // Rebuilds the command line only to label a failure, since all the cases share the same
        // checks.
        std::string command;
        for (const std::string& word : test.arguments) {
            command += word + ' ';
        }
        EXPECT_EQ(result.status, 2) << command;
        // Both streams are searched, so a case doesn't fix which of them carries the message.
        EXPECT_NE((result.err + result.out).find(test.named), std::string::npos) << command << ": " << result.err;
    }
}

TEST(Vpoker, HelpListsEveryCommand) {
    const RunResult result = RunVpoker({"help"});
    // Asking for help succeeds, whereas running with no arguments exits with status 2.
    ASSERT_EQ(result.status, 0);
    for (const char* command : {"modes", "paytable", "grade", "deal"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
    const RunResult grade = RunVpoker({"help", "grade"});
    ASSERT_EQ(grade.status, 0);
    EXPECT_NE(grade.out.find("--json"), std::string::npos);
}

} // namespace
