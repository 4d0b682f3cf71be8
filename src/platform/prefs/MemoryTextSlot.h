#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/prefs/TextSlot.h"

namespace eng {

// Slots in memory, sharing one map of names to texts (tests; what a page's
// storage looks like to a reload).
class MemoryTextSlot : public TextSlot {
public:
    using Texts = std::map<std::string, std::string>;
    MemoryTextSlot(Texts& texts, std::string name) : texts_(texts), name_(std::move(name)) {}

    std::optional<std::string> read() const override {
        auto it = texts_.find(name_);
        return it == texts_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool write(const std::string& text) override {
        if (refuseWrites) return false;
        texts_[name_] = text;
        return true;
    }
    std::string keepBeside(const std::string& suffix, const std::string& text) override {
        if (refuseWrites) return "";
        for (int n = 1;; ++n) {
            const std::string name = name_ + suffix + "-" + std::to_string(n);
            if (texts_.emplace(name, text).second) return name;
        }
    }
    std::string name() const override { return name_; }

    // Makes every write fail, as a full storage does.
    bool refuseWrites = false;

private:
    Texts& texts_;
    std::string name_;
};

}  // namespace eng
