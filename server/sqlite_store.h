#pragma once

#include <filesystem>
#include <memory>

#include "server/store.h"

namespace casino::server {

// The embedded store: one SQLite file in WAL mode. Reads use a small set of reader
// connections; every write goes to one writer thread, which commits whatever writes are
// waiting in one short transaction (group commit) before it answers any of them.
std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file);

} // namespace casino::server
