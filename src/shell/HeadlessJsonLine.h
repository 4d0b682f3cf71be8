#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds one JSON object on one line, fields in the order they are added.
// Floats are written with 9 significant digits and doubles with 17, enough to
// read back the same value; values JSON cannot hold (nan, inf) become null.
//
// A line can be reused for the next object of the same shape (clear()): a
// number equal to the one last written in the same field position keeps its
// text instead of being formatted again.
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
    // The same, closing this line in place (add nothing more before clear()).
    const std::string& finish();
    // Starts the next object; the texts of the last numbers are kept.
    void clear();

private:
    // The last number written in one field position and its text.
    struct Memo {
        std::uint64_t bits = 0;
        int kind = -1;  // -1 none, 0 float, 1 double
        std::string text;
    };

    void key(const char* key);
    void number(int kind, std::uint64_t bits, double value, int precision);

    std::string text_;
    std::vector<Memo> memo_;
    std::size_t field_ = 0;
};
