#pragma once
#include <optional>
#include <string>

namespace eng {

// One text kept outside the program under a name (a page's localStorage
// item): what a store that serialises itself whole writes to. A write
// replaces the whole text at once, so a reader sees the old text or the new
// one, never half of it.
class TextSlot {
public:
    virtual ~TextSlot() = default;
    // What the slot holds; nullopt when it holds nothing yet.
    virtual std::optional<std::string> read() const = 0;
    // False when the storage refused it (full, disabled); the old text stays.
    virtual bool write(const std::string& text) = 0;
    // Keeps `text` in a slot of its own beside this one, named with `suffix`
    // (the first such name not taken); the name used, or "" when refused.
    virtual std::string keepBeside(const std::string& suffix, const std::string& text) = 0;
    // The slot's name, for messages.
    virtual std::string name() const = 0;
};

}  // namespace eng
