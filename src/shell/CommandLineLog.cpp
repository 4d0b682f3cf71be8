/*
 * Connects the engine's log to its destination by installing a sink, a callback that gets a line's
 * level and text. attach() picks the error stream or a file; finish() closes the file and reports
 * whether the writes worked, and the destructor closes it if finish() did not.
 */
#include "shell/CommandLineLog.h"

#include "platform/core/Log.h"

CommandLineLog::~CommandLineLog() {
    if (file_) std::fclose(file_);
}

bool CommandLineLog::attach(eng::Log& log, const std::string& path, std::ostream& err, std::string& error) {
    if (path.empty()) {
        log.setSink([&err](eng::LogLevel level, const std::string& text) {
            if (level == eng::LogLevel::Error) err << "overtake: error: " << text << "\n";
        });
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = path + ": cannot write the log file";
        return false;
    }
    path_ = path;
    // Line by line, so a program watching the file (or a run killed part-way)
    // has every line logged so far.
    std::setvbuf(file_, nullptr, _IOLBF, 1 << 16);
    std::FILE* f = file_;
    log.setSink([f](eng::LogLevel level, const std::string& text) {
        std::fprintf(f, "%s %s\n", level == eng::LogLevel::Error ? "[error]" : "[info]", text.c_str());
    });
    return true;
}

bool CommandLineLog::finish(std::string& error) {
    if (!file_) return true;
    // The error flag has to be read before fclose() ends the stream; fclose() can fail too, as it
    // flushes what is still buffered.
    const bool failed = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!failed && closed) return true;
    error = path_ + ": the log could not be written completely";
    return false;
}
