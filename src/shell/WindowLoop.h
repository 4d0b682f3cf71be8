#pragma once
#include <ostream>
#include <string>

class CommandLineOptions;

namespace eng {
class Engine;
}

// `overtake` with a display: opens the window at the scene the options name
// (build index 0 without one), building it while the window and its GL
// context are made, and steps frames until the window closes, the game quits
// or SIGTERM / SIGINT arrives (then the quit save still runs). With --trace,
// every level the window shows is sampled as a headless run would be.
class WindowLoop {
public:
    // Exit status: 0 when the window closed, 1 when no window (or first
    // scene) could be made, the usage error for an unknown scene or car.
    // Exit status when another window of the game has the data folder open.
    static constexpr int FolderInUse = 3;
    // Returned where the page's frames go on running the game after run()
    // (the browser): the engine must then outlive the caller.
    static constexpr int RunsInPage = -1;

    static int run(eng::Engine& engine, const CommandLineOptions& options, const std::string& dataDir,
                   std::ostream& err);
};
