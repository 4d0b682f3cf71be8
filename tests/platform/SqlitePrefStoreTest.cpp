// The SQLite preference file: the stores' contract, durability, file modes,
// damaged files and the file shared with other programs.
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "support/PrefStoreContract.h"
#include "support/TempDir.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using eng::Log;
using eng::LogLevel;
using eng::MemoryPrefStore;
using eng::PrefStore;
using eng::SqlitePrefStore;

using namespace prefcontract;

namespace {

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("prefs-test") {}
};

// Returns the whole file as bytes. A file that cannot be opened gives an empty string, just like
// an empty file, so fileExists is the one to ask when the difference matters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Uses lstat, so a symbolic link counts as present even when its target is missing.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Returns the permission bits, or 0 when the path cannot be examined, so a missing file fails a
// comparison with 0600 instead of passing unnoticed.
unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

std::vector<std::string> errorLines(const Log& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

// Compares the bytes because == would call -0.0 and 0.0 equal, and a NaN unequal to itself.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads one whole int from a pipe; false at end of stream.
bool readInt(int fd, int& value) {
    char* p = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    // A read from a pipe may deliver fewer bytes than asked for, so the loop goes on from where
    // the last one stopped. An error counts as the end of the stream.
    while (got < sizeof value) {
        ssize_t n = ::read(fd, p + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The contract every store keeps.

struct SqliteStores {
    TempDir dir;
    Log log;
    // Each call opens the same file, so a store made after another one finds what the earlier one
    // wrote.
    std::unique_ptr<PrefStore> make() { return SqlitePrefStore::open(dir.path + "/prefs.db", log); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, PrefStoreTest, SqliteStores);

// ---------------------------------------------------------------------------
// The file store.

class PrefFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so dir must stay declared before it: members are initialised in the order of
    // their declaration.
    std::string path = dir.path + "/prefs.db";
    Log log;

    // With an empty folder name the path would become "/prefs.db", at the root of the file system,
    // so no test may go on without the folder.
    void SetUp() override { ASSERT_FALSE(dir.path.empty()); }
};

TEST_F(PrefFileTest, ValuesSurviveReopenBitForBit) {
    // Values that a conversion to text or a careless comparison would lose: the sign of zero, the
    // smallest denormal, an infinity and a NaN with a payload. SQLite turns a NaN bound as a REAL
    // into NULL, so that one cannot be kept as an ordinary number.
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::nanf("0x2a")};
    // The third text is given its length, 3 + 1 + 6 = 10 bytes, because building it from the bare
    // literal would stop at the zero byte. The same holds for the four-byte key further down.
    const std::string texts[] = {"", "Grün 車", std::string("nul\0inside", 10), std::string(5000, 'x')};
    // Comes back as an ordinary key only if keys reach SQLite as data and not as part of the
    // statement's text.
    const std::string oddKey = "x'); DROP TABLE prefs; --";
    {
        auto s = SqlitePrefStore::open(path, log);
        for (std::size_t i = 0; i < std::size(floats); ++i) s->setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(texts); ++i) s->setString("s" + std::to_string(i), texts[i]);
        // Two keys that differ only in case must stay two entries, so the second set may not
        // replace the first.
        s->setInt("Max", std::numeric_limits<int>::max());
        s->setInt("max", -1);
        s->setInt(oddKey, 7);
        s->setString(std::string("k\0ey", 4), "nul key");
        s->setInt("gone", 1);
        s->deleteKey("gone");
    }
    {
        auto s = SqlitePrefStore::open(path, log);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            SCOPED_TRACE(i);
            // The fallback 1.0f is not among the stored values, so an entry missing from the file
            // cannot pass for a stored one. The "?" below does the same for the texts.
            EXPECT_TRUE(sameBits(s->getFloat("f" + std::to_string(i), 1.0f), floats[i]));
        }
        for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(s->getString("s" + std::to_string(i), "?"), texts[i]);
        EXPECT_EQ(s->getInt("Max"), std::numeric_limits<int>::max());
        EXPECT_EQ(s->getInt("max"), -1);
        EXPECT_EQ(s->getInt(oddKey), 7);
        EXPECT_EQ(s->getString(std::string("k\0ey", 4)), "nul key");
        EXPECT_FALSE(s->hasKey("gone"));
        // Clears the file as well as the session's values, which the third opening checks.
        s->deleteAll();
    }
    auto s = SqlitePrefStore::open(path, log);
    EXPECT_TRUE(s->keys().empty());
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
}

TEST_F(PrefFileTest, KilledWriterLosesNoReturnedWrite) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Forked before either process opens the store, because an SQLite connection must not be
    // carried across a fork.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Child: only store writes and reports, then killed.
        ::close(fds[0]);
        Log childLog;
        auto s = SqlitePrefStore::open(path, childLog);
        // The number goes into the pipe only after setInt has returned, so each number the parent
        // reads stands for a finished write. The loop has no end of its own: the kill stops it, or
        // _exit if the pipe fails.
        for (int i = 1;; ++i) {
            s->setInt("counter", i);
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
        }
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now. If it stayed open, the reading loop after the
    // kill would never see the end of the stream and would wait for ever.
    int last = 0;
    int value = 0;
    while (last < 300 && readInt(fds[0], value)) last = value;
    ::kill(pid, SIGKILL);
    while (readInt(fds[0], value)) last = value; // reports that raced the kill
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Makes sure the child was still writing when the kill came; a child that left through _exit
    // would have proved nothing about a sudden death.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early, status " << status;
    ASSERT_GE(last, 300);

    auto s = SqlitePrefStore::open(path, log);
    int stored = s->getInt("counter", -1);
    // If 300 was the last number reported, the file holds 300, or 301 when the kill fell between
    // the store's write and the report. Anything lower is a lost write.
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1); // at most the write in flight
    EXPECT_TRUE(errorLines(log).empty());
}

