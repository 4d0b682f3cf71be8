#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "platform/input/Key.h"

// An input script for a headless run: JSON Lines, one action per line at a
// time t in seconds since the run started. Blank lines and lines starting
// with '#' are ignored. The actions a line may hold are read in one table
// (HeadlessDriveScript.cpp, actionReaders); a new action is a row there, a
// Kind here and a case where the run applies it.
//   {"t":0,"hold":"accelerate"}      {"t":9,"release":"accelerate"}   (also "brake")
//   {"t":4,"axis":"Horizontal","value":0.5}
//   {"t":30,"tilt":0.2}              accelerometer x
//   {"t":2,"key":"Space","down":true}
//   {"t":12,"tap":"Btn_Pause"}       press and release over a named interface or 3D object
//   {"t":3,"drag":[600,300],"to":[900,320],"duration":0.5}   a pointer drag, screen pixels (origin bottom-left)
class HeadlessDriveScript {
public:
    enum class Kind { Hold, Release, Axis, Tilt, Key, Tap, Drag };
    enum class Pedal { Accelerate, Brake };

    struct Action {
        double t = 0;
        Kind kind = Kind::Hold;
        Pedal pedal = Pedal::Accelerate;  // Hold, Release
        std::string name;                 // Axis: the axis; Tap: the object
        float value = 0;                  // Axis, Tilt
        eng::Key key = eng::Key::Unknown; // Key
        bool down = false;                // Key
        float from[2] = {0, 0}, to[2] = {0, 0};  // Drag: screen pixels
        double duration = 0;              // Drag: seconds from press to release
        std::size_t line = 0;             // 1-based line in the script
    };

    // Reads a whole script. On the first bad line returns false with
    // "<source>:<line>: <what is wrong>" in `error`.
    static bool parse(std::istream& in, const std::string& source, HeadlessDriveScript& out, std::string& error);
    static bool parseFile(const std::string& path, HeadlessDriveScript& out, std::string& error);
    // One line; false with what is wrong (without the position) in `error`.
    // A blank or comment line gives true and sets `isAction` false.
    static bool parseLine(const std::string& line, Action& action, bool& isAction, std::string& error);

    // Actions in order of time; equal times keep the order of the lines.
    const std::vector<Action>& actions() const { return actions_; }

    // The actions due at or before `seconds` not yet handed out, in order.
    std::vector<Action> takeDue(double seconds);
    bool finished() const { return next_ >= actions_.size(); }

private:
    std::vector<Action> actions_;
    std::size_t next_ = 0;
};
