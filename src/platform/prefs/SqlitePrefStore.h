#pragma once
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

// Preferences kept in one SQLite file (WAL journal, owner-only permissions).
// Every set, delete and delete-all is committed to the file before it returns,
// so a process that dies afterwards loses nothing; reads are served from an
// in-memory copy loaded at open.
//
// A file that is not a preference file of this layout (damaged, truncated,
// another program's database) is renamed to "<path>.damaged-<n>" (first free
// n, never replacing an earlier one) and an empty store starts in its place.
// When the file cannot be used at all (unwritable folder, not a regular file)
// the store keeps values for this session only. Every failure is logged as an
// error; none throws.
class SqlitePrefStore : public PrefStore {
public:
    // Opens or creates the file, creating missing parent folders (0700).
    // `log` must outlive the store.
    static std::unique_ptr<SqlitePrefStore> open(const std::string& path, Log& log);

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    const std::string& path() const { return path_; }
    // False when the file could not be opened and values live only in memory.
    bool isPersistent() const { return db_ != nullptr; }

    int getInt(const std::string& key, int defaultValue = 0) const override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const override;

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;

    int addInt(const std::string& key, long long change) override;

    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    // Checkpoints the journal into the main file, which also syncs it to disk.
    void save() override;
    void beginBatch() override;
    void endBatch() override;

    std::vector<std::string> keys() const override;

    // Changes asked for this session that the file does not hold yet: kept
    // while another program holds the file's write lock, written once it is
    // free (at the latest when the store closes).
    std::size_t unsavedChanges() const { return pending_.size() + pendingAdds_.size() + (pendingDeleteAll_ ? 1 : 0); }
    // As the file holds it now; the default when the file is not open.
    int keptInt(const std::string& key, int defaultValue = 0) const override;

private:
    enum class Probe { Ready, Empty, Damaged, Failed };

    SqlitePrefStore(std::string path, Log& log);

    void openFile();
    bool prepareFile(std::string& reason);
    bool openConnection(std::string& reason);
    Probe probe(MemoryPrefStore& loaded, std::string& reason);
    bool setUp(bool createSchema, std::string& reason);
    bool moveAside(std::string& aside, std::string& reason);
    void closeConnection();

    // Writes the session's value of `key` (or its absence) to the file.
    void persist(const std::string& key);
    enum class Write { Done, Busy, Failed };
    Write writeKey(const std::string& key);
    Write step(sqlite3_stmt* stmt, std::string& error);
    // Writes every kept change in one transaction; false while the file is locked.
    bool flushPending();
    void lockedOut();
    bool writable() const { return db_ && !readOnly_; }

    std::string path_;
    Log* log_;
    sqlite3* db_ = nullptr;
    int batchDepth_ = 0;
    bool batchOpen_ = false;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;
    sqlite3_stmt* selectOne_ = nullptr;
    MemoryPrefStore cache_;
    bool readOnly_ = false;         // opened read-only: said once at open
    bool lockReported_ = false;
    std::set<std::string> pending_;               // keys whose session value the file lacks
    std::map<std::string, long long> pendingAdds_;  // additions to apply to the file's value
    std::set<std::string> diverged_;                // keys whose last write failed
    bool pendingDeleteAll_ = false;
};

} // namespace eng
