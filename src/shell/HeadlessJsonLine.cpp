#include "shell/HeadlessJsonLine.h"

#include <cmath>
#include <cstdio>

void HeadlessJsonLine::key(const char* key) {
    text_ += text_.empty() ? "{\"" : ",\"";
    text_ += key;
    text_ += "\":";
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, float value) {
    key(k);
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    text_ += buf;
    return *this;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, double value) {
    key(k);
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    text_ += buf;
    return *this;
}

HeadlessJsonLine& HeadlessJsonLine::add(const char* k, std::int64_t value) {
    key(k);
    text_ += std::to_string(value);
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
