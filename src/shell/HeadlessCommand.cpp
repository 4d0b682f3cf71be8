/*
 * Turns the parsed command line into one headless run: it copies the options over, lets prepare()
 * reject bad input before the level is loaded, then runs and prints the summary.
 */
#include "shell/HeadlessCommand.h"

#include <string>

#include "shell/CommandLineOptions.h"
#include "shell/HeadlessRun.h"

int HeadlessCommand::run(eng::Engine& engine, const CommandLineOptions& options, std::ostream& out, std::ostream& err) {
    HeadlessRun::Options run;
    run.level = options.level;
    run.scene = options.scene;
    run.car = options.car;
    run.seed = options.seed;
    run.seconds = options.seconds;
    run.drive = options.drive;
    run.autopilotSeconds = options.autopilotSeconds;
    run.trace = options.trace;
    run.noTraffic = options.noTraffic;
    HeadlessRun headless(engine, run);
    std::string error;
    if (!headless.prepare(error)) return CommandLineOptions::fail(err, error);
    const HeadlessRun::Summary summary = headless.run();
    out << summary.json() << std::flush;
    // Checked after the summary is out, so a run whose trace failed still delivers its figures and
    // differs only in message and exit status.
    if (headless.traceFailed())
        return CommandLineOptions::fail(err, options.trace + ": the trace could not be written completely");
    return 0;
}
