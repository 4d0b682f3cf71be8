/*
 * Caches the text of the last number shown and returns a reference to it, which the next call may
 * overwrite.
 */
#include "data/ShownNumber.h"

#include "data/NumberText.h"

const std::string& ShownNumber::Int(long long value) {
    // The kind is tested too, since int_ starts at 0 and a first Int(0) must still build its text.
    if (kind_ != Kind::Int || int_ != value) {
        kind_ = Kind::Int;
        int_ = value;
        text_.clear();
        NumberText::AppendInt(text_, value);
    }
    return text_;
}

const std::string& ShownNumber::fixed(double value, bool single, int decimals) {
    std::uint64_t shown = 0;
    if (!NumberText::FixedScaled(value, single, decimals, shown)) {
        // Only the shortest digits tell (near a half, or out of range).
        kind_ = Kind::None;
        // Casting back to float recovers the original value exactly and selects the float
        // overload.
        text_ = single ? NumberText::Fixed(static_cast<float>(value), decimals) : NumberText::Fixed(value, decimals);
        return text_;
    }
    // A value that rounds to zero drops its sign, so -0.001 at two decimals shares the text of 0.
    const bool negative = value < 0 && shown != 0;
    if (kind_ != Kind::Fixed || single_ != single || decimals_ != decimals || shown_ != shown || negative_ != negative) {
        kind_ = Kind::Fixed;
        single_ = single;
        decimals_ = decimals;
        shown_ = shown;
        negative_ = negative;
        text_ = NumberText::FixedText(shown, negative, decimals);
    }
    return text_;
}
