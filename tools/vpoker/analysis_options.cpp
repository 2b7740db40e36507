/*
 * Turns the shared analysis options into one AnalysisGame for the commands that need a game to
 * evaluate. ReadAnalysisGame stops at the first bad option, leaves its message in the caller's
 * error string and returns nothing. The mode is read first because both ways of getting a game,
 * the built-in one and the one with a pay table from a file, are made from it.
 */
#include "analysis_options.h"

#include <fstream>
#include <sstream>
#include <variant>

#include <fmt/format.h>

#include "poker/analysis/pay_table_file.h"
#include "poker/analysis/variant_games.h"

namespace casino::vpoker {

namespace {

// 1 << 20 is 1,048,576 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t kMaxPayTableFileBytes = 1 << 20;

std::optional<std::string> ReadSmallFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the pay table file \"{}\"", path);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // The last read usually fails because the file ends before the buffer is full, yet it has
    // delivered bytes; gcount keeps them. A file of 5000 bytes arrives as 4096, then 904, and the
    // next read gives 0 and ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so a huge file is given up at most one buffer past the limit.
        if (text.size() > kMaxPayTableFileBytes) {
            error = fmt::format("the pay table file \"{}\" is larger than {} bytes", path, kMaxPayTableFileBytes);
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

const char* DeckName(const analysis::DeckModel deck) {
    return deck == analysis::DeckModel::kGame ? "game" : "standard";
}

std::optional<AnalysisGame> ReadAnalysisGame(const Options& options, std::string& error) {
    AnalysisGame result;
    const std::optional<PokerMode> mode = ReadMode(options, error);
    if (!mode) {
        return std::nullopt;
    }
    result.mode = *mode;
    const std::optional<std::int64_t> bet = ReadInteger(options, "--bet", 1, 5, 5, error);
    if (!bet) {
        return std::nullopt;
    }
    result.bet = static_cast<int>(*bet);
    // The fallback of 0 means that no count was chosen; the commands pass it through
    // ResolveThreadCount.
    const std::optional<std::int64_t> threads = ReadInteger(options, "--threads", 0, 256, 0, error);
    if (!threads) {
        return std::nullopt;
    }
    result.threads = static_cast<int>(*threads);
    if (const std::optional<std::string_view> deck = options.Value("--deck")) {
        if (*deck == "standard") {
            result.deck = analysis::DeckModel::kStandard;
        } else if (*deck == "game") {
            result.deck = analysis::DeckModel::kGame;
        } else {
            error = fmt::format("bad --deck \"{}\": use standard or game", *deck);
            return std::nullopt;
        }
    }
    if (const std::optional<std::string_view> path = options.Value("--paytable")) {
        const std::optional<std::string> text = ReadSmallFile(std::string(*path), error);
        if (!text) {
            return std::nullopt;
        }
        auto parsed = analysis::ParsePayTableJson(*text);
        // The parser returns either a message or a table, so the message has to be ruled out
        // before std::get takes the table.
        if (const auto* message = std::get_if<std::string>(&parsed)) {
            error = fmt::format("pay table \"{}\": {}", *path, *message);
            return std::nullopt;
        }
        auto& file = std::get<analysis::PayTableFile>(parsed);
        std::vector<std::string> unmatched;
        // A table without a name is reported under its path.
        std::string name = file.name.empty() ? std::string(*path) : file.name;
        result.game = analysis::VariantGameWithTable(*mode, std::move(name), std::move(file.rows), &unmatched);
        // A row that matches no hand is only warned about, since the other rows still make a
        // usable game.
        for (const std::string& title : unmatched) {
            fmt::print(stderr, "vpoker: warning: row \"{}\" names no hand of {}'s grading and never pays\n", title,
                       GetModeName(*mode));
        }
        result.ownPayTable = false;
    } else {
        result.game = analysis::VariantGame(*mode);
    }
    return result;
}

} // namespace casino::vpoker
