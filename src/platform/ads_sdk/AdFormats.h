#pragma once
#include <string>

namespace eng {

// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// A banner's size in density-independent units; adaptive and smart banners
// take the screen's full width.
struct AdSize {
    enum class Kind { Fixed, Adaptive, Smart };
    Kind kind = Kind::Fixed;
    int width = 320;
    int height = 50;

    static AdSize fixed(int w, int h) { return AdSize{Kind::Fixed, w, h}; }
    // Anchored adaptive banner, full width for the current orientation.
    static AdSize adaptiveFullWidth() { return AdSize{Kind::Adaptive, 0, 0}; }
    static AdSize smart() { return AdSize{Kind::Smart, 0, 0}; }
};

// How a video ad ended for the viewer.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// A promotion the local networks serve: one of the game's own levels or cars.
struct AdPromotion {
    std::string title;     // headline on the card, e.g. "DRIVE THROUGH SNOW"
    std::string subtitle;  // second line
    std::string sprite;    // picture on the card ("" draws the accent colour)
};

}  // namespace eng
