#pragma once
#include <ostream>

class CommandLineOptions;

namespace eng {
class Engine;
}

// `overtake --headless`: one level run without window or sound as the
// options say, its summary as JSON on `out`.
class HeadlessCommand {
public:
    // Exit status: 0 when the run is done, the usage error for a bad level,
    // car or script or a trace that could not be written (the message on `err`).
    static int run(eng::Engine& engine, const CommandLineOptions& options, std::ostream& out, std::ostream& err);
};
