#pragma once
#include "platform/prefs/PrefStore.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// Preferences held in memory only: the store for tests, and the in-memory
// copy behind the file store.
class MemoryPrefStore : public PrefStore {
public:
    int getInt(const std::string& key, int defaultValue = 0) const override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const override;

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;

    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    std::vector<std::string> keys() const override;

    using Value = std::variant<int, float, std::string>;
    // The value under `key`, of whichever type; nullptr when there is none.
    const Value* value(const std::string& key) const;

private:
    template <class T> const T* find(const std::string& key) const;

    std::map<std::string, Value> values_;
};

} // namespace eng
