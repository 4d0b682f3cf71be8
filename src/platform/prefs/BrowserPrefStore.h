#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/TextSlot.h"

namespace eng {

class Log;

// Preferences kept as one JSON text in a TextSlot (the browser's
// localStorage). Every set, delete and delete-all rewrites the whole text
// before it returns, so a tab closed or reloaded right after loses nothing;
// a batch writes once, at its end, so its sets survive all together or not
// at all (one write replaces the text whole). Reads come from memory.
//
// A text that is not such a store (damaged, another program's) is kept
// beside the slot as "<name>.damaged-<n>" with an error naming both, and the
// store starts empty. A write the storage refuses is said once; the values
// stay in memory and go with the next write that succeeds. None throws.
//
// Other tabs of the page share the slot: a write first reads it and, when
// another tab has written since, lays this session's changes over that text
// (so neither tab's other keys are lost), and addInt adds to the slot's
// current value, so payments from several tabs all count. Reads serve this
// session's view, which takes the other tabs' values at its next write.
class BrowserPrefStore : public PrefStore {
public:
    // `log` must outlive the store.
    static std::unique_ptr<BrowserPrefStore> open(std::unique_ptr<TextSlot> slot, Log& log);

    int getInt(const std::string& key, int defaultValue = 0) const override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const override;

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;

    int addInt(const std::string& key, long long change) override;
    int keptInt(const std::string& key, int defaultValue = 0) const override;

    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    void beginBatch() override;
    void endBatch() override;

    std::vector<std::string> keys() const override;

    // True while the slot holds every change made (false after a refused write).
    bool isSaved() const { return !dirty_; }

    // The text a store of these values is written as, and back; false (with
    // why) for a text that is not one.
    static std::string serialise(const MemoryPrefStore& values);
    static bool parse(const std::string& text, MemoryPrefStore& values, std::string& why);

private:
    BrowserPrefStore(std::unique_ptr<TextSlot> slot, Log& log) : slot_(std::move(slot)), log_(log) {}
    void load();
    void changed(const std::string& key);
    void flush();
    // Takes what another tab wrote since this store last read or wrote the slot.
    void takeOthersWrites();

    std::unique_ptr<TextSlot> slot_;
    Log& log_;
    MemoryPrefStore values_;
    // This session's changes the slot may not hold yet: a key's new value, or
    // none for a deleted key; clearAll for a delete-all before them.
    std::map<std::string, std::optional<MemoryPrefStore::Value>> pending_;
    bool clearAll_ = false;
    // The text as this store last read or wrote it.
    std::optional<std::string> lastText_;
    int batchDepth_ = 0;
    bool dirty_ = false;
    bool refusalSaid_ = false;
};

}  // namespace eng
