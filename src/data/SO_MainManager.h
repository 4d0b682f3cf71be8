#pragma once
#include <memory>
#include <string>

#include "data/CallbackSlot.h"
#include "data/ControlTypes.h"
#include "data/DataAsset.h"
#include "data/Prefs.h"
#include "data/QualityLevels.h"

using DelegateControllerType = CallbackSlot<ControlTypes>;
using DelegateSfxSettings = CallbackSlot<>;

// The player's settings and the moment all player data is loaded from and
// saved to the preference store (driven by MainManager's life events).
class SO_MainManager : public DataAsset<SO_MainManager> {
public:
    static constexpr const char* ClassName = "SO_MainManager";

    ControlTypes ControlType = ControlTypes::Accelerometer;
    // The steering-change listener (the player car).
    DelegateControllerType DelControllerType;
    QualityLevels QualityLevel = QualityLevels::High;
    float SfxVolume = 1.0f;
    float MusicVolume = 1.0f;
    // The volume-change listener (the audio level applier), told about both volumes.
    DelegateSfxSettings DelSfxSettings;

    void FncAwake();
    void FncStart();
    void FncOnApplicationQuit();

    // On a store without "FirstGameRun": writes it and resets the catalogue.
    void FirstGameRun();
    void LoadData();
    void SaveData();
    void FncResetData();

    void FncChangeControls(ControlTypes controller);
    void UiChangeSfxSettings(float volume);
    void UiChangeMusicSettings(float volume);

    static std::shared_ptr<SO_MainManager> Parse(const DataAssetReader& reader, eng::Resources& resources);

private:
    // Where the in-run panel saves its steering choice.
    std::string controlKey = Prefs::playerControl;
};
