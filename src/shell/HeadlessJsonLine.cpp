/*
 * Appends fields to a growing JSON text and remembers how numbers were last formatted. The add()
 * methods start with key(), which opens the object or adds a comma and advances the position by
 * which number() finds its memo. clear() resets text and position but leaves the memos for the
 * next object.
 */
#include "shell/HeadlessJsonLine.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/NumberText.h"

// The key is written unescaped, so it must hold no quotes, backslashes or control characters.
void HeadlessJsonLine::key(const char* key) {
    text_ += text_.empty() ? "{\"" : ",\"";
    text_ += key;
    text_ += "\":";
    ++field_;
}

const std::string& HeadlessJsonLine::finish() {
    if (text_.empty()) text_ += '{';
    text_ += "}\n";
    return text_;
}

void HeadlessJsonLine::clear() {
    text_.clear();
    field_ = 0;
}

void HeadlessJsonLine::number(int kind, std::uint64_t bits, double value, int precision) {
    if (memo_.size() < field_) memo_.resize(field_);
    Memo& memo = memo_[field_ - 1];
    if (memo.kind != kind || memo.bits != bits) {
        memo.kind = kind;
        memo.bits = bits;
        memo.text.clear();
        NumberText::AppendGeneral(memo.text, value, precision);
    }
    text_ += memo.text;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, float value) {
    key(k);
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    number(0, bits, static_cast<double>(value), 9);
    return *this;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, double value) {
    key(k);
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    number(1, bits, value, 17);
    return *this;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, std::int64_t value) {
    key(k);
    NumberText::AppendInt(text_, static_cast<long long>(value));
    return *this;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, bool value) {
    key(k);
    text_ += value ? "true" : "false";
    return *this;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, const std::string& value) {
    key(k);
    text_ += '"';
    // As unsigned char, UTF-8 bytes from 0x80 up are not negative, so they miss the control
    // character test and pass through unchanged.
    for (unsigned char c : value) {
        switch (c) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\n': text_ += "\\n"; break;
        case '\r': text_ += "\\r"; break;
        case '\t': text_ += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                text_ += buf;
            } else {
                text_ += static_cast<char>(c);
            }
        }
    }
    text_ += '"';
    return *this;
}
