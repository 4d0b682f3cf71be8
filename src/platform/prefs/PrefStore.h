#pragma once
#include <string>

#include "platform/core/Math.h"
#include <vector>

namespace eng {

// Key-value preferences: 32-bit ints, 32-bit floats and texts under
// case-sensitive keys. A read names its default, which it also returns when
// the key holds a value of another type.
class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual int getInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float getFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue = "") const = 0;

    // A set replaces any earlier value of the key, whatever its type.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    // Adds `change` to the integer under `key` (0 when it holds none) and
    // returns the result, held to the 32-bit range instead of wrapping. A file
    // store reads and writes the stored value in one transaction, so payments
    // by several programs sharing the file all add up.
    virtual int addInt(const std::string& key, long long change);

    // An integer as the store keeps it (a file store: as the file holds it
    // now, which differs from this session's value when its writes failed);
    // the default when it keeps no such integer.
    virtual int keptInt(const std::string& key, int defaultValue = 0) const { return getInt(key, defaultValue); }

    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;

    // Explicit flush point; writes are already durable when a set returns.
    virtual void save() {}
    // Sets between these two are written as one transaction: all or none of
    // them survive a crash before endBatch returns. Batches nest.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // Every stored key, sorted; for tests and debugging.
    virtual std::vector<std::string> keys() const = 0;
};

// Holds a batch open for its lifetime.
class PrefBatch {
public:
    explicit PrefBatch(PrefStore& store) : store_(store) { store_.beginBatch(); }
    ~PrefBatch() { store_.endBatch(); }
    PrefBatch(const PrefBatch&) = delete;
    PrefBatch& operator=(const PrefBatch&) = delete;

private:
    PrefStore& store_;
};

} // namespace eng
