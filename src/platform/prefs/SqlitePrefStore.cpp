#include "platform/prefs/SqlitePrefStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <variant>
#include <limits>
#include <utility>

namespace eng {

namespace {

// Marks a file as ours; a database without these belongs to someone else.
constexpr int kApplicationId = 0x45505246; // "EPRF"
constexpr int kSchemaVersion = 1;
// Compared against the stored schema text to recognise the layout exactly.
// type 1: INTEGER; type 2: a float as REAL (a double holds it exactly), or as
// its 32-bit pattern in an INTEGER for NaN and negative zero, which SQLite does
// not keep, and in files written before floats were REAL; type 3: TEXT.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Creates missing folders owner-only; the chmod undoes whatever the umask took.
bool makeDirs(const std::string& dir, std::string& reason) {
    if (dir.empty()) return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        reason = dir + " is not a folder";
        return false;
    }
    if (!makeDirs(parentOf(dir), reason)) return false;
    if (::mkdir(dir.c_str(), 0700) == 0) {
        ::chmod(dir.c_str(), 0700);
        return true;
    }
    if (errno == EEXIST) return true;
    reason = "cannot create folder " + dir + ": " + std::strerror(errno);
    return false;
}

void makePrivate(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
        ::chmod(path.c_str(), 0600);
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// First column of the first row; `out` is left alone when there is no row.
int queryInt(sqlite3* db, const char* sql, int& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) out = sqlite3_column_int(s.stmt, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        out.assign(text ? text : "", text ? static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, 0)) : 0);
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnBytes(sqlite3_stmt* stmt, int col) {
    const void* data = sqlite3_column_type(stmt, col) == SQLITE_BLOB ? sqlite3_column_blob(stmt, col)
                                                                      : sqlite3_column_text(stmt, col);
    int size = sqlite3_column_bytes(stmt, col);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::int64_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<std::int64_t>(bits);
}

float floatFromBits(std::int64_t stored) {
    auto bits = static_cast<std::uint32_t>(stored);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A key as a log line can show it: quoted, control bytes as '?', cut short.
std::string printableKey(const std::string& key) {
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < 60; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        out += c < 0x20 || c == 0x7f ? '?' : key[i];
    }
    return out + (key.size() > 60 ? "...\"" : "\"");
}

} // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path, Log& log) {
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, log));
    store->openFile();
    return store;
}

SqlitePrefStore::SqlitePrefStore(std::string path, Log& log) : path_(std::move(path)), log_(&log) {}

SqlitePrefStore::~SqlitePrefStore() { closeConnection(); }

void SqlitePrefStore::openFile() {
    auto fail = [this](const std::string& reason) {
        closeConnection();
        log_->error("cannot open preference file " + path_ + ": " + reason +
                    "; preferences are kept for this session only");
    };
    std::string reason;
    if (!prepareFile(reason) || !openConnection(reason)) return fail(reason);

    MemoryPrefStore loaded;
    Probe found = probe(loaded, reason);
    if (found == Probe::Damaged) {
        closeConnection();
        std::string aside;
        std::string moveReason;
        if (!moveAside(aside, moveReason)) {
            log_->error("preference file " + path_ + " is damaged (" + reason + ") and could not be moved aside (" +
                        moveReason + "); preferences are kept for this session only");
            return;
        }
        log_->error("preference file " + path_ + " is damaged (" + reason + "); moved it to " + aside +
                    " and started with empty preferences");
        if (!prepareFile(reason) || !openConnection(reason)) return fail(reason);
        found = probe(loaded, reason);
        if (found == Probe::Damaged) return fail(reason);
    }
    if (found == Probe::Failed) return fail(reason);

    cache_ = std::move(loaded);
    if (!setUp(found == Probe::Empty, reason)) return fail(reason);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        readOnly_ = true;
        log_->error("preference file " + path_ + " is read-only; changes will not be saved");
    }
}

