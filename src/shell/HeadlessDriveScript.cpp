/*
 * Reads an input script into a list of actions ordered by time and hands them out as the clock
 * passes them. parseFile() opens the stream for parse(), which sends each line through parseLine()
 * and puts the position in front of its errors. parseLine() picks the row of actionReaders() whose
 * field the object carries and lets that row check the values and fill the action. takeDue() then
 * moves a cursor through the sorted list, so parsing has to be finished before the first call.
 */
#include "shell/HeadlessDriveScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace {

using nlohmann::json;

// A carriage return counts as blank because parseFile() opens the script in binary mode, where a
// CRLF line can keep its '\r'.
bool isBlankOrComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

// The type test comes first because get<double>() throws on anything that is not a number.
bool finiteNumber(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out);
}

using Action = HeadlessDriveScript::Action;
using Kind = HeadlessDriveScript::Kind;
using Pedal = HeadlessDriveScript::Pedal;

// How one action's line is read: the field that names the action, the other
// fields it may carry, and what it reads from them. Every action a script
// knows is one row of actionReaders().
struct ActionReader {
    const char* field;
    Kind kind;
    // Unused slots are null and are skipped when the permitted fields are gathered.
    std::array<const char*, 2> extraFields;
    // Reads `v` (the action field's value) and the extra fields of `line`.
    bool (*read)(const json& line, const json& v, Action& a, std::string& error);
};

// Shared by hold and release; `field` only serves the message. A value that is not a string ends
// in the same error as an unknown pedal, without get<std::string>() throwing.
bool readPedal(const char* field, const json& v, Action& a, std::string& error) {
    const std::string pedal = v.is_string() ? v.get<std::string>() : "";
    if (pedal == "accelerate") {
        a.pedal = Pedal::Accelerate;
    } else if (pedal == "brake") {
        a.pedal = Pedal::Brake;
    } else {
        error = std::string("\"") + field + "\" must be \"accelerate\" or \"brake\"";
        return false;
    }
    return true;
}

// Built on the first call and shared from then on. The order of the rows decides which of two
// conflicting actions is named first in the error.
const std::vector<ActionReader>& actionReaders() {
    static const std::vector<ActionReader> readers{
        {"hold", Kind::Hold, {},
         [](const json&, const json& v, Action& a, std::string& error) { return readPedal("hold", v, a, error); }},
        {"release", Kind::Release, {},
         [](const json&, const json& v, Action& a, std::string& error) { return readPedal("release", v, a, error); }},
        {"axis", Kind::Axis, {"value", nullptr},
         [](const json& line, const json& v, Action& a, std::string& error) {
             if (!v.is_string() || v.get<std::string>().empty()) {
                 error = "\"axis\" must name an axis, e.g. \"Horizontal\"";
                 return false;
             }
             a.name = v.get<std::string>();
             auto value = line.find("value");
             double d = 0;
             // The order of the tests matters: the end iterator is never dereferenced, and d is
             // compared only after finiteNumber() has filled it. Both limits pass, so 1 is
             // accepted and 1.01 refused.
             if (value == line.end() || !finiteNumber(*value, d) || d < -1 || d > 1) {
                 error = "\"axis\" needs \"value\", a number from -1 to 1";
                 return false;
             }
             a.value = static_cast<float>(d);
             return true;
         }},
        {"tilt", Kind::Tilt, {},
         [](const json&, const json& v, Action& a, std::string& error) {
             double d = 0;
             if (!finiteNumber(v, d)) {
                 error = "\"tilt\" must be a number (accelerometer x in g)";
                 return false;
             }
             a.value = static_cast<float>(d);
             return true;
         }},
        {"key", Kind::Key, {"down", nullptr},
         [](const json& line, const json& v, Action& a, std::string& error) {
             // The key is stored inside the condition, so a value that is not a string never
             // reaches keyFromName().
             if (!v.is_string() || (a.key = eng::keyFromName(v.get<std::string>())) == eng::Key::Unknown) {
                 error = "\"key\" must name a key, e.g. \"Space\", \"Left\", \"A\"";
                 return false;
             }
             auto down = line.find("down");
             if (down == line.end() || !down->is_boolean()) {
                 error = "\"key\" needs \"down\": true or false";
                 return false;
             }
             a.down = down->get<bool>();
             return true;
         }},
        {"drag", Kind::Drag, {"to", "duration"},
         [](const json& line, const json& v, Action& a, std::string& error) {
             // Needs exactly two finite numbers and leaves `out` untouched otherwise.
             auto point = [](const json& p, float (&out)[2]) {
                 double x = 0, y = 0;
                 if (!p.is_array() || p.size() != 2 || !finiteNumber(p[0], x) || !finiteNumber(p[1], y)) return false;
                 out[0] = static_cast<float>(x);
                 out[1] = static_cast<float>(y);
                 return true;
             };
             auto to = line.find("to");
             auto duration = line.find("duration");
             if (!point(v, a.from) || to == line.end() || !point(*to, a.to)) {
                 error = "\"drag\" and \"to\" must be screen points [x, y] in pixels";
                 return false;
             }
             // finiteNumber() writes straight into the action; a refused duration stays in
             // parseLine()'s local copy and does not reach the caller. Zero is allowed, and
             // HeadlessRun still gives such a drag one frame of movement.
             if (duration == line.end() || !finiteNumber(*duration, a.duration) || a.duration < 0 || a.duration > 60) {
                 error = "\"drag\" needs \"duration\", seconds from 0 to 60";
                 return false;
             }
             return true;
         }},
        {"tap", Kind::Tap, {},
         [](const json&, const json& v, Action& a, std::string& error) {
             if (!v.is_string() || v.get<std::string>().empty()) {
                 error = "\"tap\" must name an interface or 3D object, e.g. \"Btn_Pause\"";
                 return false;
             }
             a.name = v.get<std::string>();
             return true;
         }},
    };
    return readers;
}

}  // namespace

