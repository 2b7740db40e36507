/*
 * Turns pay table text into rows of titles and credits, or into one message naming the first
 * problem met. The text is parsed, the list of rows is located, and then each row is checked and
 * copied in input order, with ReadPay judging one pay at a time. Nothing partial is returned: a
 * single bad row rejects the whole table.
 */
#include "poker/analysis/pay_table_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace casino::analysis {

namespace {

// Compared with std::string::size(), so it counts bytes; a non-ASCII letter takes two or more.
constexpr std::size_t kMaxTitleLength = 64;

// One pay: a string of decimal digits or an integer, from 0 to kMaxPayCredits.
std::variant<std::int64_t, std::string> ReadPay(const nlohmann::json& value, const std::string& where) {
    std::int64_t credits = -1;
    if (value.is_number_integer()) {
        credits = value.get<std::int64_t>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Ten digits at most keep std::stoll from overflowing: 9999999999 converts and then fails
        // the range check below. Signs, spaces and decimal points are refused here, while leading
        // zeros pass, so "007" reads as 7.
        if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
            return fmt::format("{} is \"{}\", not a whole number of credits", where, text);
        }
        credits = std::stoll(text);
    } else {
        return fmt::format("{} must be a number or a string of digits", where);
    }
    if (credits < 0 || credits > kMaxPayCredits) {
        return fmt::format("{} must be from 0 to {}", where, kMaxPayCredits);
    }
    return credits;
}

} // namespace

std::variant<PayTableFile, std::string> ParsePayTableJson(const std::string_view text) {
    // The false turns exceptions off, so malformed text gives a discarded value to test.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::string("the pay table is not valid JSON");
    }
    PayTableFile table;
    // Points into document, which must outlive it. A bare array keeps this default, and a scalar
    // or null is caught by the array check below.
    const nlohmann::json* rows = &document;
    if (document.is_object()) {
        if (const auto name = document.find("name"); name != document.end() && name->is_string()) {
            table.name = name->get<std::string>();
        }
        const auto found = document.find("rows");
        if (found == document.end()) {
            return std::string("the pay table has no \"rows\"");
        }
        rows = &*found;
    }
    if (!rows->is_array() || rows->empty()) {
        return std::string("\"rows\" must be a non-empty list of rows");
    }
    if (rows->size() > kMaxPayTableRows) {
        return fmt::format("the pay table has {} rows; at most {} are allowed", rows->size(), kMaxPayTableRows);
    }
    for (std::size_t index = 0; index < rows->size(); ++index) {
        const nlohmann::json& row = (*rows)[index];
        if (!row.is_object()) {
            return fmt::format("row {} is not an object", index);
        }
        const auto title = row.find("title");
        // The is_string test must come before get_ref, which throws on another type.
        if (title == row.end() || !title->is_string() || title->get_ref<const std::string&>().empty() ||
            title->get_ref<const std::string&>().size() > kMaxTitleLength) {
            return fmt::format("row {} needs a \"title\" of 1 to {} characters", index, kMaxTitleLength);
        }
        PayLine line;
        line.title = title->get<std::string>();
        for (const PayLine& earlier : table.rows) {
            if (earlier.title == line.title) {
                return fmt::format("the title \"{}\" appears twice", line.title);
            }
        }
        // Bets count from 1 and the array from 0, so "bet1" fills credits[0].
        for (std::size_t bet = 1; bet <= line.credits.size(); ++bet) {
            const std::string key = fmt::format("bet{}", bet);
            const auto value = row.find(key);
            if (value == row.end()) {
                return fmt::format("row {} (\"{}\") has no \"{}\"", index, line.title, key);
            }
            auto pay = ReadPay(*value, fmt::format("\"{}\" of row {} (\"{}\")", key, index, line.title));
            if (const auto* message = std::get_if<std::string>(&pay)) {
                return *message;
            }
            line.credits[bet - 1] = std::get<std::int64_t>(pay);
        }
        table.rows.push_back(std::move(line));
    }
    return table;
}

} // namespace casino::analysis
