#pragma once

// Names of ten preference keys; each value equals its name.
struct Prefs {
    static constexpr const char* FirstGameRun = "FirstGameRun";
    static constexpr const char* MoneyInBank = "MoneyInBank";
    static constexpr const char* ControllerType = "ControllerType";
    static constexpr const char* SelectedCarIndex = "SelectedCarIndex";
    static constexpr const char* SelectedColorIndex = "SelectedColorIndex";
    static constexpr const char* SelectedWheelIndex = "SelectedWheelIndex";
    static constexpr const char* TutorialShowTimes = "TutorialShowTimes";
    static constexpr const char* QualityLevel = "QualityLevel";
    static constexpr const char* SfxVolume = "SfxVolume";
    static constexpr const char* MusicVolume = "MusicVolume";
};
