#pragma once
#include <string>

#include "platform/ads_sdk/AdOptions.h"

// The command-line options of the local ad networks: --ad-fill F (0 to 1),
// --ad-latency S (seconds, 0 to 3600) and --ad-fail none|load|show|both.
class AdCommandLine {
public:
    static bool handles(const std::string& option);
    // False with a message naming the option and the value when it is bad.
    static bool parse(const std::string& option, const std::string& value, eng::AdOptions& out, std::string& error);
    // Lines for the --help text.
    static const char* usage();
};
