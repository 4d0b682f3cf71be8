/*
 * Estimates the size of a text block from character and line counts, without consulting font
 * metrics. localBounds() caches the estimate with the fields it came from, and worldBounds()
 * carries it through the object's transform. A new field that affects measure() must also be
 * compared and stored in localBounds().
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Transform.h"

namespace eng {

float TextMesh::lineHeight() const {
    // Any fontSize of 0 or less falls back to the default: 1 * 13 * 0.1 gives a height of 1.3.
    return characterSize * static_cast<float>(fontSize > 0 ? fontSize : defaultFontSize) * lineUnit;
}

// Empty text counts as one line, and a trailing newline adds one.
int TextMesh::lineCount() const { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

int TextMesh::longestLine() const {
    int longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            current = 0;
            continue;
        }
        // Continuation bytes of UTF-8 do not start a character.
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    return longest;
}

Bounds TextMesh::localBounds() const {
    // Compared by bits so that a changed value always measures again.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (!measuredValid_ || fontSize != measuredFontSize_ || !same(characterSize, measuredCharacterSize_) ||
        !same(lineSpacing, measuredLineSpacing_) || anchor != measuredAnchor_ || text != measuredText_) {
        measured_ = measure();
        measuredText_ = text;
        measuredFontSize_ = fontSize;
        measuredCharacterSize_ = characterSize;
        measuredLineSpacing_ = lineSpacing;
        measuredAnchor_ = anchor;
        measuredValid_ = true;
    }
    return measured_;
}

// Relies on TextAnchor's row-by-row order. Default fields with "ab\nabcd" and MiddleCenter (4, so
// column 1, row 1) give w = 4 * 1.3 * 0.55 = 2.86 and h = 2.6, a box from (-1.43, -1.3) to (1.43,
// 1.3).
Bounds TextMesh::measure() const {
    const float lh = lineHeight();
    const float w = static_cast<float>(longestLine()) * lh * advanceRatio;
    const float h = lh + static_cast<float>(lineCount() - 1) * lh * lineSpacing;
    const int a = static_cast<int>(anchor);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float x0 = column == 0 ? 0.0f : (column == 1 ? -w * 0.5f : -w);
    const float y1 = row == 0 ? 0.0f : (row == 1 ? h * 0.5f : h);
    return {Vec3(x0, y1 - h, 0), Vec3(x0 + w, y1, 0)};
}

std::optional<Bounds> TextMesh::worldBounds() const { return boundsThroughTransform(localBounds()); }

}  // namespace eng
