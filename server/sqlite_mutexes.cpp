#include "server/sqlite_mutexes.h"

#include <pthread.h>

#include <array>
#include <new>
#include <utility>

#include <sqlite3.h>

// SQLite declares this type and leaves its contents to whoever supplies the mutexes.
struct sqlite3_mutex {
    pthread_mutex_t mutex;
};

namespace casino::server {

namespace {

// One for each of SQLite's static mutexes, indexed by its number; the first two numbers ask
// for a new mutex instead and leave their slots unused.
constexpr std::size_t kStaticMutexCount = SQLITE_MUTEX_STATIC_VFS3 + 1;

template <std::size_t... Numbers>
constexpr std::array<sqlite3_mutex, sizeof...(Numbers)> ReadyStaticMutexes(std::index_sequence<Numbers...>) {
    return {{((void)Numbers, sqlite3_mutex{PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP})...}};
}

// Ready before any code runs, and never made again: SQLite starts its mutexes on every
// thread whose first use of it meets another thread's still in progress, while that thread
// may already hold one of these, so starting them again would open a held lock.
constinit std::array<sqlite3_mutex, kStaticMutexCount> g_staticMutexes =
    ReadyStaticMutexes(std::make_index_sequence<kStaticMutexCount>());

bool Initialise(pthread_mutex_t& mutex, int kind) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) {
        return false;
    }
    const bool made = pthread_mutexattr_settype(&attributes, kind) == 0 && pthread_mutex_init(&mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return made;
}

// SQLite asks for these to be harmless however often they run and from whichever thread;
// the static mutexes need nothing from them.
int Start() { return SQLITE_OK; }

int End() { return SQLITE_OK; }

sqlite3_mutex* Allocate(int type) {
    if (type == SQLITE_MUTEX_FAST || type == SQLITE_MUTEX_RECURSIVE) {
        auto* made = new (std::nothrow) sqlite3_mutex;
        // A recursive mutex is entered again by the thread that holds it, so it cannot
        // spin on itself; SQLite asks for few of them, none on the read path.
        const int kind = type == SQLITE_MUTEX_FAST ? PTHREAD_MUTEX_ADAPTIVE_NP : PTHREAD_MUTEX_RECURSIVE;
        if (made != nullptr && !Initialise(made->mutex, kind)) {
            delete made;
            made = nullptr;
        }
        return made;
    }
    if (type < 0 || static_cast<std::size_t>(type) >= g_staticMutexes.size()) {
        return nullptr;
    }
    return &g_staticMutexes[static_cast<std::size_t>(type)];
}

void Free(sqlite3_mutex* mutex) {
    pthread_mutex_destroy(&mutex->mutex);
    delete mutex;
}

void Enter(sqlite3_mutex* mutex) { pthread_mutex_lock(&mutex->mutex); }

int Try(sqlite3_mutex* mutex) { return pthread_mutex_trylock(&mutex->mutex) == 0 ? SQLITE_OK : SQLITE_BUSY; }

void Leave(sqlite3_mutex* mutex) { pthread_mutex_unlock(&mutex->mutex); }

// Only SQLite's debugging builds ask, inside their assertions; pthread mutexes cannot
// tell, so the answer is the one that never fails an assertion.
int Unknown(sqlite3_mutex*) { return 1; }

const sqlite3_mutex_methods kSpinningMutexes{Start, End, Allocate, Free, Enter, Try, Leave, Unknown, Unknown};

} // namespace

bool UseSpinningSqliteMutexes() { return sqlite3_config(SQLITE_CONFIG_MUTEX, &kSpinningMutexes) == SQLITE_OK; }

} // namespace casino::server
