#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines go to an optional sink (stderr, a file) and into a
// ring buffer of the most recent lines that tests read back.
class Log {
public:
    explicit Log(std::size_t capacity = 4096);

    void info(const std::string& text);
    void error(const std::string& text);
    void write(LogLevel level, const std::string& text);

    // Recent lines, oldest first.
    std::vector<LogLine> lines() const;
    // True if any retained line contains `needle`.
    bool contains(const std::string& needle) const;
    std::size_t count(const std::string& needle) const;
    void clear();

    // Where lines go besides the ring buffer; empty = nowhere.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }
    static Sink stderrSink();

private:
    std::size_t capacity_;
    std::deque<LogLine> ring_;
    Sink sink_;
};

// Outside text as a message can show it: control bytes as '?', and cut to
// `max` bytes with the full length named when longer.
std::string clipped(const std::string& text, std::size_t max = 80);

} // namespace eng