// The checks go from the outside in: syntax, object, time, a single action, its values, then stray
// fields. `action` is written only after all of them have passed.
bool HeadlessDriveScript::parseLine(const std::string& line, Action& action, bool& isAction, std::string& error) {
    isAction = false;
    if (isBlankOrComment(line)) return true;
    json j;
    try {
        j = json::parse(line);
    } catch (const json::exception& e) {
        // Numbers beyond a double's range are reported here too.
        error = "not valid JSON (" + eng::clipped(e.what(), 160) + ")";
        return false;
    }
    if (!j.is_object()) {
        error = "expected a JSON object such as {\"t\":0,\"hold\":\"accelerate\"}";
        return false;
    }

    Action a;
    auto t = j.find("t");
    if (t == j.end()) {
        error = "missing \"t\" (seconds since the run started)";
        return false;
    }
    if (!finiteNumber(*t, a.t) || a.t < 0) {
        error = "\"t\" must be a number of seconds, 0 or more";
        return false;
    }

    const ActionReader* reader = nullptr;
    // The search goes on after a match so that a second action on the line is noticed: with both
    // "hold" and "tap" present, it fails at the tap row while `reader` still points to hold.
    for (const ActionReader& r : actionReaders()) {
        if (!j.contains(r.field)) continue;
        if (reader) {
            error = std::string("one action per line: both \"") + reader->field + "\" and \"" + r.field + "\"";
            return false;
        }
        reader = &r;
    }
    if (!reader) {
        std::string names;
        for (const ActionReader& r : actionReaders()) names += std::string(names.empty() ? "" : ", ") + "\"" + r.field + "\"";
        error = "no action: expected one of " + names;
        return false;
    }

    // What is permitted depends on the action: for axis the set is t, axis and value, so a
    // "duration" beside them is refused.
    std::set<std::string> allowed{"t", reader->field};
    for (const char* extra : reader->extraFields)
        if (extra) allowed.insert(extra);
    a.kind = reader->kind;
    // operator[] on a non-const object would insert a missing field, but contains() has already
    // shown that this one exists.
    if (!reader->read(j, j[reader->field], a, error)) return false;

    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!allowed.count(it.key())) {
            error = "unknown field \"" + eng::clipped(it.key()) + "\"";
            return false;
        }
    }
    action = a;
    isAction = true;
    return true;
}

// On a bad line `out` is left with the actions read before it, still unsorted, so it is usable
// only after a true result.
bool HeadlessDriveScript::parse(std::istream& in, const std::string& source, HeadlessDriveScript& out,
                                std::string& error) {
    out = HeadlessDriveScript{};
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's real place in the script.
        ++number;
        Action a;
        bool isAction = false;
        std::string what;
        if (!parseLine(line, a, isAction, what)) {
            error = source + ":" + std::to_string(number) + ": " + what;
            return false;
        }
        if (!isAction) continue;
        a.line = number;
        out.actions_.push_back(a);
    }
    // getline() ends the loop at the end of the input and on a read error alike; without this test
    // a partly read script would pass as a whole one.
    if (in.bad()) {
        error = source + ": could not be read";
        return false;
    }
    // takeDue() stops at the first action that is not yet due, so an unsorted list would hold back
    // earlier actions. Lines at 5, 2 and 3 seconds are handed out as 2, 3, 5.
    std::stable_sort(out.actions_.begin(), out.actions_.end(),
                     [](const Action& x, const Action& y) { return x.t < y.t; });
    return true;
}

bool HeadlessDriveScript::parseFile(const std::string& path, HeadlessDriveScript& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the drive script";
        return false;
    }
    return parse(in, path, out, error);
}

// The cursor moves past each action it returns, so a second call with the same time gives nothing.
// With actions at 0, 0.5 and 2, takeDue(1) returns the first two and takeDue(2) the third.
std::vector<HeadlessDriveScript::Action> HeadlessDriveScript::takeDue(double seconds) {
    std::vector<Action> due;
    while (next_ < actions_.size() && actions_[next_].t <= seconds) due.push_back(actions_[next_++]);
    return due;
}
