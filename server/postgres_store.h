#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace casino::server {

// The scale-out store: PostgreSQL through libpqxx, with a pool of connections that each
// hold the prepared statements.
std::unique_ptr<Store> OpenPostgresStore(const std::string& connection, unsigned poolSize);

} // namespace casino::server
