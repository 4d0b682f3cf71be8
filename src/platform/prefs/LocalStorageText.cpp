/*
 * Bridges C++ to the page's localStorage through two JavaScript functions that catch exceptions
 * and report them as 0. read copies the returned heap text into a string and frees it; write and
 * keepBeside share one function, told apart by its last argument.
 */
#include "platform/prefs/LocalStorageText.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// A copy of the item on the heap (free it), or null when there is none.
EM_JS(char*, localStorageRead, (const char* name), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return 0;
        // The size is in UTF-8 bytes plus the terminator: "é" needs 3. An item holding an empty
        // text still gets one byte, so it differs from a missing item.
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

// 1 when stored; 0 when the storage refused (full, disabled).
EM_JS(int, localStorageWrite, (const char* name, const char* text, int onlyIfAbsent), {
    try {
        const key = UTF8ToString(name);
        // 2 means the name is already taken, and its text is left as it was.
        if (onlyIfAbsent && window.localStorage.getItem(key) !== null) return 2;
        window.localStorage.setItem(key, UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace eng {

std::optional<std::string> LocalStorageText::read() const {
    char* text = localStorageRead(name_.c_str());
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

bool LocalStorageText::write(const std::string& text) { return localStorageWrite(name_.c_str(), text.c_str(), 0) == 1; }

// Tries suffixes -1 to -999 without replacing an existing item. A taken name moves on to the next
// number; a refusal ends the search with an empty result.
std::string LocalStorageText::keepBeside(const std::string& suffix, const std::string& text) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = name_ + suffix + "-" + std::to_string(n);
        const int r = localStorageWrite(name.c_str(), text.c_str(), 1);
        if (r == 1) return name;
        if (r == 0) return "";
    }
    return "";
}

}  // namespace eng
