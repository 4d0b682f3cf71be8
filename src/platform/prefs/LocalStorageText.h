#pragma once
#include <optional>
#include <string>

#include "platform/prefs/TextSlot.h"

namespace eng {

// A TextSlot in the page's localStorage (the browser build): written
// synchronously, so a reload right after a write finds it. Without a storage
// (disabled, private mode refusing it) reads find nothing and writes fail.
class LocalStorageText : public TextSlot {
public:
    explicit LocalStorageText(std::string name) : name_(std::move(name)) {}

    std::optional<std::string> read() const override;
    bool write(const std::string& text) override;
    std::string keepBeside(const std::string& suffix, const std::string& text) override;
    std::string name() const override { return name_; }

private:
    std::string name_;
};

}  // namespace eng