TEST_F(PrefFileTest, FailedWriteIsLoggedAndTheSessionGoesOn) {
    // Done in a child process so that the file size limit and the ignored signal do not stay
    // behind in the test process.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Child: a file size limit of zero makes every write fail like a full disk.
        Log childLog;
        auto s = SqlitePrefStore::open(path, childLog);
        // Written before the limit is set, so this value reaches the file and must still be there
        // afterwards.
        s->setInt("kept", 1);
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error to SQLite instead of
        // ending the process.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        s->setString("lost", "x");
        // One error line has to name both the quoted key and the file. The separate exit codes
        // below tell the parent which expectation failed, since the child's own log is gone with
        // it.
        bool logged = false;
        for (const auto& line : errorLines(childLog))
            logged = logged || (line.find("\"lost\"") != std::string::npos && line.find(path) != std::string::npos);
        if (!logged) ::_exit(3);
        ::_exit(s->getString("lost") == "x" ? 0 : 4);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "writer crashed, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no limit, 3: failure not logged, 4: session lost the value";

    auto s = SqlitePrefStore::open(path, log);
    EXPECT_EQ(s->getInt("kept"), 1);
    // The value lived only in the child's memory, so a fresh store must not find it.
    EXPECT_FALSE(s->hasKey("lost"));
}

TEST_F(PrefFileTest, FilesAndCreatedFoldersArePrivateWhateverTheUmask) {
    // A umask of 0 takes no permission bits away, so the modes checked below can come only from
    // what the store itself asks for. The destructor puts the old mask back even when an assertion
    // leaves the test early.
    struct UmaskGuard {
        mode_t old = ::umask(0);
        ~UmaskGuard() { ::umask(old); }
    } guard;
    const std::string nested = dir.path + "/a/b/prefs.db";
    {
        auto s = SqlitePrefStore::open(nested, log);
        s->setInt("k", 1);
        EXPECT_EQ(modeOf(dir.path + "/a"), 0700u);
        EXPECT_EQ(modeOf(dir.path + "/a/b"), 0700u);
        EXPECT_EQ(modeOf(nested), 0600u);
        // The -wal and -shm files are checked while the store is open, because SQLite removes them
        // when the last connection closes.
        ASSERT_TRUE(fileExists(nested + "-wal"));
        EXPECT_EQ(modeOf(nested + "-wal"), 0600u);
        EXPECT_EQ(modeOf(nested + "-shm"), 0600u);
    }
    ::chmod(nested.c_str(), 0644);
    // The file was loosened to 0644 while closed; opening it must tighten it again and leave its
    // contents alone.
    auto s = SqlitePrefStore::open(nested, log);
    EXPECT_EQ(modeOf(nested), 0600u);
    EXPECT_EQ(s->getInt("k"), 1);
    EXPECT_TRUE(errorLines(log).empty());
}

