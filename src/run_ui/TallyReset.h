#pragma once

// What both tallies do once their buttons slide in: clear the run statistics
// for the next run (the run controller resets the others at its start).
class TallyReset {
public:
    static void ClearRunStatistics();
};
