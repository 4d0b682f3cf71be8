#pragma once
#include <string>
#include <utility>

#include "platform/ui/Graphic.h"

namespace eng {

// A text label drawn inside its rect.
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    // In layout units (scaled with the canvas like every other size).
    int fontSize() const { return fontSize_; }
    // Never below 1.
    void setFontSize(int size);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void setBold(bool b) { bold_ = b; }
    // A thin ring of this colour around the glyphs, so the text reads over any
    // ground; none while its alpha is 0 (the default). It fades with the text.
    const Color& outline() const { return outline_; }
    void setOutline(const Color& c) { outline_ = c; }

private:
    std::string text_;
    int fontSize_ = 14;
    Alignment alignment_ = Alignment::UpperLeft;
    bool bold_ = false;
    Color outline_{0, 0, 0, 0};
};

} // namespace eng