TEST_F(PrefFileTest, ZeroLengthFileIsAnEmptyStoreNotDamage) {
    // SQLite itself takes a file of no bytes for a new, empty database, so the store must not
    // treat it as junk and move it aside.
    writeFile(path, "");
    auto s = SqlitePrefStore::open(path, log);
    s->setInt("k", 2);
    EXPECT_TRUE(errorLines(log).empty());
    EXPECT_FALSE(fileExists(path + ".damaged-1"));
    EXPECT_EQ(SqlitePrefStore::open(path, log)->getInt("k"), 2);
}

TEST_F(PrefFileTest, UnusablePathKeepsValuesForTheSessionAndSaysSoOnce) {
    // A folder sits where the file should be, so the path exists but can never be opened as a
    // database.
    const std::string folder = dir.path + "/taken";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    auto s = SqlitePrefStore::open(folder, log);
    EXPECT_FALSE(s->isPersistent());
    ASSERT_EQ(errorLines(log).size(), 1u);
    EXPECT_NE(errorLines(log)[0].find(folder), std::string::npos);

    // Sets, a delete, an addition and a clear: each would normally write to the file, and none may
    // add a second error line.
    for (int i = 0; i < 50; ++i) s->setInt("k" + std::to_string(i), i);
    s->deleteKey("k3");
    s->addInt("MoneyInBank", 10);
    s->deleteAll();
    s->setInt("k", 4);
    EXPECT_EQ(s->getInt("k"), 4);
    // getInt answers from the session and gives 4, while keptInt asks what the file holds and so
    // falls back to -1.
    EXPECT_EQ(s->keptInt("k", -1), -1) << "the file keeps nothing";
    EXPECT_EQ(errorLines(log).size(), 1u) << "one line for the store, not one per key";
    EXPECT_EQ(modeOf(folder), 0700u); // nothing was done to what sits at the path
    EXPECT_FALSE(fileExists(folder + ".damaged-1"));
}

// ---------------------------------------------------------------------------
// Damaged files: moved aside untouched, reported with both paths, empty store.

// A real preference file spanning several pages, closed (fully checkpointed).
std::string realStoreBytes(const std::string& folder) {
    const std::string scratch = folder + "/real.db";
    {
        // A log of its own, so that nothing from preparing the file is counted among the error
        // lines of the test.
        Log scratchLog;
        auto s = SqlitePrefStore::open(scratch, scratchLog);
        for (int i = 0; i < 200; ++i) s->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    // The store must be closed before this read: rows still waiting in the -wal file would be
    // missing from the bytes.
    std::string bytes = readFile(scratch);
    std::remove(scratch.c_str());
    return bytes;
}

// Overwrites one page (1-based) of a database; pages 2 and 3 of a fresh
// preference file are the table and its key index.
std::string junkOverPage(std::string b, std::size_t pageNumber) {
    // An SQLite header keeps the page size at offset 16, high byte first: 0x10 and 0x00 give 4096,
    // so page 2 covers bytes 4096 to 8191.
    std::size_t size = (static_cast<unsigned char>(b[16]) << 8) | static_cast<unsigned char>(b[17]);
    // The second bound stops at the end of a shorter file. For the pages used here the header on
    // page 1 stays intact, so the damage shows only when later pages are read.
    for (std::size_t i = (pageNumber - 1) * size; i < pageNumber * size && i < b.size(); ++i)
        b[i] = static_cast<char>(0xA5 ^ i);
    return b;
}

void runSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed assertion returns from this helper only; the calling function carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    // Called when the test runs, not when the table is built, because it needs the test's own
    // folder for its scratch files.
    std::function<std::string(const std::string& folder)> bytes;
};

