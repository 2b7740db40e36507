/*
 * Checks that the SQLite store keeps values across reopening, process death and damaged files.
 * Most tests write through one store, let its scope end, then open a second store on the same
 * path, so what they read comes from the file and not from memory. Save is the dividing line:
 * values changed after it, or without it, must not be found later. A file the store cannot use
 * must be moved aside under a new name, while an empty store takes over the original path.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/services/sqlite_key_value_store.h"
#include "temporary_folder.h"

namespace casino {
namespace {

// A file's bytes. Read through the stream buffer in one go: GCC's -O3 flow analysis sees a
// null dereference in the iterator pair form.
std::string ReadWhole(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, which the byte-for-byte comparison needs. A file
    // that cannot be opened gives an empty string.
    std::ifstream input(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << input.rdbuf();
    return bytes.str();
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder and
// no store file.
class KeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return m_folder.Path() / SqliteKeyValueStore::kFileName; }

    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            // Goes by the name prefix alone, so the live store file and other files in the folder
            // are not counted.
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    testing::TemporaryFolder m_folder;
};

TEST_F(KeyValueStoreTest, EveryTypeSurvivesAFlushAndAReopen) {
    // The length is given because the text holds a nul: the first 24 bytes end with the tab, the
    // nul is the 25th and "with a nul" makes 35. Without it the string would stop at byte 24. The
    // ï counts as two bytes in UTF-8.
    const std::string unusual = std::string("naïve \"quoted\" 'text'\n\t\0with a nul", 35);
    {
        SqliteKeyValueStore store(File());
        store.SetInt("int_max", std::numeric_limits<std::int32_t>::max());
        store.SetInt("int_min", std::numeric_limits<std::int32_t>::min());
        store.SetFloat("float", 0.1F);
        store.SetFloat("float_big", 3.4e38F);
        store.SetString("text", unusual);
        store.SetString("empty", "");
        store.SetString("gone", "soon deleted");
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    SqliteKeyValueStore store(File());
    EXPECT_EQ(store.GetInt("int_max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("int_min"), std::numeric_limits<std::int32_t>::min());
    // Compared exactly, not within a tolerance: 0.1F has no exact binary form, so a detour through
    // rounded decimal text could show up here.
    EXPECT_EQ(store.GetFloat("float"), 0.1F);
    EXPECT_EQ(store.GetFloat("float_big"), 3.4e38F);
    EXPECT_EQ(store.GetString("text"), unusual);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_TRUE(store.MovedAsideFile().empty());
}

TEST_F(KeyValueStoreTest, AbsentKeysAndOtherTypesGiveTheFallback) {
    SqliteKeyValueStore store(File());
    store.SetInt("number", 7);
    store.SetString("name", "PLAYER");
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    // A stored int is not converted to a float: the wrong type counts as absent and the fallback
    // comes back, not 7.
    EXPECT_EQ(store.GetFloat("number", 1.5F), 1.5F);
    EXPECT_EQ(store.GetString("number", "x"), "x");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    // A key holds one value: writing another type replaces it.
    store.SetFloat("number", 2.5F);
    EXPECT_EQ(store.GetInt("number", -1), -1);
    EXPECT_EQ(store.GetFloat("number"), 2.5F);
}

TEST_F(KeyValueStoreTest, DeleteAllIsDurableOnlyAfterSave) {
    {
        SqliteKeyValueStore store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        // Clears the values this store sees but is not followed by a Save, so the scope ends with
        // "a" and "b" still in the file.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        SqliteKeyValueStore store(File());
        EXPECT_EQ(store.GetInt("b"), 2) << "a DeleteAll without Save must not reach the file";
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    SqliteKeyValueStore store(File());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
}

// A child process writes, optionally flushes, tells the parent, and is killed with
// SIGKILL at once: no destructor or exit handler gets to run.
enum class FlushBeforeKill { Yes, No };

// Forks a child that changes three values in the store at this path, and returns once that child
// is dead, so the caller can reopen the file. The pipe carries one byte that marks how far the
// child got. The assertions leave only this helper; the calling test goes on after a failure.
void RunChildAndKill(const std::filesystem::path& file, FlushBeforeKill flush) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        SqliteKeyValueStore store(file);
        store.SetInt("CREDITS_KEY", 2000);
        store.SetFloat("PLAYED_COUNT", 12.5F);
        store.SetString("USER_NAME_KEY", "NEW NAME");
        // Save runs only for Yes, because && stops at the first false operand. A failed Save also
        // gives 'W', so the parent's comparison catches it instead of the test running on as if
        // the values had been flushed.
        const char ready = flush == FlushBeforeKill::Yes && store.Save() ? 'S' : 'W';
        [[maybe_unused]] const auto wrote = write(pipeEnds[1], &ready, 1);
        // The child must not leave this function: it would run the store's destructor and then the
        // rest of the test program a second time. The loop goes back to waiting if pause returns.
        for (;;) {
            pause();
        }
    }
    // The parent drops its copy of the write end so that the child holds the last one. If the
    // child dies before writing, read then returns 0 and the assertion fails, where otherwise it
    // would wait for ever.
    close(pipeEnds[1]);
    char ready = 0;
    ASSERT_EQ(read(pipeEnds[0], &ready, 1), 1);
    close(pipeEnds[0]);
    EXPECT_EQ(ready, flush == FlushBeforeKill::Yes ? 'S' : 'W');
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child has really ended, which kill alone does not promise, and reaps it.
    // Only then are its hold on the file and its locks gone.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(KeyValueStoreTest, AProcessKilledAfterItsFlushKeepsTheNewValues) {
    {
        SqliteKeyValueStore store(File());
        store.SetInt("CREDITS_KEY", 1000);
        ASSERT_TRUE(store.Save());
    }
    RunChildAndKill(File(), FlushBeforeKill::Yes);
    SqliteKeyValueStore store(File());
    EXPECT_EQ(store.GetInt("CREDITS_KEY"), 2000);
    EXPECT_EQ(store.GetFloat("PLAYED_COUNT"), 12.5F);
    EXPECT_EQ(store.GetString("USER_NAME_KEY"), "NEW NAME");
}

TEST_F(KeyValueStoreTest, AProcessKilledBeforeItsFlushKeepsTheOldValues) {
    {
        SqliteKeyValueStore store(File());
        store.SetInt("CREDITS_KEY", 1000);
        store.SetString("USER_NAME_KEY", "OLD NAME");
        ASSERT_TRUE(store.Save());
    }
    RunChildAndKill(File(), FlushBeforeKill::No);
    SqliteKeyValueStore store(File());
    EXPECT_EQ(store.GetInt("CREDITS_KEY"), 1000);
    EXPECT_EQ(store.GetString("USER_NAME_KEY"), "OLD NAME");
    // The child set this key for the first time, so finding it would mean that an unsaved value
    // had reached the file.
    EXPECT_FALSE(store.HasKey("PLAYED_COUNT"));
}

TEST_F(KeyValueStoreTest, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* m_name;
        std::string m_contents;
    };
    // A valid header followed by garbage pages, plain text, and a real database that
    // is somebody else's (a "prefs" table of another shape).
    std::string truncatedDatabase;
    {
        const std::filesystem::path scratch = m_folder.Path() / "scratch.sqlite";
        {
            SqliteKeyValueStore store(scratch);
            // The values alone take 200 x 100 = 20,000 bytes, so there is plenty of database
            // behind the header to overwrite.
            for (int index = 0; index < 200; ++index) {
                store.SetString("key" + std::to_string(index), std::string(100, 'v'));
            }
            ASSERT_TRUE(store.Save());
        }
        const std::string whole = ReadWhole(scratch);
        // Keeps the 100-byte SQLite header and the full file size but replaces the rest with one
        // repeated byte. The file still looks like a database at its start, and the damage shows
        // only when its pages are read. The subtraction is unsigned, so the file must hold at
        // least 100 bytes.
        truncatedDatabase = whole.substr(0, 100) + std::string(whole.size() - 100, '\x5A');
        std::filesystem::remove(scratch);
    }
    const Case cases[] = {
        {"text", "this is not a database at all\n"},
        {"garbled pages", truncatedDatabase},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.m_name);
        // Clears what the previous case left, so that the count of one below belongs to this case
        // alone.
        for (const auto& aside : AsideFiles()) {
            std::filesystem::remove(aside);
        }
        {
            std::ofstream output(File(), std::ios::binary | std::ios::trunc);
            output << one.m_contents;
        }
        {
            SqliteKeyValueStore store(File());
            // "key1" was among the keys of the garbled database, so this also shows that the store
            // starts empty and offers no leftovers.
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_FALSE(store.MovedAsideFile().empty());
            store.SetInt("fresh", 5);
            EXPECT_TRUE(store.Save());
        }
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1U);
        const std::string keptContents = ReadWhole(aside[0]);
        EXPECT_EQ(keptContents, one.m_contents) << "the damaged file must be kept byte for byte";
        // A second opening must accept the replacement file: it finds the saved value and moves
        // nothing aside.
        SqliteKeyValueStore reopened(File());
        EXPECT_EQ(reopened.GetInt("fresh"), 5);
        EXPECT_TRUE(reopened.MovedAsideFile().empty());
    }
}

TEST_F(KeyValueStoreTest, AForeignDatabaseIsKeptAsideToo) {
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &database), SQLITE_OK);
        // SQLite opens this file without complaint, so the store has to notice that the columns of
        // "prefs" are not its own. Closing the handle below ends this connection before the store
        // opens the file.
        ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE prefs (name TEXT, data BLOB);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
    }
    SqliteKeyValueStore store(File());
    EXPECT_FALSE(store.MovedAsideFile().empty());
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(AsideFiles().size(), 1U);
}

TEST_F(KeyValueStoreTest, AnUnwritableFolderKeepsValuesInMemoryAndSaveSaysSo) {
    // Permission bits do not hold root back, so the Save below could succeed and the test would
    // prove nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes anywhere";
    }
    const auto locked = m_folder.Path() / "locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    SqliteKeyValueStore store(locked / SqliteKeyValueStore::kFileName);
    store.SetInt("x", 3);
    EXPECT_EQ(store.GetInt("x"), 3);
    EXPECT_FALSE(store.Save());
    // Gives back the write permission, without which nothing could be removed from this folder.
    // The checks above are EXPECT and not ASSERT, so a failing one still gets here.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

} // namespace
} // namespace casino
