// The end-of-run tallies: the panel one of UiGamePlay and the classic EndScoreDisplayer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RunUiTestSupport.h"
#include "platform/render/TextMesh.h"
#include "run_ui/EndScoreDisplayer.h"

using runui::RunScene;

namespace {

// The run controller's final figures. The total is the doubled sum ("CashDoubler"
// was 1): the tally shows it as given and never recomputes it.
struct Figures {
    // 1235.2 sits just above the best of 1234 used in the tests, so it is a new record. Rounding
    // it for display and cutting it for storage both give 1235.
    float finalScore = 1235.2f;
    double distanceTravelled = 3.456;
    int distanceCash = 345;
    float totalHighSpeed = 12.5f;
    int highSpeedCash = 62;
    float totalOvertakes = 7;
    int overtakesCash = 70;
    int checkpointsCount = 1;
    int checkpointsCash = 100;
    // The four cash parts above add up to 577, and twice that is 1154. A tally that worked the
    // total out from those parts would therefore not match the 1156 expected in the tests.
    int totalCash = 1156;

    // Writes the figures into static fields, where the tally reads them. They outlive the scene,
    // so a test has to publish its own figures before it starts a tally, and can change single
    // fields of its copy first.
    void publish() const {
        GamePlayController::finalScore = finalScore;
        GamePlayController::distanceTravelled = distanceTravelled;
        // With this one at zero, the expected "3.46Km" can only come from distanceTravelled.
        GamePlayController::distTraveled = 0;
        GamePlayController::distanceCash = distanceCash;
        GamePlayController::totalHighSpeed = totalHighSpeed;
        GamePlayController::highSpeedCash = highSpeedCash;
        GamePlayController::totalOvertakes = totalOvertakes;
        GamePlayController::overtakesCash = overtakesCash;
        GamePlayController::checkpointsCount = checkpointsCount;
        GamePlayController::checkpointsCash = checkpointsCash;
        GamePlayController::totalCash = totalCash;
        // These three are not shown by the tally. They get non-zero values so that the later
        // checks for a reset to zero can fail.
        GamePlayController::checkpointOffset = 4.0;
        CarController::distanceToZeroOnZ = 12;
        CarController::thisPosition = eng::Vec3(271.5f, 0.5f, 3468);
    }
};

// Turns a vector into text with six decimals per axis, so comparing two results means equality to
// six decimals, and a failed check prints the coordinates. There is no wider tolerance: an
// animation has to land on its target, not just near it.
std::string str(const eng::Vec3& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

std::string text(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<none>"; }

}  // namespace

// ---------------------------------------------------------------- panel tally

TEST(UiGamePlayTally, RevealsPaysOnceRecordsTheBestAndSlidesTheButtonsIn) {
    // Declared outside the inner block so that the preference file is still there after the scene
    // is destroyed and can be opened a second time at the end.
    runui::TempDir dir;
    {
        RunScene s(dir.prefsFile());
        // Both values are stored before the scene opens, so they are in place when its start-up
        // code runs.
        s.engine.prefs().setInt("MoneyInBank", 1000);
        s.engine.prefs().setInt("highwayHighScore", 1234);
        s.open();
        s.frames(30);
        Figures().publish();
        const UiGamePlay::ClsTexts& t = s.ui->Ui.Texts;
        // Game time at the moment the run ends. The times passed to runUntil below are seconds
        // after this point, not after the scene's start, which lies 30 frames earlier.
        const double t0 = s.engine.time().time();

        s.ui->FncLevelComplete();
        // Opened: panels switched, buttons out of view, cash paid at once.
        EXPECT_FALSE(s.gamePlay->activeSelf());
        EXPECT_FALSE(s.pause->activeSelf());
        EXPECT_TRUE(s.levelComplete->activeSelf());
        // The sticker waits at five times its own scale and shrinks back to it once shown; the
        // check at 2.75 s expects the original scale again.
        EXPECT_EQ(str(s.sticker->transform().localScale()), str(s.stickerScale * 5.0f));
        // The two buttons wait on opposite sides, Replay 4000 to the right of its home and
        // MainMenu 4000 to the left, and each slides back to the position recorded at scene start.
        EXPECT_EQ(str(s.replay->transform().localPosition()), str(s.replayHome + eng::Vec3(4000, 0, 0)));
        EXPECT_EQ(str(s.mainMenu->transform().localPosition()), str(s.mainMenuHome - eng::Vec3(4000, 0, 0)));
        EXPECT_EQ(text(t.TotalCashEarned), "0");
        EXPECT_EQ(text(t.ResultDistance), "0");
        EXPECT_EQ(text(t.ResultOverTakes), "0");
        // 1000 + 1156 = 2156 is in the store before a single frame has run, so the payment does
        // not depend on the animation reaching its end. Only the text still shows the old balance.
        EXPECT_EQ(s.engine.prefs().getInt("MoneyInBank"), 2156);
        EXPECT_EQ(text(t.MoneyInBank), "1000") << "the balance counts up with the cash";
        EXPECT_FALSE(s.bgSounds->activeSelf());
        EXPECT_EQ(s.played(s.crash), 1);
        EXPECT_EQ(text(t.ResultScore), "");

        // The checks stand 0.05 s before and after the step at 0.8 s. That leaves room for the
        // step to fall on the nearest frame while still catching one that comes clearly early or
        // late.
        s.runUntil(t0, 0.75);
        EXPECT_EQ(text(t.ResultScore), "") << "score comes at 0.8 s";
        EXPECT_FALSE(s.sticker->activeSelf());

        s.runUntil(t0, 0.85);
        EXPECT_EQ(text(t.ResultScore), "1235");
        EXPECT_EQ(text(t.Distance), "3.46Km");
        EXPECT_EQ(text(t.ResultDistance), "3.46Km");
        EXPECT_EQ(text(t.RewardDistance), "345");
        EXPECT_TRUE(s.sticker->activeSelf());
        EXPECT_EQ(s.engine.prefs().getInt("highwayHighScore"), 1235) << "stored truncated";
        // One coin sound goes with each revealed row: one by now, two after the high speed row and
        // four once the checkpoints row is in.
        EXPECT_EQ(s.played(s.coin), 1);
        EXPECT_EQ(text(t.ResultHighSpeed), "");

        s.runUntil(t0, 1.15);
        EXPECT_EQ(text(t.ResultHighSpeed), "12.50's");
        EXPECT_EQ(text(t.RewardHighSpeed), "62");
        // The rows do not share a starting text: the overtakes result starts at "0", while score,
        // high speed and checkpoints start empty. A row not yet revealed has to be checked against
        // its own starting text.
        EXPECT_EQ(text(t.ResultOverTakes), "0");
        EXPECT_EQ(s.played(s.coin), 2);
        EXPECT_EQ(t.TotalCashEarned->color(), eng::Color::white()) << "the red fade starts at 1.2 s";

        s.runUntil(t0, 1.45);
        EXPECT_EQ(text(t.ResultOverTakes), "7");
        EXPECT_EQ(text(t.RewardOverTakes), "70");
        EXPECT_EQ(text(t.ResultCheckPoints), "");

        s.runUntil(t0, 1.75);
        EXPECT_EQ(text(t.ResultCheckPoints), "1");
        EXPECT_EQ(text(t.RewardCheckPoints), "100");
        EXPECT_EQ(s.played(s.coin), 4);

        s.runUntil(t0, 2.15);
        EXPECT_EQ(text(t.TotalCashEarned), "0") << "the count-up starts at 2.2 s";
        EXPECT_EQ(s.played(s.coin2), 0);

        s.runUntil(t0, 2.45);
        // The exact number depends on which frame falls nearest to 2.45 s, so only an open range
        // is checked. The balance must then match whatever is on screen: with 500 showing as cash,
        // it has to read 1500.
        const int midway = std::stoi(text(t.TotalCashEarned));
        EXPECT_GT(midway, 0);
        EXPECT_LT(midway, 1156);
        EXPECT_EQ(text(t.MoneyInBank), std::to_string(1000 + midway));
        EXPECT_EQ(GamePlayController::checkpointsCash, 100) << "statistics kept until the buttons step";

        s.runUntil(t0, 2.75);
        EXPECT_EQ(text(t.TotalCashEarned), "1156");
        EXPECT_EQ(text(t.MoneyInBank), "2156") << "ends at the stored balance";
        // Kept for the check at 3.9 s, where an unchanged number of coin sounds shows that the
        // count-up did not start again. The lower bound of 25 leaves some room in the number of
        // frames.
        const int updates = s.played(s.coin2);
        EXPECT_GE(updates, 25) << "one coin sound per update of the count-up";
        EXPECT_EQ(s.played(s.slider), 1);
        // Run statistics reset for the next run; the totals stay for the controller.
        EXPECT_EQ(GamePlayController::checkpointOffset, 0.0);
        EXPECT_EQ(GamePlayController::checkpointsCash, 0);
        EXPECT_EQ(GamePlayController::checkpointsCount, 0);
        EXPECT_EQ(GamePlayController::distanceCash, 0);
        EXPECT_EQ(GamePlayController::highSpeedCash, 0);
        EXPECT_EQ(GamePlayController::overtakesCash, 0);
        EXPECT_EQ(CarController::distanceToZeroOnZ, 0.0f);
        EXPECT_EQ(str(CarController::thisPosition), str(eng::Vec3(0, 0, 0)));
        // These totals must survive the reset above. Clearing them along with the per-run
        // statistics would take them away from the controller, which still needs them after the
        // tally.
        EXPECT_EQ(GamePlayController::totalCash, 1156);
        EXPECT_FLOAT_EQ(GamePlayController::finalScore, 1235.2f);
        EXPECT_FLOAT_EQ(GamePlayController::totalHighSpeed, 12.5f);
        EXPECT_FLOAT_EQ(GamePlayController::totalOvertakes, 7);
        EXPECT_DOUBLE_EQ(GamePlayController::distanceTravelled, 3.456);
        EXPECT_EQ(t.TotalCashEarned->color(), eng::Color::red());
        EXPECT_EQ(t.Distance->color(), eng::Color::red());
        EXPECT_EQ(str(s.sticker->transform().localScale()), str(s.stickerScale));

        s.runUntil(t0, 3.25);
        // Replay is already home while MainMenu is still on its way, so the two slides overlap in
        // the tally but do not end together.
        EXPECT_EQ(str(s.replay->transform().localPosition()), str(s.replayHome));
        EXPECT_NE(str(s.mainMenu->transform().localPosition()), str(s.mainMenuHome)) << "follows 0.6 s later";
        s.runUntil(t0, 3.9);
        EXPECT_EQ(str(s.mainMenu->transform().localPosition()), str(s.mainMenuHome));
        EXPECT_EQ(s.played(s.coin2), updates) << "the count-up ran once";
        EXPECT_EQ(s.engine.prefs().getInt("MoneyInBank"), 2156) << "paid once";
    }
    // Both payments are in the file for the next launch.
    eng::Log log;
    // The scene and its engine are gone by now, so these values come from the file itself and not
    // from anything the engine still held in memory.
    auto store = eng::SqlitePrefStore::open(dir.prefsFile(), log);
    EXPECT_EQ(store->getInt("MoneyInBank"), 2156);
    EXPECT_EQ(store->getInt("highwayHighScore"), 1235);
}

// The unrounded score must be strictly greater than the stored whole number. 1235.7 beats 1235 and
// shows the sticker, yet is cut to 1235 again, so the stored value stays the same. With no best
// stored, 0.5 counts as a record and stores 0, while 0.0 does not and leaves the key absent.
TEST(UiGamePlayTally, BestScoreOnlyWhenBeaten) {
    struct Case {
        const char* what;
        int storedBest;  // -1: no best yet
        float finalScore;
        int bestAfter;   // -1: still absent
        bool sticker;
    };
    const Case cases[] = {
        {"first run on the level", -1, 0.5f, 0, true},
        {"first run scoring nothing", -1, 0.0f, -1, false},
        {"a tie is not a record", 1234, 1234.0f, 1234, false},
        {"below the best", 1234, 900.9f, 1234, false},
        {"beaten", 1234, 1235.2f, 1235, true},
        {"beaten in the fraction only", 1235, 1235.7f, 1235, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunScene s;
        // A stored best of -1 skips the write, which keeps "no key" apart from "a best of 0".
        if (c.storedBest >= 0) s.engine.prefs().setInt("highwayHighScore", c.storedBest);
        s.open();
        s.frames(1);
        Figures f;
        f.finalScore = c.finalScore;
        f.publish();
        const double t0 = s.engine.time().time();
        s.ui->FncLevelComplete();
        // Two seconds is well past the score step at 0.8 s, where the record is decided, and still
        // before the count-up.
        s.runUntil(t0, 2.0);
        // Both checks are needed because a record of 0 is valid: the first case must create the
        // key with 0, the second must not create it. Reading with a default of -1 keeps the two
        // results apart.
        EXPECT_EQ(s.engine.prefs().hasKey("highwayHighScore"), c.bestAfter >= 0);
        EXPECT_EQ(s.engine.prefs().getInt("highwayHighScore", -1), c.bestAfter);
        EXPECT_EQ(s.sticker->activeSelf(), c.sticker);
    }
}

TEST(UiGamePlayTally, NoCashStillCountsUpThenShowsTheButtons) {
    RunScene s;
    s.open();
    s.frames(1);
    Figures f;
    // Only the money is zero. Score, distance and the other results keep their values, so the
    // tally has normal rows to reveal before it counts up from 0 to 0.
    f.distanceCash = f.highSpeedCash = f.overtakesCash = f.checkpointsCash = f.totalCash = 0;
    f.publish();
    const double t0 = s.engine.time().time();
    s.ui->FncLevelComplete();
    // The balance is written even when nothing was earned: without a stored value the payment is 0
    // + 0, and the key exists afterwards. If it did not, the default of -1 would come back.
    EXPECT_EQ(s.engine.prefs().getInt("MoneyInBank", -1), 0);
    EXPECT_EQ(text(s.ui->Ui.Texts.MoneyInBank), "0");

    s.runUntil(t0, 2.45);
    EXPECT_EQ(text(s.ui->Ui.Texts.TotalCashEarned), "0");
    // The coin sound follows the updates of the count-up and not a change of the number, so it
    // plays although the text stays at "0". The buttons wait for the same end time as in a paid
    // run.
    EXPECT_GT(s.played(s.coin2), 0);
    EXPECT_EQ(s.played(s.slider), 0);
    s.runUntil(t0, 2.75);
    EXPECT_EQ(text(s.ui->Ui.Texts.TotalCashEarned), "0");
    EXPECT_EQ(s.played(s.slider), 1);
    s.runUntil(t0, 3.9);
    EXPECT_EQ(str(s.replay->transform().localPosition()), str(s.replayHome));
    EXPECT_EQ(str(s.mainMenu->transform().localPosition()), str(s.mainMenuHome));
}

TEST(UiGamePlayTally, StopsWhilePaused) {
    RunScene s;
    s.open();
    s.frames(1);
    Figures().publish();
    const double t0 = s.engine.time().time();
    s.ui->FncLevelComplete();
    s.engine.time().setTimeScale(0);
    // With the time scale at 0, these 120 frames leave game time at t0, so the score step is not
    // reached. That is also why the wait after the pause can still be measured from t0.
    s.frames(120);
    EXPECT_EQ(text(s.ui->Ui.Texts.ResultScore), "");
    s.engine.time().setTimeScale(1);
    s.runUntil(t0, 0.85);
    EXPECT_EQ(text(s.ui->Ui.Texts.ResultScore), "1235");
}

// ---------------------------------------------------------------- classic tally

namespace {

// The classic end menu (inactive until the run ends) with its 3D texts.
struct ClassicEnd {
    // The helper borrows the scene and keeps plain pointers to objects made by its engine, so the
    // scene must outlive it. The tests declare the scene first for that reason.
    RunScene& s;
    eng::GameObject* menu = nullptr;
    EndScoreDisplayer* tally = nullptr;
    eng::GameObject* playAgain = nullptr;
    eng::GameObject* mainMenu = nullptr;
    eng::GameObject* sticker = nullptr;
    const eng::Vec3 playAgainHome{2, -1, 5};
    const eng::Vec3 mainMenuHome{-2, -1, 5};

    explicit ClassicEnd(RunScene& scene) : s(scene) {
        s.engine.build([&] {
            menu = &s.engine.createObject("gameEndMenu");
            // The menu is switched off before the tally is added, so the tally cannot start while
            // its slots are still being filled. A test starts it later with setActive(true).
            menu->setActive(false);
            tally = &menu->addComponent<EndScoreDisplayer>();
            eng::Ref<eng::TextMesh>* slots[] = {
                &tally->cashText,          &tally->distancetext,    &tally->highSpeedText, &tally->OvertakesText,
                &tally->overtakesTextCash, &tally->CheckpointsText, &tally->CheckpointsTextCash,
                &tally->distanceTextCash,  &tally->highspeedTextCash, &tally->scoreText, &tally->availableCashText,
            };
            int i = 0;
            for (auto* slot : slots)
                *slot = &s.engine.createObject("text" + std::to_string(i++), menu).addComponent<eng::TextMesh>();
            playAgain = &s.engine.createObject("PlayAgain", menu);
            playAgain->transform().setLocalPosition(playAgainHome);
            mainMenu = &s.engine.createObject("mainmenu", menu);
            mainMenu->transform().setLocalPosition(mainMenuHome);
            sticker = &s.engine.createObject("NewSticker", menu);
            sticker->setActive(false);
            tally->playAgainButton = playAgain;
            tally->mainMenuButton = mainMenu;
            tally->NewSticker = sticker;
        });
    }
    static std::string of(const eng::Ref<eng::TextMesh>& t) { return t ? t->text : "<none>"; }
};

}  // namespace

TEST(EndScoreDisplayer, EachActivationPaysTotalCoinsAndPlaysTheTally) {
    runui::TempDir dir;
    {
        RunScene s(dir.prefsFile());
        // The two balances start apart, so a payment into the wrong one shows: TotalCoins must
        // become 40 + 1156 = 1196, while MoneyInBank must stay at 500.
        s.engine.prefs().setInt("TotalCoins", 40);
        s.engine.prefs().setInt("MoneyInBank", 500);
        s.engine.prefs().setInt("highwayHighScore", 1000);
        s.open();
        ClassicEnd end(s);
        s.frames(5);
        Figures().publish();
        const double t0 = s.engine.time().time();

        // Activation alone does the opening work, with no frame in between. The homes have to be
        // recorded before the buttons are moved 40 units out: playAgain goes from x = 2 to 42, and
        // recording it afterwards would make 42 the place it slides back to.
        end.menu->setActive(true);
        EXPECT_EQ(str(end.tally->originalPositions[0]), str(end.playAgainHome));
        EXPECT_EQ(str(end.tally->originalPositions[1]), str(end.mainMenuHome));
        EXPECT_EQ(str(end.playAgain->transform().localPosition()), str(end.playAgainHome + eng::Vec3(40, 0, 0)));
        EXPECT_EQ(str(end.mainMenu->transform().localPosition()), str(end.mainMenuHome - eng::Vec3(40, 0, 0)));
        EXPECT_EQ(ClassicEnd::of(end.tally->cashText), "0");
        EXPECT_EQ(ClassicEnd::of(end.tally->distancetext), "0");
        EXPECT_EQ(ClassicEnd::of(end.tally->OvertakesText), "0");
        EXPECT_EQ(s.engine.prefs().getInt("TotalCoins"), 1196);
        EXPECT_EQ(s.engine.prefs().getInt("MoneyInBank"), 500) << "the bank balance is the panel's";
        EXPECT_EQ(ClassicEnd::of(end.tally->availableCashText), "40");
        EXPECT_FALSE(s.bgSounds->activeSelf());
        EXPECT_EQ(s.played(s.crash), 1);

        s.runUntil(t0, 0.85);
        EXPECT_EQ(ClassicEnd::of(end.tally->scoreText), "1235");
        EXPECT_EQ(ClassicEnd::of(end.tally->distancetext), "3.46Km");
        EXPECT_EQ(ClassicEnd::of(end.tally->distanceTextCash), "345");
        EXPECT_TRUE(end.sticker->activeSelf());
        EXPECT_EQ(s.engine.prefs().getInt("highwayHighScore"), 1235);

        s.runUntil(t0, 1.75);
        EXPECT_EQ(ClassicEnd::of(end.tally->highSpeedText), "12.50's");
        EXPECT_EQ(ClassicEnd::of(end.tally->highspeedTextCash), "62");
        EXPECT_EQ(ClassicEnd::of(end.tally->OvertakesText), "7");
        EXPECT_EQ(ClassicEnd::of(end.tally->overtakesTextCash), "70");
        EXPECT_EQ(ClassicEnd::of(end.tally->CheckpointsText), "1");
        EXPECT_EQ(ClassicEnd::of(end.tally->CheckpointsTextCash), "100");
        EXPECT_EQ(ClassicEnd::of(end.tally->cashText), "0");
        EXPECT_EQ(s.played(s.coin), 4);
        // This sticker settles at a fixed scale of 0.8, unlike the panel's, which returns to the
        // scale recorded at scene start.
        EXPECT_EQ(str(end.sticker->transform().localScale()), str(eng::Vec3(0.8f, 0.8f, 0.8f)));

        s.runUntil(t0, 2.75);
        EXPECT_EQ(ClassicEnd::of(end.tally->cashText), "1156");
        EXPECT_EQ(ClassicEnd::of(end.tally->availableCashText), "1196");
        EXPECT_GT(s.played(s.coin2), 0);
        EXPECT_EQ(s.played(s.slider), 1);
        EXPECT_EQ(GamePlayController::checkpointsCash, 0);
        EXPECT_EQ(GamePlayController::distanceCash, 0);
        EXPECT_EQ(end.tally->cashText->color, eng::Color::red());
        EXPECT_EQ(end.tally->distancetext->color, eng::Color::red());

        s.runUntil(t0, 3.9);
        EXPECT_EQ(str(end.playAgain->transform().localPosition()), str(end.playAgainHome));
        EXPECT_EQ(str(end.mainMenu->transform().localPosition()), str(end.mainMenuHome));
        // Still 1196 after the whole tally: the count-up only changes the text and does not pay
        // again.
        EXPECT_EQ(s.engine.prefs().getInt("TotalCoins"), 1196);
    }
    eng::Log log;
    auto store = eng::SqlitePrefStore::open(dir.prefsFile(), log);
    EXPECT_EQ(store->getInt("TotalCoins"), 1196);
    EXPECT_EQ(store->getInt("highwayHighScore"), 1235);
}

TEST(EndScoreDisplayer, ATieIsNoRecord) {
    RunScene s;
    s.engine.prefs().setInt("highwayHighScore", 1234);
    s.open();
    ClassicEnd end(s);
    s.frames(1);
    Figures f;
    f.finalScore = 1234;
    f.publish();
    const double t0 = s.engine.time().time();
    // 1234 against a stored 1234 is not strictly greater, so the sticker stays hidden and the best
    // is left alone, but the score text is still revealed.
    end.menu->setActive(true);
    s.runUntil(t0, 1.0);
    EXPECT_FALSE(end.sticker->activeSelf());
    EXPECT_EQ(s.engine.prefs().getInt("highwayHighScore"), 1234);
    EXPECT_EQ(ClassicEnd::of(end.tally->scoreText), "1234");
}
