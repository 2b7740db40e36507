/*
 * Checks that ParsePayTableJson returns either a PayTableFile or, for text it refuses, a message
 * as a string. Accepted input is tried as an object with a name and as a bare array. Refused input
 * runs from kBadTables through one parameterized test, apart from the row limit, whose text is
 * built in a loop.
 */
#include "poker/analysis/pay_table_file.h"

#include <gtest/gtest.h>

namespace casino::analysis {
namespace {

// The first row gives its credits as strings and the second as numbers, and both must be read.
TEST(PayTableFileTest, ReadsThePaytableCommandsShape) {
    const auto parsed = ParsePayTableJson(
        R"({"mode":0,"name":"JACKS OR BETTER","rows":[)"
        R"({"bet1":"250","bet2":"500","bet3":"750","bet4":"1000","bet5":"4000","title":"ROYAL FLUSH"},)"
        R"({"bet1":1,"bet2":2,"bet3":3,"bet4":4,"bet5":5,"title":"JACKS OR BETTER"}]})");
    // The message operand is evaluated only when the assertion fails, which is when the variant
    // holds the string.
    ASSERT_TRUE(std::holds_alternative<PayTableFile>(parsed)) << std::get<std::string>(parsed);
    const PayTableFile& table = std::get<PayTableFile>(parsed);
    EXPECT_EQ(table.name, "JACKS OR BETTER");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].title, "ROYAL FLUSH");
    EXPECT_EQ(table.rows[0].credits, (std::array<std::int64_t, 5>{250, 500, 750, 1000, 4000}));
    EXPECT_EQ(table.rows[1].credits[4], 5);
}

// A bare array has no place for a name, so the name must come back empty.
TEST(PayTableFileTest, ReadsABareListOfRows) {
    const auto parsed = ParsePayTableJson(R"([{"title":"FLUSH","bet1":"6","bet2":"12","bet3":"18","bet4":"24","bet5":"30"}])");
    ASSERT_TRUE(std::holds_alternative<PayTableFile>(parsed));
    EXPECT_TRUE(std::get<PayTableFile>(parsed).name.empty());
}

struct BadTable {
    const char* label;
    const char* text;
    const char* message;  // part of the expected message
};

// Only a fragment of each message is compared, which leaves the rest of the wording free to
// change. The quoted -1 is refused for its content, the unquoted 1.5 already for its type.
const BadTable kBadTables[] = {
    {"not JSON", "{rows:", "not valid JSON"},
    {"no rows", R"({"name":"X"})", "no \"rows\""},
    {"empty rows", R"({"rows":[]})", "non-empty"},
    {"row not an object", R"({"rows":[5]})", "row 0 is not an object"},
    {"no title", R"({"rows":[{"bet1":"1","bet2":"1","bet3":"1","bet4":"1","bet5":"1"}]})", "\"title\""},
    {"missing column", R"({"rows":[{"title":"A","bet1":"1","bet2":"1","bet3":"1","bet4":"1"}]})", "no \"bet5\""},
    {"negative pay", R"({"rows":[{"title":"A","bet1":"-1","bet2":"1","bet3":"1","bet4":"1","bet5":"1"}]})",
     "not a whole number"},
    {"fraction", R"({"rows":[{"title":"A","bet1":1.5,"bet2":"1","bet3":"1","bet4":"1","bet5":"1"}]})",
     "number or a string"},
    {"huge pay", R"({"rows":[{"title":"A","bet1":"9999999999","bet2":"1","bet3":"1","bet4":"1","bet5":"1"}]})",
     "from 0 to"},
    {"twice the same title",
     R"({"rows":[{"title":"A","bet1":1,"bet2":1,"bet3":1,"bet4":1,"bet5":1},{"title":"A","bet1":1,"bet2":1,"bet3":1,"bet4":1,"bet5":1}]})",
     "appears twice"},
};

class BadPayTableTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadPayTableTest, RefusedWithAClearMessage) {
    const auto parsed = ParsePayTableJson(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << GetParam().label;
    EXPECT_NE(std::get<std::string>(parsed).find(GetParam().message), std::string::npos)
        << GetParam().label << ": " << std::get<std::string>(parsed);
}

// Every entry of the array becomes a test of its own, so one failure does not hide the others.
INSTANTIATE_TEST_SUITE_P(Tables, BadPayTableTest, ::testing::ValuesIn(kBadTables));

TEST(PayTableFileTest, TooManyRowsAreRefused) {
    std::string text = "[";
    // The <= makes one row more than the limit. Titles are numbered R0, R1 and so on, so that the
    // check for repeated titles cannot be what refuses the text.
    for (std::size_t row = 0; row <= kMaxPayTableRows; ++row) {
        text += (row == 0 ? "" : ",") + std::string(R"({"title":"R)") + std::to_string(row) +
                R"(","bet1":1,"bet2":1,"bet3":1,"bet4":1,"bet5":1})";
    }
    text += "]";
    const auto parsed = ParsePayTableJson(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find("at most"), std::string::npos);
}

} // namespace
} // namespace casino::analysis
