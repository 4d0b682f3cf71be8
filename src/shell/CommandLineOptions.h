#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdOptions.h"

// The program's command line. Parsing checks the form of each value; whether
// a level or a car exists is checked once the content is known.
class CommandLineOptions {
public:
    bool help = false;
    bool version = false;
    bool headless = false;
    // Scene to start in; empty: build index 0 (window), or --scene (headless).
    std::string level;
    // Headless: the scene to start at, by name or build index; a run started
    // here follows the scene changes.
    std::string scene;
    // Catalogue index of the car to drive; empty: the saved selection.
    std::optional<int> car;
    // The game's random seed: headless runs use it as given (1 unless told);
    // a window uses it only when --seed was given (see windowSeed).
    std::uint32_t seed = 1;
    bool seedGiven = false;
    // Game seconds after which a headless run ends.
    double seconds = 600;
    bool secondsGiven = false;
    // "autopilot", a script path, or empty (no input at all).
    std::string drive;
    // Game seconds the autopilot dodges traffic before it lets the run end in a crash.
    double autopilotSeconds = 90;
    bool autopilotSecondsGiven = false;
    std::string trace;
    std::string log;
    // Folder of the preference file; empty: the user's data folder.
    std::string dataDir;
    bool noTraffic = false;
    // The local ad networks (their seed is --seed).
    eng::AdOptions ads;

    // Exit status for a bad command line (and for bad inputs found later).
    static constexpr int UsageError = 2;

    // Reads the arguments after the program name. False with a message naming
    // the option when an option is unknown, lacks its value or has a bad one.
    static bool parse(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error);
    // The seed a window plays with: --seed when given, otherwise one mixed
    // from `clockTicks` (the launch's clock reading), so each launch shows
    // other traffic.
    std::uint32_t windowSeed(std::uint64_t clockTicks) const;
    // The --help text.
    static std::string usage();
    // Writes "overtake: <message>" on its own line to `err` and gives back `status`.
    static int fail(std::ostream& err, const std::string& message, int status = UsageError);
};
