#pragma once

// Graphics quality; the value is the platform's quality level index.
enum class QualityLevels : int {
    Low = 0,
    Medium = 1,
    High = 2,
    Ultra = 3,
};
