/*
 * Checks how sound levels travel from the settings object to the audio sources. A handler
 * registers its sources with the manager when its object becomes active and removes them when it
 * becomes inactive; the manager applies the levels at its start and again whenever the settings
 * notify it. Writing a level field directly notifies nobody, while the UiChange calls do, and the
 * tests use that difference to tell which step changed a source. Settings and manager are reached
 * through static instances, so each test begins by resetting them. The last tests cover the data
 * asset that applies levels in a similar way.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Resources.h"
#include "sound/AudioHandler.h"
#include "sound/SO_AudioManager.h"
#include "sound/SoundTestSupport.h"

namespace {

struct AudioManagerTest : ::testing::Test {
    eng::Engine engine;
    SO_MainManager* settings = nullptr;

    void SetUp() override {
        // The statics are cleared first, so the instance fetched below cannot be left over from an
        // earlier test.
        soundtest::resetStatics();
        soundtest::addScenes(engine);
        engine.loadSceneNow(2);
        settings = SO_MainManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use settings
        // without checking it.
        ASSERT_NE(settings, nullptr);
    }

    // Asks for the instance on each call instead of keeping a pointer, because some tests destroy
    // or replace the manager.
    AudioManager& manager() { return *AudioManager::Instance(); }

    // An object with `count` sources and a handler of the given type, made active.
    eng::GameObject& handled(AudioHandler::AudioTypes type, int count = 1, const std::string& name = "Src") {
        eng::GameObject& o = engine.createObject(name);
        // Kept inactive while it is put together. Activation is when the handler registers, and by
        // then all sources and the type have to be in place.
        o.setActive(false);
        for (int i = 0; i < count; ++i) {
            auto& s = o.addComponent<eng::AudioSource>();
            s.setClip(soundtest::clip(name));
            s.setLoop(true);
        }
        o.addComponent<AudioHandler>().AudioType = type;
        o.setActive(true);
        return o;
    }
    // Picks a source by its position among the object's components; the index is not checked.
    static eng::AudioSource& source(eng::GameObject& o, int i = 0) { return *o.getComponents<eng::AudioSource>()[i]; }
};

using Types = AudioHandler::AudioTypes;

TEST_F(AudioManagerTest, HandlerRegistersEffectSourcesAtTheEffectsLevel) {
    settings->SfxVolume = 0.6f;
    eng::GameObject& fx = handled(Types::Sfx, 2);
    ASSERT_EQ(manager().GameSfx.size(), 2u);
    EXPECT_EQ(fx.getComponent<AudioHandler>()->audioSources.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(source(fx, i).volume(), 0.6f);
        EXPECT_TRUE(source(fx, i).enabled());
    }

    // Affects only sources registered from now on, as a direct write sends no notification.
    settings->SfxVolume = 0;
    eng::GameObject& off = handled(Types::Sfx, 1, "Off");
    EXPECT_FLOAT_EQ(source(off).volume(), 0);
    EXPECT_FALSE(source(off).enabled()) << "a source met at level 0 starts disabled";
    // A disabled source is registered all the same: two from the first object and one from this.
    EXPECT_EQ(manager().GameSfx.size(), 3u);
}

// A level of 0 silences the effects by volume; a rise enables the disabled ones.
TEST_F(AudioManagerTest, EffectsLevelSetsVolumesAndOnlyEverEnables) {
    eng::GameObject& on = handled(Types::Sfx);
    settings->SfxVolume = 0;
    eng::GameObject& off = handled(Types::Sfx, 1, "Off");
    ASSERT_FALSE(source(off).enabled());

    // Applies the level of 0 by hand, before the manager has started.
    manager().FncCheckAudioSettings();
    EXPECT_FLOAT_EQ(source(on).volume(), 0);
    EXPECT_TRUE(source(on).enabled()) << "effects are never disabled by the level";
    EXPECT_TRUE(source(off).enabled()) << "a disabled effect source is enabled by any application";

    engine.frame(1.0 / 60);            // the manager starts and listens to the settings
    settings->UiChangeSfxSettings(1);  // through the settings' notification
    EXPECT_FLOAT_EQ(source(on).volume(), 1);
    EXPECT_FLOAT_EQ(source(off).volume(), 1);
}

TEST_F(AudioManagerTest, MusicPausesAtZeroAndResumesAboveStayingEnabled) {
    eng::GameObject& music = handled(Types::Music, 1, "Music");
    // Lets the manager start, so that the settings calls below reach it.
    engine.frame(1.0 / 60);
    ASSERT_EQ(manager().GameMusic.get(), &source(music));
    ASSERT_TRUE(source(music).isPlaying());

    // Music is paused as well as silenced, and it stays enabled so that a later rise can resume
    // it.
    settings->UiChangeMusicSettings(0);
    EXPECT_TRUE(source(music).isPaused());
    EXPECT_TRUE(source(music).enabled());
    EXPECT_FLOAT_EQ(source(music).volume(), 0);

    settings->UiChangeMusicSettings(1);
    EXPECT_FALSE(source(music).isPaused());
    EXPECT_TRUE(source(music).isPlaying());
    EXPECT_FLOAT_EQ(source(music).volume(), 1);
}

TEST_F(AudioManagerTest, MusicDisabledAtActivationIsNotEnabledByARiseAlone) {
    manager();
    engine.frame(1.0 / 60);  // the manager has started before the music comes up
    // Set without notifying, so the music meets the level of 0 only when it is activated.
    settings->MusicVolume = 0;
    eng::GameObject& music = handled(Types::Music, 1, "Music");
    EXPECT_FALSE(source(music).enabled());

    settings->UiChangeMusicSettings(1);
    // Unlike an effect source, disabled music gets the new volume but stays disabled.
    EXPECT_FALSE(source(music).enabled());
    EXPECT_FLOAT_EQ(source(music).volume(), 1);

    // A drop to 0 enables it, paused.
    settings->UiChangeMusicSettings(0);
    EXPECT_TRUE(source(music).enabled());
    EXPECT_TRUE(source(music).isPaused());
    EXPECT_FALSE(source(music).isPlaying());
}

TEST_F(AudioManagerTest, InactiveHandlersLeaveAndDestroyedSourcesAreSkipped) {
    eng::GameObject& a = handled(Types::Sfx, 1, "A");
    eng::GameObject& b = handled(Types::Sfx, 1, "B");
    eng::GameObject& music = handled(Types::Music, 1, "Music");
    ASSERT_EQ(manager().GameSfx.size(), 2u);

    // Leaving takes out only the object's own entry, so the source of b is the one that remains.
    a.setActive(false);
    ASSERT_EQ(manager().GameSfx.size(), 1u);
    EXPECT_EQ(manager().GameSfx[0].get(), &source(b));
    music.setActive(false);
    EXPECT_FALSE(manager().GameMusic);

    a.setActive(true);
    EXPECT_EQ(manager().GameSfx.size(), 2u) << "it registers again";

    // Destroys the source but not its object or handler, so nothing unregisters and the manager is
    // left with an entry whose target is gone.
    engine.destroyImmediate(source(b));
    settings->SfxVolume = 0.25f;
    manager().FncCheckAudioSettings();  // the dead entry is skipped
    EXPECT_FLOAT_EQ(source(a).volume(), 0.25f);
    manager().GameMusic.reset();
    manager().ChangeMultiMusicSettings(0);  // no music: nothing happens
}

TEST_F(AudioManagerTest, HandlerLeavingWithoutAManagerCreatesNone) {
    eng::GameObject& a = handled(Types::Sfx);
    eng::GameObject* holder = &manager().gameObject();
    engine.destroyImmediate(*holder);
    // Clears the static reference as well, so that the handler leaves with no manager to be found.
    AudioManager::ResetStatics();
    a.setActive(false);
    EXPECT_EQ(engine.findObjectOfType<AudioManager>(), nullptr);
}

// The scene's manager applies the levels at start and becomes the settings'
// only listener; a new scene's manager replaces the old one.
TEST_F(AudioManagerTest, StartAppliesTheLevelsAndTakesOverTheNotification) {
    settings->SfxVolume = 0;
    eng::GameObject& fx = handled(Types::Sfx);
    // A handle rather than a pointer, since it can still be asked whether its target exists after
    // the scene change.
    const eng::Ref<AudioManager> first(&manager());
    // The source was disabled when met at 0. With no notification sent, only the manager's start
    // can enable it and set 0.5.
    settings->SfxVolume = 0.5f;
    engine.frame(1.0 / 60);
    EXPECT_TRUE(source(fx).enabled()) << "applied once at start";
    EXPECT_FLOAT_EQ(source(fx).volume(), 0.5f);
    EXPECT_TRUE(settings->DelSfxSettings.isSet());

    engine.loadSceneNow(3);
    AudioManager::ResetStatics();
    // The first scene's effect goes with its scene, so the new manager needs a source of its own.
    eng::GameObject& fx2 = handled(Types::Sfx, 1, "Fx2");
    const eng::Ref<AudioManager> second(&manager());
    // By handle: the new manager may sit at the old one's address.
    EXPECT_FALSE(first) << "the first scene's manager is gone";
    EXPECT_TRUE(second);
    EXPECT_FALSE(second.sameTarget(first));
    engine.frame(1.0 / 60);
    // Reaching fx2 shows that the notification now leads to the second manager.
    settings->UiChangeSfxSettings(0.75f);
    EXPECT_FLOAT_EQ(source(fx2).volume(), 0.75f);
}

// SoundController's start asks the scene's manager to apply the levels.
TEST_F(AudioManagerTest, SoundControllerStartAppliesTheLevels) {
    settings->SfxVolume = 0;
    eng::GameObject& fx = handled(Types::Sfx);
    settings->SfxVolume = 0.3f;
    soundtest::SoundRig rig(engine);
    // Called by hand instead of through a frame, so the manager's own start is not what applies
    // the level.
    rig.sc->onStart();
    EXPECT_FLOAT_EQ(source(fx).volume(), 0.3f);
    EXPECT_TRUE(source(fx).enabled());
}

// The asset copy of the applier never enables a source.
TEST_F(AudioManagerTest, AssetApplierSetsLevelsButNeverEnables) {
    SO_AudioManager asset;
    settings->SfxVolume = 0;
    settings->MusicVolume = 0;
    eng::GameObject& fx = handled(Types::Sfx);
    eng::GameObject& music = handled(Types::Music, 1, "Music");
    // Handlers register with the manager, not with this local asset, so its lists are filled by
    // hand.
    asset.GameSfx.push_back(&source(fx));
    asset.GameMusic = &source(music);
    settings->SfxVolume = 0.4f;
    asset.FncCheckAudioSettings();
    EXPECT_FLOAT_EQ(source(fx).volume(), 0.4f);
    // The scene's manager would have enabled this source; the asset changes only its volume.
    EXPECT_FALSE(source(fx).enabled());
    EXPECT_FALSE(source(music).enabled());
    EXPECT_TRUE(source(music).isPaused());
    asset.ChangeMultiMusicSettings(1);
    EXPECT_FALSE(source(music).isPaused());
    // A rise ends the pause and still leaves the source disabled.
    EXPECT_FALSE(source(music).enabled());
}

TEST_F(AudioManagerTest, AssetReadsClipsByPathAndItsConstants) {
    // The JSON refers to clips by path, so the clip has to be in the resources before parsing.
    engine.resources().add<eng::AudioClip>("Sounds/click", soundtest::clip("click"));
    const nlohmann::json json = {{"type", "SO_AudioManager"},
                                 {"ButtonClick", "Sounds/click"},
                                 {"MusicClips", {"Sounds/click"}},
                                 {"BasePitch", 0.1},
                                 {"RPM", 3}};
    auto asset = SO_AudioManager::Parse(DataAssetReader("SO_AudioManager.json", json), engine.resources());
    ASSERT_TRUE(asset->ButtonClick);
    EXPECT_EQ(asset->ButtonClick->name, "click");
    ASSERT_EQ(asset->MusicClips.size(), 1u);
    EXPECT_FLOAT_EQ(asset->BasePitch, 0.1f);
    EXPECT_FLOAT_EQ(asset->RPM, 3);
    // A field absent from the JSON stays empty and is no error.
    EXPECT_FALSE(asset->Slider);

    // Differs from ButtonClick only in the case of one letter. An unknown key must raise an error,
    // so a typing mistake is not silently ignored.
    const nlohmann::json misspelt = {{"type", "SO_AudioManager"}, {"Buttonclick", "Sounds/click"}};
    EXPECT_THROW(SO_AudioManager::Parse(DataAssetReader("SO_AudioManager.json", misspelt), engine.resources()),
                 eng::DataAssetError);
}

}  // namespace
