#pragma once
#include <cstdint>
#include <string>

// Builds one JSON object on one line, fields in the order they are added.
// Floats are written with 9 significant digits and doubles with 17, enough to
// read back the same value; values JSON cannot hold (nan, inf) become null.
class HeadlessJsonLine {
public:
    HeadlessJsonLine& add(const char* key, float value);
    HeadlessJsonLine& add(const char* key, double value);
    HeadlessJsonLine& add(const char* key, int value) { return add(key, static_cast<std::int64_t>(value)); }
    HeadlessJsonLine& add(const char* key, std::int64_t value);
    HeadlessJsonLine& add(const char* key, bool value);
    HeadlessJsonLine& add(const char* key, const std::string& value);
    HeadlessJsonLine& add(const char* key, const char* value) { return add(key, std::string(value)); }

    // The object with its closing brace and a newline.
    std::string str() const { return text_.empty() ? "{}\n" : text_ + "}\n"; }

private:
    void key(const char* key);

    std::string text_;
};
