/*
 * Each line enters a bounded ring, pushing out the oldest when full, and then goes to the sink if
 * one is set. Searches and counts see just the lines still in the ring.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace eng {

// At least 1, since write with a capacity of 0 would pop from an empty ring.
Log::Log(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void Log::info(const std::string& text) { write(LogLevel::Info, text); }
void Log::error(const std::string& text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, const std::string& text) {
    if (ring_.size() == capacity_) ring_.pop_front();
    ring_.push_back({level, text});
    if (sink_) sink_(level, text);
}

std::vector<LogLine> Log::lines() const { return {ring_.begin(), ring_.end()}; }

bool Log::contains(const std::string& needle) const { return count(needle) > 0; }

// Counts lines, not occurrences: a line holding the needle twice adds one.
std::size_t Log::count(const std::string& needle) const {
    std::size_t n = 0;
    for (const auto& l : ring_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

void Log::clear() { ring_.clear(); }

Log::Sink Log::stderrSink() {
    return [](LogLevel level, const std::string& text) {
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
    };
}

std::string clipped(const std::string& text, std::size_t max) {
    std::string out;
    const std::size_t n = text.size() < max ? text.size() : max;
    out.reserve(n + 24);
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so bytes from 0x80 up, as in UTF-8 text, don't compare as negative and turn
        // into '?'.
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : text[i];
    }
    if (text.size() > max) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace eng
