/*
 * Picks the store by the prefix of the database setting and throws when the prefix is unknown or
 * the SQLite path is empty.
 */
#include "server/store.h"

#include <fmt/core.h>

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace casino::server {

std::unique_ptr<Store> OpenStore(std::string_view database, const StoreOptions& options) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (database.starts_with(kSqlite)) {
        const std::string_view path = database.substr(kSqlite.size());
        if (path.empty()) {
            throw std::runtime_error("the database setting \"sqlite:\" needs a file path");
        }
        // Only the prefix is cut off: "sqlite:data/a.db" opens data/a.db. The pool option plays no
        // part here.
        return OpenSqliteStore(std::filesystem::path(std::string(path)));
    }
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return OpenPostgresStore(std::string(database), options.pool);
    }
    throw std::runtime_error(
        fmt::format("unknown database kind \"{}\": use sqlite:PATH or postgresql://...", database.substr(0, std::min<std::size_t>(16, database.find(':')))));
}

} // namespace casino::server
