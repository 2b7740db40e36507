// The mutexes the server gives SQLite: each kind SQLite asks for must exclude other
// threads, a recursive one must let its holder in again, and a static one must be the
// same mutex every time it is asked for.

#include <sqlite3.h>

#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/sqlite_mutexes.h"

namespace casino::server {
namespace {

class SqliteMutexesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Whatever ran before in this process may have started SQLite with its own.
        sqlite3_shutdown();
        ASSERT_TRUE(UseSpinningSqliteMutexes());
        ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_GETMUTEX, &s_methods), SQLITE_OK);
        ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    }

    // The methods SQLite was given, so that a test can call them as SQLite does.
    static inline sqlite3_mutex_methods s_methods{};

    // Whether another thread can take the mutex at this moment.
    static bool OtherThreadGetsIn(sqlite3_mutex* mutex) {
        return std::async(std::launch::async, [mutex] {
                   if (sqlite3_mutex_try(mutex) != SQLITE_OK) {
                       return false;
                   }
                   sqlite3_mutex_leave(mutex);
                   return true;
               })
            .get();
    }
};

struct Kind {
    const char* name;
    int type;
    bool dynamic;
    bool reentrant;
};

constexpr Kind kKinds[] = {
    {"fast", SQLITE_MUTEX_FAST, true, false},
    {"recursive", SQLITE_MUTEX_RECURSIVE, true, true},
    {"static main", SQLITE_MUTEX_STATIC_MAIN, false, false},
    {"static memory", SQLITE_MUTEX_STATIC_MEM, false, false},
    {"static for the built-in VFS", SQLITE_MUTEX_STATIC_VFS1, false, false},
    {"static for an application VFS", SQLITE_MUTEX_STATIC_VFS3, false, false},
};

TEST_F(SqliteMutexesTest, EachKindExcludesOtherThreadsAndOnlyARecursiveOneLetsItsHolderInAgain) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        sqlite3_mutex* mutex = sqlite3_mutex_alloc(kind.type);
        ASSERT_NE(mutex, nullptr);
        EXPECT_TRUE(OtherThreadGetsIn(mutex));
        sqlite3_mutex_enter(mutex);
        EXPECT_FALSE(OtherThreadGetsIn(mutex));
        if (kind.reentrant) {
            ASSERT_EQ(sqlite3_mutex_try(mutex), SQLITE_OK);
            sqlite3_mutex_leave(mutex);
            // Still held once: the holder entered twice and left once.
            EXPECT_FALSE(OtherThreadGetsIn(mutex));
        }
        sqlite3_mutex_leave(mutex);
        EXPECT_TRUE(OtherThreadGetsIn(mutex));
        if (kind.dynamic) {
            sqlite3_mutex_free(mutex);
        }
    }
}

TEST_F(SqliteMutexesTest, AStaticMutexIsTheSameOneEveryTimeAndEachNumberHasItsOwn) {
    std::vector<sqlite3_mutex*> seen;
    for (int type = SQLITE_MUTEX_STATIC_MAIN; type <= SQLITE_MUTEX_STATIC_VFS3; ++type) {
        sqlite3_mutex* mutex = sqlite3_mutex_alloc(type);
        ASSERT_NE(mutex, nullptr) << "static mutex " << type;
        EXPECT_EQ(sqlite3_mutex_alloc(type), mutex) << "static mutex " << type;
        for (sqlite3_mutex* other : seen) {
            EXPECT_NE(other, mutex) << "static mutex " << type;
        }
        seen.push_back(mutex);
    }
    // Two new mutexes are two mutexes.
    sqlite3_mutex* first = sqlite3_mutex_alloc(SQLITE_MUTEX_FAST);
    sqlite3_mutex* second = sqlite3_mutex_alloc(SQLITE_MUTEX_FAST);
    sqlite3_mutex_enter(first);
    EXPECT_TRUE(OtherThreadGetsIn(second));
    sqlite3_mutex_leave(first);
    sqlite3_mutex_free(first);
    sqlite3_mutex_free(second);
}

// Two threads whose first use of SQLite overlaps both start its mutexes, the second while
// the first already holds the main one; SQLite leaves it to the mutexes to make every start
// after the first harmless, and likewise an end followed by a start.
TEST_F(SqliteMutexesTest, StartingTheMutexesAgainLeavesAHeldStaticMutexHeld) {
    for (const int type : {SQLITE_MUTEX_STATIC_MAIN, SQLITE_MUTEX_STATIC_VFS1}) {
        SCOPED_TRACE(type);
        sqlite3_mutex* mutex = sqlite3_mutex_alloc(type);
        ASSERT_NE(mutex, nullptr);
        sqlite3_mutex_enter(mutex);
        ASSERT_EQ(s_methods.xMutexInit(), SQLITE_OK);
        EXPECT_FALSE(OtherThreadGetsIn(mutex));
        sqlite3_mutex_leave(mutex);
        EXPECT_TRUE(OtherThreadGetsIn(mutex));
    }
}

TEST_F(SqliteMutexesTest, ThreadsThatMeetOnAMutexNeverLoseAnUpdate) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    sqlite3_mutex* mutex = sqlite3_mutex_alloc(SQLITE_MUTEX_FAST);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([mutex, &counter] {
            for (int round = 0; round < kRounds; ++round) {
                sqlite3_mutex_enter(mutex);
                counter = counter + 1;
                sqlite3_mutex_leave(mutex);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    sqlite3_mutex_free(mutex);
}

} // namespace
} // namespace casino::server
