#pragma once
#include <cstdio>
#include <ostream>
#include <string>

namespace eng {
class Log;
}

// Where the program's log lines go: all of them to the file --log names, or
// the errors alone to the error stream. Make it before the engine it serves
// and keep it until after: the engine logs while it shuts down.
class CommandLineLog {
public:
    CommandLineLog() = default;
    ~CommandLineLog();
    CommandLineLog(const CommandLineLog&) = delete;
    CommandLineLog& operator=(const CommandLineLog&) = delete;

    // Sends the lines of `log` to the file at `path` (emptied first) or, for
    // an empty path, its errors to `err`. False with the message when the
    // file cannot be written.
    bool attach(eng::Log& log, const std::string& path, std::ostream& err, std::string& error);
    // Closes the log file; false with the message when some line could not be
    // written (a full disk). Call it after the engine is gone.
    bool finish(std::string& error);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};
