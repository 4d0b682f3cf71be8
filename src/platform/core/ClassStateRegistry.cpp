#include "platform/core/ClassStateRegistry.h"

namespace eng {

namespace {

struct Entry {
    std::string className;
    ClassStateRegistry::Reset reset;
};

// Built on first use, so registrations from other files' static
// initialisation never see it unconstructed.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

bool ClassStateRegistry::add(const std::string& className, Reset reset) {
    for (const Entry& e : entries())
        if (e.className == className) return true;
    entries().push_back(Entry{className, reset});
    return true;
}

void ClassStateRegistry::resetAll() {
    // By index: a reset may touch a class template's state and register it.
    for (std::size_t i = 0; i < entries().size(); ++i) entries()[i].reset();
}

std::vector<std::string> ClassStateRegistry::names() {
    std::vector<std::string> out;
    out.reserve(entries().size());
    for (const Entry& e : entries()) out.push_back(e.className);
    return out;
}

}  // namespace eng