const DamageCase kDamageCases[] = {
    {"TruncatedRealFile",
     [](const std::string& folder) {
         // Half the file is cut off while the header, still whole, describes the full one.
         std::string b = realStoreBytes(folder);
         return b.substr(0, b.size() / 2);
     }},
    {"JunkOverTheTableRoot", [](const std::string& folder) { return junkOverPage(realStoreBytes(folder), 2); }},
    {"JunkOverTheKeyIndex", [](const std::string& folder) { return junkOverPage(realStoreBytes(folder), 3); }},
    {"RandomBytes",
     [](const std::string&) {
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string b(16384, '\0');
         for (char& c : b) c = static_cast<char>(rng() & 0xff);
         return b;
     }},
    {"ForeignDatabase",
     [](const std::string& folder) {
         // A sound SQLite database that belongs to something else. It must be moved aside like a
         // broken one, not have preferences written into it.
         const std::string f = folder + "/foreign.db";
         runSql(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
         return readFile(f);
     }},
    {"OurMarksOtherLayout",
     [](const std::string& folder) {
         // Starts from a real store and replaces only its table, so whatever else the store put in
         // the file remains and just the columns differ.
         const std::string f = folder + "/relaid.db";
         writeFile(f, realStoreBytes(folder));
         runSql(f, "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, v INTEGER); INSERT INTO prefs VALUES('a', 1);");
         return readFile(f);
     }},
};

// GoogleTest finds this by its name and prints the case's name; without it a failure would show
// the struct as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefDamageTest : public PrefFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefDamageTest, FileIsMovedAsideAndStoreStartsEmpty) {
    const std::string original = GetParam().bytes(dir.path);
    ASSERT_FALSE(original.empty());
    writeFile(path, original);
    const std::string aside = path + ".damaged-1";

    auto s = SqlitePrefStore::open(path, log);

    const auto errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    // The space matters: the new path begins with the old one, so a search for the bare path would
    // also match "prefs.db.damaged-1". With the space, the original path must appear by itself.
    EXPECT_NE(errors[0].find(path + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    EXPECT_TRUE(s->isPersistent());
    EXPECT_TRUE(s->keys().empty());
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(readFile(aside) == original);
    EXPECT_EQ(modeOf(path), 0600u);

    s->setInt("fresh", 1);
    // Closes the replacement store before it is opened again. The second opening gets a fresh log,
    // since the first already holds the line about the damage.
    s.reset();
    Log again;
    EXPECT_EQ(SqlitePrefStore::open(path, again)->getInt("fresh"), 1);
    EXPECT_TRUE(errorLines(again).empty());
}

INSTANTIATE_TEST_SUITE_P(PrefFiles, PrefDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PrefFileTest, DamagedFileMovesAsideTogetherWithItsUncheckpointedJournal) {
    // Another program's WAL database whose writer died before checkpointing:
    // its rows live only in the -wal file.
    const std::string foreign = dir.path + "/foreign.db";
    std::string mainBytes;
    std::string walBytes;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Both files are copied while the connection is open. Closing it, as the last one, would move
    // the rows into the main file and delete the -wal, and the state of a dead writer would be
    // gone.
    mainBytes = readFile(foreign);
    walBytes = readFile(foreign + "-wal");
    sqlite3_close(db);
    ASSERT_FALSE(walBytes.empty());
    writeFile(path, mainBytes);
    writeFile(path + "-wal", walBytes);

    auto s = SqlitePrefStore::open(path, log);
    EXPECT_TRUE(log.contains(path + ".damaged-1"));
    EXPECT_TRUE(readFile(path + ".damaged-1") == mainBytes); // not checkpointed on the way out
    // SQLite looks for a journal named after its database plus "-wal", so under these names the
    // moved pair still belongs together and the rows in the journal can be read.
    EXPECT_TRUE(readFile(path + ".damaged-1-wal") == walBytes);
    EXPECT_TRUE(s->keys().empty());
    s->setInt("k", 1);
    s.reset();
    Log again;
    EXPECT_EQ(SqlitePrefStore::open(path, again)->getInt("k"), 1);
    EXPECT_TRUE(errorLines(again).empty());
}

TEST_F(PrefFileTest, LaterDamageNeverReplacesAnEarlierMovedAsideFile) {
    writeFile(path, "first junk, not a database at all........................................................");
    SqlitePrefStore::open(path, log);
    // The first opening left a new, empty store at the path and closed it at the end of its
    // statement. This overwrites it with junk again, so the second opening has to pick the next
    // number.
    writeFile(path, "second junk, not a database either.......................................................");
    SqlitePrefStore::open(path, log);

    EXPECT_EQ(readFile(path + ".damaged-1").substr(0, 10), "first junk");
    EXPECT_EQ(readFile(path + ".damaged-2").substr(0, 11), "second junk");
    EXPECT_TRUE(log.contains(path + ".damaged-2"));
}

} // namespace

// Sets inside a batch are one transaction: all of them are there after reopening.
TEST(PrefStoreFile, BatchedSetsSurviveReopeningTogether) {
    TempDir dir;
    eng::Log log;
    const std::string path = dir.path + "/batch.db";
    {
        auto store = SqlitePrefStore::open(path, log);
        // Declared after the store, so it is destroyed first and ends while the store is still
        // open.
        eng::PrefBatch outer(*store);
        {
            // The inner batch ends before VehicleName is set, yet that set still lies inside the
            // outer one, so the end of a nested batch must not end the whole.
            eng::PrefBatch inner(*store);
            for (int i = 0; i < 200; ++i) store->setInt("car" + std::to_string(i) + "Speed", i);
        }
        store->setString("VehicleName", "Lambo");
        EXPECT_EQ(store->getInt("car7Speed"), 7) << "reads see the batch at once";
    }
    auto reopened = SqlitePrefStore::open(path, log);
    EXPECT_EQ(reopened->getInt("car199Speed", -1), 199);
    EXPECT_EQ(reopened->getString("VehicleName"), "Lambo");
    EXPECT_FALSE(log.contains("could not"));
}

// ---------------------------------------------------------------------------
// The file as other programs see and share it.

// Runs SQL on the file through a connection of its own (another program).
struct OtherProgram {
    sqlite3* db = nullptr;
    explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~OtherProgram() { sqlite3_close(db); }
    // Returns SQLite's own result code, so a test can assert that its preparation worked.
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Gives the first column of the first row, or an empty string when the statement fails or
    // finds no row. The text is copied before sqlite3_finalize, which frees the memory behind the
    // pointer.
    std::string text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
};

TEST_F(PrefFileTest, FloatsAreRealNumbersAndTheOlderBitPatternsStillRead) {
    // The temporary store is closed at the end of this statement, so the value is in the file
    // before the other connection looks.
    SqlitePrefStore::open(path, log)->setFloat("MusicVolume", 1.0f);
    {
        OtherProgram other(path);
        EXPECT_EQ(other.text("SELECT typeof(value) || ' ' || value FROM prefs WHERE key = 'MusicVolume'"), "real 1.0");
        // As files written before floats were REAL keep them: 0.75f as its 32-bit pattern.
        ASSERT_EQ(other.exec("INSERT INTO prefs VALUES('SoundVolume', 2, 1061158912)"), SQLITE_OK);
    }
    auto s = SqlitePrefStore::open(path, log);
    EXPECT_EQ(s->getFloat("MusicVolume"), 1.0f);
    // 1061158912 is 0x3F400000, the bits of 1.5 × 2^-1 = 0.75f. Read as a plain number it would be
    // over a thousand million, so an integer in a float entry must be taken as a bit pattern.
    EXPECT_EQ(s->getFloat("SoundVolume"), 0.75f);
    EXPECT_TRUE(errorLines(log).empty());
}

TEST_F(PrefFileTest, UnreadableEntriesAreNamedInOneLine) {
    SqlitePrefStore::open(path, log)->setInt("good", 5);
    {
        OtherProgram other(path);
        // Each row breaks a different rule: a word in an integer entry, an unknown type number,
        // 2^32 where 32 bits are the limit, a number in a text entry, and a word in the type
        // column.
        ASSERT_EQ(other.exec("INSERT INTO prefs VALUES('car0Speed', 1, 'fast');"
                             "INSERT INTO prefs VALUES('odd', 7, 1);"
                             "INSERT INTO prefs VALUES('huge', 1, 4294967296);"
                             "INSERT INTO prefs VALUES('name', 3, 12);"
                             "INSERT INTO prefs VALUES('typed', 'one', 3)"),
                  SQLITE_OK);
    }
    auto s = SqlitePrefStore::open(path, log);
    EXPECT_EQ(s->getInt("good"), 5);
    // An unreadable entry counts as absent, and the sound one beside it still loads.
    EXPECT_FALSE(s->hasKey("car0Speed"));
    const auto errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    for (const char* named : {"5 unreadable entries", "\"car0Speed\" (an integer entry holding no integer)",
                              "\"odd\" (an unknown type)", "\"huge\" (an integer beyond 32 bits)",
                              "\"name\" (a text entry holding no text)", "\"typed\" (an unknown type)", path.c_str()})
        EXPECT_NE(errors[0].find(named), std::string::npos) << named << " in " << errors[0];
}

TEST_F(PrefFileTest, ALockedFileIsReportedOnceAndTheKeptChangesAreWrittenWhenItIsFree) {
    auto s = SqlitePrefStore::open(path, log);
    s->setInt("before", 1);
    OtherProgram other(path);
    // BEGIN IMMEDIATE takes the write lock without changing anything. In WAL mode others can still
    // read, but a second writer is turned away until the COMMIT.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    for (int i = 0; i < 40; ++i) s->setInt("k" + std::to_string(i), i);
    s->setFloat("MusicVolume", 0.5f);
    // This key is already in the file, so the deletion has to be remembered as a change of its
    // own; forgetting the value in memory would let it come back on the next opening.
    s->deleteKey("before");
    {
        eng::PrefBatch batch(*s);
        s->setString("VehicleName", "Lambo");
    }
    EXPECT_EQ(s->getInt("k39"), 39) << "the session sees its changes";
    EXPECT_GT(s->unsavedChanges(), 0u);
    ASSERT_EQ(errorLines(log).size(), 1u);
    EXPECT_NE(errorLines(log)[0].find("is locked by another program"), std::string::npos);

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    s->setInt("after", 2);  // the next write takes the kept ones with it
    EXPECT_EQ(s->unsavedChanges(), 0u);
    // A second store on the same file knows nothing of the first one's memory, so its answers show
    // what was really written.
    auto reopened = SqlitePrefStore::open(dir.path + "/prefs.db", log);
    EXPECT_EQ(reopened->getInt("k39", -1), 39);
    EXPECT_EQ(reopened->getFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(reopened->getString("VehicleName"), "Lambo");
    EXPECT_FALSE(reopened->hasKey("before"));
    EXPECT_EQ(reopened->getInt("after"), 2);
    // Still only the line from the lock: neither writing the kept changes nor reopening the file
    // may add an error.
    EXPECT_EQ(errorLines(log).size(), 1u);
}

TEST_F(PrefFileTest, KeptChangesAreWrittenAtCloseOnceTheLockIsGone) {
    {
        auto s = SqlitePrefStore::open(path, log);
        OtherProgram other(path);
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        // The file is locked, so the value stays in memory. No other write follows the COMMIT,
        // which leaves the closing of the store as the only chance to put 30 into the file.
        s->setInt("TotalCoins", 30);
        ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    }
    EXPECT_EQ(SqlitePrefStore::open(path, log)->getInt("TotalCoins"), 30);
}

// Two programs paying into one balance: each adds to what the file holds, not
// to the value it loaded at its start.
TEST_F(PrefFileTest, PaymentsOfProgramsSharingTheFileAddUp) {
    // Both stores are opened before there is any balance. If each added to its own copy, one would
    // reach 50 and the other 500, and the last write would win; adding to the file gives 5 × 10 +
    // 5 × 100 = 550.
    auto a = SqlitePrefStore::open(path, log);
    auto b = SqlitePrefStore::open(path, log);
    for (int i = 0; i < 5; ++i) {
        a->addInt("MoneyInBank", 10);
        b->addInt("MoneyInBank", 100);
    }
    // Asks b because it made the last payment and has therefore seen the full sum; the last
    // addition through a came before b's fifth.
    EXPECT_EQ(b->getInt("MoneyInBank"), 550);
    EXPECT_EQ(b->keptInt("MoneyInBank"), 550);
    // A payment made while the file is locked counts what others paid meanwhile.
    OtherProgram other(path);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    // Must be kept as an amount to add, not as a finished total. A total worked out now would wipe
    // out the 1000 added below, whereas the amount gives 550 + 1000 + 1 = 1551.
    a->addInt("MoneyInBank", 1);
    ASSERT_EQ(other.exec("UPDATE prefs SET value = value + 1000 WHERE key = 'MoneyInBank'"), SQLITE_OK);
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    a->save();
    EXPECT_EQ(a->getInt("MoneyInBank"), 1551);
    EXPECT_EQ(SqlitePrefStore::open(path, log)->getInt("MoneyInBank"), 1551);
    // Held to the 32-bit range, in memory too.
    MemoryPrefStore memory;
    // One below the largest int, so adding 5 would pass the end by 4; the result stops at the
    // largest value instead of wrapping round to a negative one.
    memory.setInt("TotalCoins", std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(memory.addInt("TotalCoins", 5), std::numeric_limits<int>::max());
    // The amount is wider than the stored value, so even the lowest long long can be passed; the
    // balance then stops at the smallest int.
    EXPECT_EQ(a->addInt("MoneyInBank", std::numeric_limits<long long>::min()), std::numeric_limits<int>::min());
}
