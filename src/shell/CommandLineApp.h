#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
class Engine;
}
class CommandLineOptions;

// The program: reads the command line, prepares the engine (content,
// preference file, data assets) and either opens the window or runs one
// level headless. Exit status 0 when done, 1 when no window can be opened,
// 2 for a bad command line or a bad input (level, car, script, data asset),
// 3 when another window of the game has the data folder open.
class CommandLineApp {
public:
    // Registers scenes, templates and clips with an engine.
    using ContentRegistrar = std::function<void(eng::Engine&)>;

    static int main(int argc, char** argv, const ContentRegistrar& registerContent);
    // `args` without the program name; the summary and --help go to `out`,
    // messages to `err`.
    static int run(const std::vector<std::string>& args, const ContentRegistrar& registerContent, std::ostream& out,
                   std::ostream& err);

    // $XDG_DATA_HOME/overtake, else ~/.local/share/overtake; empty when neither is known.
    static std::string defaultDataDir();

private:
    static int runWithEngine(eng::Engine& engine, const CommandLineOptions& options, const std::string& dataDir,
                             const ContentRegistrar& registerContent, std::ostream& out, std::ostream& err);
};