// Makes sure the folder exists and the file is a private regular file.
bool SqlitePrefStore::prepareFile(std::string& reason) {
    if (!makeDirs(parentOf(path_), reason)) return false;
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            reason = "not a regular file";
            return false;
        }
        makePrivate(path_);
        return true;
    }
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool SqlitePrefStore::openConnection(std::string& reason) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeConnection();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be ours, closing must not checkpoint into it:
    // a file that gets moved aside keeps its bytes.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 250);
    return true;
}

// Checks the file is an empty database or one of ours, intact, and loads it.
SqlitePrefStore::Probe SqlitePrefStore::probe(MemoryPrefStore& loaded, std::string& reason) {
    auto failed = [&](int rc) {
        reason = sqlite3_errmsg(db_);
        return isDamage(rc) ? Probe::Damaged : Probe::Failed;
    };
    int appId = 0;
    int version = 0;
    int objects = 0;
    int rc = queryInt(db_, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt(db_, "SELECT count(*) FROM sqlite_master", objects);
    if (rc != SQLITE_OK) return failed(rc);
    if (appId == 0 && version == 0 && objects == 0) return Probe::Empty;
    if (appId != kApplicationId) {
        reason = "not a preference file";
        return Probe::Damaged;
    }
    if (version != kSchemaVersion) {
        reason = "unknown layout version " + std::to_string(version);
        return Probe::Damaged;
    }
    std::string schema;
    rc = queryText(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", schema);
    if (rc != SQLITE_OK) return failed(rc);
    if (schema != kCreateTable) {
        reason = "unexpected table layout";
        return Probe::Damaged;
    }
    std::string check;
    // The full check: it also finds a key index that no longer matches its table.
    rc = queryText(db_, "PRAGMA integrity_check(1)", check);
    if (rc != SQLITE_OK) return failed(rc);
    if (check != "ok") {
        reason = check;
        return Probe::Damaged;
    }

    Statement rows;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows.stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::vector<std::string> unreadable;
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        std::string key = columnBytes(rows.stmt, 0);
        const bool typed = sqlite3_column_type(rows.stmt, 1) == SQLITE_INTEGER;
        const std::int64_t type = typed ? sqlite3_column_int64(rows.stmt, 1) : 0;
        const int stored = sqlite3_column_type(rows.stmt, 2);
        const std::int64_t number = sqlite3_column_int64(rows.stmt, 2);
        const char* what = nullptr;
        if (type == kTypeInt) {
            if (stored == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max())
                loaded.setInt(key, static_cast<int>(number));
            else
                what = stored == SQLITE_INTEGER ? "an integer beyond 32 bits" : "an integer entry holding no integer";
        } else if (type == kTypeFloat) {
            if (stored == SQLITE_FLOAT)
                loaded.setFloat(key, static_cast<float>(sqlite3_column_double(rows.stmt, 2)));
            else if (stored == SQLITE_INTEGER && number >= 0 && number <= std::numeric_limits<std::uint32_t>::max())
                loaded.setFloat(key, floatFromBits(number));  // the bit-pattern form
            else
                what = "a number entry holding no number";
        } else if (type == kTypeString) {
            if (stored == SQLITE_TEXT || stored == SQLITE_BLOB)
                loaded.setString(key, columnBytes(rows.stmt, 2));
            else
                what = "a text entry holding no text";
        } else {
            what = "an unknown type";
        }
        if (what) unreadable.push_back(printableKey(key) + " (" + what + ")");
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (!unreadable.empty()) {
        std::string list;
        const std::size_t shown = std::min<std::size_t>(unreadable.size(), 5);
        for (std::size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + unreadable[i];
        if (unreadable.size() > shown) list += " and " + std::to_string(unreadable.size() - shown) + " more";
        log_->error("ignored " + std::to_string(unreadable.size()) + " unreadable " +
                    (unreadable.size() == 1 ? "entry" : "entries") + " in preference file " + path_ + ": " + list);
    }
    return Probe::Ready;
}

bool SqlitePrefStore::setUp(bool createSchema, std::string& reason) {
    // WAL with NORMAL sync: a commit is in the journal file before it returns,
    // which survives the process dying; save() adds the sync to disk.
    std::string mode;
    if (queryText(db_, "PRAGMA journal_mode = WAL", mode) != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    if (mode != "wal") log_->info("preference file " + path_ + " keeps journal mode " + mode);
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);

    if (createSchema) {
        char marks[128];
        std::snprintf(marks, sizeof marks, "PRAGMA application_id = %d; PRAGMA user_version = %d;", kApplicationId,
                      kSchemaVersion);
        std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; " + marks + " COMMIT;";
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A write waits at most this long for another program's transaction; a
    // lock held longer is reported once and the changes kept (lockedOut).
    sqlite3_busy_timeout(db_, 5);
    for (const char* suffix : kCompanions) makePrivate(path_ + suffix);

    const char* upsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
    if (sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &deleteOne_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &deleteEvery_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &selectOne_, nullptr) !=
            SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Renames the file, and any journal of it, to the first unused
// "<path>.damaged-<n>"; an earlier moved-aside file is never replaced.
bool SqlitePrefStore::moveAside(std::string& aside, std::string& reason) {
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = path_ + ".damaged-" + std::to_string(n);
        bool taken = exists(candidate);
        for (const char* suffix : kCompanions) taken = taken || exists(candidate + suffix);
        if (taken) continue;
        if (::rename(path_.c_str(), candidate.c_str()) != 0) {
            reason = std::strerror(errno);
            return false;
        }
        for (const char* suffix : kCompanions) {
            std::string from = path_ + suffix;
            if (exists(from) && ::rename(from.c_str(), (candidate + suffix).c_str()) != 0)
                log_->error("could not move " + from + " to " + candidate + suffix + ": " + std::strerror(errno));
        }
        aside = candidate;
        return true;
    }
    reason = "no free name";
    return false;
}

void SqlitePrefStore::beginBatch() {
    if (batchDepth_++ > 0 || !writable()) return;
    if (!pending_.empty() || !pendingAdds_.empty() || pendingDeleteAll_) flushPending();
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &message);
    if (rc == SQLITE_OK) {
        batchOpen_ = true;
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        lockedOut();
    } else {
        log_->error("could not start a batch of preference writes in " + path_ + ": " +
                    (message ? message : "unknown error") + "; each write commits on its own");
    }
    sqlite3_free(message);
}

void SqlitePrefStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !batchOpen_) return;
    batchOpen_ = false;
    if (!db_) return;
    char* message = nullptr;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
        log_->error("could not save a batch of preference writes in " + path_ + ": " +
                    (message ? message : "unknown error"));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_free(message);
}

void SqlitePrefStore::closeConnection() {
    // An open batch is kept, as its writes were asked for.
    if (db_ && batchOpen_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    batchOpen_ = false;
    batchDepth_ = 0;
    if (writable() && unsavedChanges() > 0) {
        // The last chance for changes kept while the file was locked: wait a little for it.
        sqlite3_busy_timeout(db_, 2000);
        if (!flushPending())
            log_->error("could not save " + std::to_string(unsavedChanges()) + " preference changes to " + path_ +
                        ": another program holds it locked");
    }
    for (sqlite3_stmt** stmt : {&upsert_, &deleteOne_, &deleteEvery_, &selectOne_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqlitePrefStore::getInt(const std::string& key, int defaultValue) const {
    return cache_.getInt(key, defaultValue);
}

float SqlitePrefStore::getFloat(const std::string& key, float defaultValue) const {
    return cache_.getFloat(key, defaultValue);
}

std::string SqlitePrefStore::getString(const std::string& key, const std::string& defaultValue) const {
    return cache_.getString(key, defaultValue);
}

// The in-memory copy follows every request, so the session carries on as
// asked even when the file could not take the change (that is logged).
void SqlitePrefStore::setInt(const std::string& key, int value) {
    cache_.setInt(key, value);
    pendingAdds_.erase(key);
    persist(key);
}

void SqlitePrefStore::setFloat(const std::string& key, float value) {
    cache_.setFloat(key, value);
    pendingAdds_.erase(key);
    persist(key);
}

void SqlitePrefStore::setString(const std::string& key, const std::string& value) {
    cache_.setString(key, value);
    pendingAdds_.erase(key);
    persist(key);
}

bool SqlitePrefStore::hasKey(const std::string& key) const { return cache_.hasKey(key); }

void SqlitePrefStore::deleteKey(const std::string& key) {
    cache_.deleteKey(key);
    pendingAdds_.erase(key);
    persist(key);
}

void SqlitePrefStore::deleteAll() {
    cache_.deleteAll();
    pending_.clear();
    pendingAdds_.clear();
    // A store that could not be opened, or opened read-only, said so once at open.
    if (!writable()) return;
    if (!batchOpen_ && lockReported_) {
        pendingDeleteAll_ = true;
        if (!flushPending()) lockedOut();
        return;
    }
    std::string error;
    switch (step(deleteEvery_, error)) {
        case Write::Done: return;
        case Write::Busy:
            pendingDeleteAll_ = true;
            lockedOut();
            return;
        case Write::Failed: log_->error("could not delete all preferences in " + path_ + ": " + error); return;
    }
}

int SqlitePrefStore::addInt(const std::string& key, long long change) {
    if (batchOpen_ && !pending_.count(key) && !diverged_.count(key) && !pendingDeleteAll_) {
        // The batch holds the write lock: the file's value cannot change under it.
        const int sum = saturatingAdd(keptInt(key, 0), change);
        cache_.setInt(key, sum);
        persist(key);
        return sum;
    }
    const int session = saturatingAdd(cache_.getInt(key, 0), change);
    if (!writable() || pending_.count(key) || diverged_.count(key) || pendingDeleteAll_ || batchOpen_) {
        // Within a batch the lock is held; otherwise the session's value is what gets written.
        cache_.setInt(key, session);
        persist(key);
        return session;
    }
    // Read, add and write in one transaction, so other programs' payments in between count.
    pendingAdds_[key] += change;
    cache_.setInt(key, session);
    if (!flushPending()) lockedOut();
    return cache_.getInt(key, session);
}

int SqlitePrefStore::keptInt(const std::string& key, int defaultValue) const {
    if (!db_ || !selectOne_) return defaultValue;
    sqlite3_bind_text(selectOne_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int result = defaultValue;
    if (sqlite3_step(selectOne_) == SQLITE_ROW && sqlite3_column_type(selectOne_, 0) == SQLITE_INTEGER &&
        sqlite3_column_int(selectOne_, 0) == kTypeInt && sqlite3_column_type(selectOne_, 1) == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_column_int64(selectOne_, 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) result = static_cast<int>(v);
    }
    sqlite3_reset(selectOne_);
    sqlite3_clear_bindings(selectOne_);
    return result;
}

void SqlitePrefStore::save() {
    if (!writable()) return;
    if (unsavedChanges() > 0 && !batchOpen_) flushPending();
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        log_->error("could not flush preference file " + path_ + ": " + sqlite3_errmsg(db_));
}

std::vector<std::string> SqlitePrefStore::keys() const { return cache_.keys(); }

void SqlitePrefStore::lockedOut() {
    // From now on a write never waits for the lock: what it cannot write now is kept and written later.
    sqlite3_busy_timeout(db_, 0);
    if (lockReported_) return;
    lockReported_ = true;
    log_->error("preference file " + path_ +
                " is locked by another program; changes are kept and written once it is free");
}

void SqlitePrefStore::persist(const std::string& key) {
    // A store that could not be opened, or opened read-only, said so once at open.
    if (!writable()) return;
    if (!batchOpen_ && (!pending_.empty() || !pendingAdds_.empty() || pendingDeleteAll_)) {
        pending_.insert(key);
        if (!flushPending()) lockedOut();
        return;
    }
    switch (writeKey(key)) {
        case Write::Done: return;
        case Write::Busy:
            pending_.insert(key);
            lockedOut();
            return;
        case Write::Failed: return;
    }
}

SqlitePrefStore::Write SqlitePrefStore::step(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return Write::Done;
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Write::Busy;
    if (primary == SQLITE_READONLY) {
        readOnly_ = true;
        log_->error("preference file " + path_ + " is read-only (" + error + "); changes will not be saved");
        return Write::Failed;
    }
    return Write::Failed;
}

// One statement in autocommit mode is its own transaction: committed (in the
// journal file) or not at all when this returns.
SqlitePrefStore::Write SqlitePrefStore::writeKey(const std::string& key) {
    std::string error;
    const MemoryPrefStore::Value* value = cache_.value(key);
    sqlite3_stmt* stmt = value ? upsert_ : deleteOne_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(stmt, 2, kTypeInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(stmt, 2, kTypeFloat);
            // A double holds every float exactly; SQLite keeps no NaN, so those keep their bit pattern.
            if (std::isnan(*f) || (*f == 0.0f && std::signbit(*f)))
                sqlite3_bind_int64(stmt, 3, floatBits(*f));
            else
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_int(stmt, 2, kTypeString);
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const Write result = step(stmt, error);
    // After a failed write the file no longer follows the session for this key.
    if (result == Write::Done)
        diverged_.erase(key);
    else if (result == Write::Failed)
        diverged_.insert(key);
    if (result == Write::Failed && !readOnly_)
        log_->error(std::string(value ? "could not save preference" : "could not delete preference") + " \"" + key +
                    "\" in " + path_ + ": " + error);
    return result;
}

// True when nothing is left to write: written, or (after a failure that
// waiting will not mend, such as a damaged or full disk) given up, the session
// keeping its values. False while the file is locked.
bool SqlitePrefStore::flushPending() {
    if (!writable()) return false;
    const int begun = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Write result = begun == SQLITE_OK ? Write::Done
                   : (begun & 0xff) == SQLITE_BUSY || (begun & 0xff) == SQLITE_LOCKED ? Write::Busy
                                                                                     : Write::Failed;
    std::string error = result == Write::Failed ? sqlite3_errmsg(db_) : "";
    if (result == Write::Done && pendingDeleteAll_) result = step(deleteEvery_, error);
    for (auto it = pending_.begin(); result == Write::Done && it != pending_.end(); ++it) result = writeKey(*it);
    std::map<std::string, int> added;
    for (auto it = pendingAdds_.begin(); result == Write::Done && it != pendingAdds_.end(); ++it) {
        // The file's value now, plus what this session added.
        sqlite3_bind_text(selectOne_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        const int read = sqlite3_step(selectOne_);
        int base = 0;
        if (read == SQLITE_ROW && sqlite3_column_int64(selectOne_, 0) == kTypeInt &&
            sqlite3_column_type(selectOne_, 1) == SQLITE_INTEGER)
            base = saturatingAdd(0, sqlite3_column_int64(selectOne_, 1));
        if (read != SQLITE_ROW && read != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            result = Write::Failed;
        }
        sqlite3_reset(selectOne_);
        sqlite3_clear_bindings(selectOne_);
        if (result != Write::Done) break;
        const int sum = saturatingAdd(base, it->second);
        sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        sqlite3_bind_int(upsert_, 3, sum);
        result = step(upsert_, error);
        added[it->first] = sum;
    }
    if (result == Write::Done) {
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            result = (rc & 0xff) == SQLITE_BUSY ? Write::Busy : Write::Failed;
            error = sqlite3_errmsg(db_);
        }
    }
    if (result == Write::Done) {
        const bool wasLocked = lockReported_ && unsavedChanges() > pendingAdds_.size();
        for (const auto& [key, sum] : added) cache_.setInt(key, sum);
        pending_.clear();
        pendingAdds_.clear();
        pendingDeleteAll_ = false;
        if (wasLocked) log_->info("preference file " + path_ + " is free again; the kept changes are written");
        return true;
    }
    if (begun == SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (result == Write::Busy) return false;
    // The file cannot take these: the session keeps them, and no later add builds on the file's value.
    if (!readOnly_)
        log_->error("could not save " + std::to_string(unsavedChanges()) + " preference changes in " + path_ + ": " +
                    error);
    for (const std::string& key : pending_) diverged_.insert(key);
    for (const auto& kv : pendingAdds_) diverged_.insert(kv.first);
    pending_.clear();
    pendingAdds_.clear();
    pendingDeleteAll_ = false;
    return true;
}

} // namespace eng
