// The real game on the highway level in a window on a private X server,
// played from the keyboard like a player: once for the suite, then checked
// from the run's trace and from a frame grabbed while the car accelerates.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VirtualDisplay.h"
#include "WindowProgram.h"
#include "content/Content.h"
#include "content/LevelTheme.h"
#include "content/RunInterface.h"
#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run_ui/UiGamePlay.h"

using namespace eng;

namespace {

struct Step {
    int step = 0;
    double t = 0;
    float actualSpeed = 0, x = 0, moveHorizontal = 0;
};

Step stepOf(const std::string& line) {
    const nlohmann::json j = nlohmann::json::parse(line);
    Step s;
    s.step = j.at("step").get<int>();
    s.t = j.at("t").get<double>();
    s.actualSpeed = j.at("actualSpeed").get<float>();
    s.x = j.at("x").get<float>();
    s.moveHorizontal = j.at("moveHorizontal").get<float>();
    return s;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every complete line of the trace (a line still being written is left out).
std::vector<Step> readTrace(const std::string& path) {
    std::vector<Step> out;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line) && !in.eof()) out.push_back(stepOf(line));
    return out;
}

// The game time of the last complete line, or -1 while there is none.
double traceTime(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 8192);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const std::size_t end = tail.rfind('\n');
    if (end == std::string::npos || end == 0) return -1;
    const std::size_t before = tail.rfind('\n', end - 1);
    if (before == std::string::npos && from > 0) return -1;  // longer than the tail read
    const std::size_t begin = before == std::string::npos ? 0 : before + 1;
    try {
        return stepOf(tail.substr(begin, end - begin)).t;
    } catch (const std::exception&) {
        return -1;
    }
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Keys are held for game time, so a slow machine still gives the car its seconds.
bool waitForGameTime(WindowProgram& game, const std::string& trace, double t, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (traceTime(trace) >= t) return true;
        if (!game.running()) return false;
        pause(0.05);
    }
    return false;
}

const std::uint8_t* pixel(const TextureImage& img, int x, int y) {
    return &img.rgba[(std::size_t(y) * img.width + x) * 4];
}

float distance(const std::uint8_t* p, const Color& c) {
    const float dr = p[0] - c.r * 255, dg = p[1] - c.g * 255, db = p[2] - c.b * 255;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The speed readout's rect on a 1280 x 720 screen, from the run screen's own layout.
Rect speedReadout(Color& color) {
    Engine engine;
    engine.app().setScreenSize(1280, 720);
    registerContent(engine);
    UiGamePlay& ui = content::RunInterface::buildPanels(engine);
    color = ui.Ui.Texts.Speed->color();
    return ui.Ui.Texts.Speed->gameObject().getComponent<RectTransform>()->rect();
}

class GameWindow : public ::testing::Test {
protected:
    struct Session {
        std::string skip;     // why the session could not run here
        std::string failure;  // what went wrong while playing
        std::string dir;
        std::vector<Step> trace;
        double upFrom = -1, leftFrom = -1;  // game time when each key went down
        TextureImage frame;
        int status = -1;
        std::string output;  // what the game wrote, and its log
    };

    static void SetUpTestSuite() {
        session_ = std::make_unique<Session>();
        play(*session_);
    }
    static void TearDownTestSuite() { session_.reset(); }

    void SetUp() override {
        if (!session_->skip.empty()) GTEST_SKIP() << session_->skip;
        ASSERT_EQ(session_->failure, "") << session_->output;
    }

    static void play(Session& s) {
        std::unique_ptr<VirtualDisplay> server;
        const std::string display = VirtualDisplay::privateOrCurrent(server);
        s.skip = WindowProgram::unavailable(display);
        if (!s.skip.empty()) return;
        s.dir = WindowProgram::freshFolder("game-window");
        const std::string trace = s.dir + "/trace.jsonl";
        WindowProgram game({OVERTAKE_BINARY,
                            {"--level", "highway", "--data-dir", s.dir, "--log", s.dir + "/game.log", "--trace", trace},
                            s.dir,
                            {{"ASAN_OPTIONS", "detect_leaks=0"}},
                            display});
        auto finish = [&](const std::string& failure) {
            s.failure = failure;
            if (game.running() && game.closeWindow()) game.waitForExit(30);
            s.status = game.stop();
            s.output = game.output() + "\n--- game.log ---\n" + readFile(s.dir + "/game.log");
            s.trace = readTrace(trace);
        };
        std::string error;
        if (!game.start(error)) return finish(error);
        if (!game.waitForWindow(120)) return finish("no game window appeared");
        // Under the pointer the window has the keyboard; the middle of the road holds no control.
        if (!game.movePointer(0.5f, 0.35f)) return finish("the pointer could not be moved into the window");

        // The run starts 3 s after the level; accelerate, then change lane to the left.
        if (!waitForGameTime(game, trace, 3.3, 120)) return finish("the run did not reach 3.3 s of game time");
        s.upFrom = traceTime(trace);
        game.keyDown("Up");
        const bool accelerated = waitForGameTime(game, trace, s.upFrom + 3, 60);
        s.frame = game.grab();
        game.keyUp("Up");
        if (!accelerated) return finish("the game stopped while Up was held");
        s.leftFrom = traceTime(trace);
        game.keyDown("Left");
        const bool steered = waitForGameTime(game, trace, s.leftFrom + 1, 30);
        game.keyUp("Left");
        if (!steered) return finish("the game stopped while Left was held");
        waitForGameTime(game, trace, s.leftFrom + 1.5, 30);
        if (!game.closeWindow()) return finish("the window could not be asked to close");
        if (!game.waitForExit(60)) return finish("the game did not end when its window was closed");
        finish("");
        if (!s.frame.empty()) {
            std::string pngError;
            ScreenCapture::writePng(s.dir + "/run.png", s.frame, pngError);
        }
    }

    static std::unique_ptr<Session> session_;
};

std::unique_ptr<GameWindow::Session> GameWindow::session_;

}  // namespace

TEST_F(GameWindow, EndsCleanlyWhenItsWindowCloses) {
    const Session& s = *session_;
    EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << "status " << s.status << "\n" << s.output;
    EXPECT_EQ(s.output.find("AddressSanitizer"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("runtime error"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("[error]"), std::string::npos) << s.output;
    // No sound drivers' chatter and no empty log line; a missing sound device
    // is said once.
    for (const char* noise : {"ALSA lib", "AL lib", "[ALSOFT]", "[info] \n"})
        EXPECT_EQ(s.output.find(noise), std::string::npos) << noise << "\n" << s.output;
    if (s.output.find("No sound device") != std::string::npos) {
        const std::string said = "overtake: no sound device found; playing without sound\n";
        const std::size_t first = s.output.find(said);
        EXPECT_NE(first, std::string::npos) << s.output;
        EXPECT_EQ(s.output.find(said, first + 1), std::string::npos) << s.output;
    }
}

// Up held for 3 s raises the speed well above its start; Left held for 1 s
// afterwards steers the car to the left (a tilt scheme without an
// accelerometer reads the arrows as the tilt).
TEST_F(GameWindow, AcceleratesOnUpAndSteersLeftOnLeft) {
    const Session& s = *session_;
    ASSERT_GT(s.trace.size(), 300u) << s.output;
    for (std::size_t i = 0; i < s.trace.size(); ++i) ASSERT_EQ(s.trace[i].step, static_cast<int>(i) + 1);

    const Step& first = s.trace.front();
    float topBeforeLeft = first.actualSpeed, xBeforeLeft = first.x;
    for (const Step& st : s.trace) {
        if (st.t >= s.leftFrom) break;
        topBeforeLeft = std::max(topBeforeLeft, st.actualSpeed);
        xBeforeLeft = st.x;
        ASSERT_EQ(st.moveHorizontal, 0) << "no steering before Left, at t=" << st.t;
    }
    for (const Step& st : s.trace) {
        if (st.t >= s.upFrom) break;
        ASSERT_LE(st.actualSpeed, first.actualSpeed + 0.01f) << "no speed-up before Up, at t=" << st.t;
    }
    EXPECT_GT(topBeforeLeft, first.actualSpeed + 1.0f) << "Up held for 3 s from t=" << s.upFrom;

    float steer = 0, xAfterLeft = xBeforeLeft;
    for (const Step& st : s.trace) {
        if (st.t < s.leftFrom || st.t > s.leftFrom + 1.5) continue;
        steer = std::min(steer, st.moveHorizontal);
        xAfterLeft = std::min(xAfterLeft, st.x);
    }
    EXPECT_LT(steer, 0) << "Left from t=" << s.leftFrom;
    EXPECT_LT(xAfterLeft, xBeforeLeft - 0.5f) << "the car moves left while Left is held";
    float xMax = first.x;
    for (const Step& st : s.trace) xMax = std::max(xMax, st.x);
    EXPECT_LE(xMax, first.x + 0.01f) << "nothing steered right";
}

// A frame of the live run: a drawn scene, the road's asphalt below the middle
// of the screen, and digits in the speed readout of the panel.
TEST_F(GameWindow, FrameShowsTheRoadAndTheSpeedReadout) {
    const TextureImage& img = session_->frame;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const std::string saved = " (frame: " + session_->dir + "/run.png)";

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(std::uint32_t(img.rgba[i]) << 16 | std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "a drawn scene, not a cleared window" << saved;

    // The asphalt, lit: its material's hue, brighter or darker by the light.
    const content::LevelTheme* theme = content::LevelThemes::find("highway");
    ASSERT_NE(theme, nullptr);
    const Color a = theme->asphalt;
    const float aMean = (a.r + a.g + a.b) / 3 * 255;
    int road = 0, patch = 0;
    for (int y = static_cast<int>(img.height * 0.40); y < static_cast<int>(img.height * 0.50); ++y)
        for (int x = static_cast<int>(img.width * 0.42); x < static_cast<int>(img.width * 0.58); ++x, ++patch) {
            const std::uint8_t* p = pixel(img, x, y);
            const float mean = (p[0] + p[1] + p[2]) / 3.0f;
            if (mean < 1) continue;
            const float k = mean / aMean;
            const bool hue = std::fabs(p[0] / mean - a.r * 255 / aMean) < 0.08f &&
                             std::fabs(p[1] / mean - a.g * 255 / aMean) < 0.08f &&
                             std::fabs(p[2] / mean - a.b * 255 / aMean) < 0.08f;
            if (hue && k > 0.7f && k < 2.5f) ++road;
        }
    EXPECT_GT(road, patch * 6 / 10) << road << " of " << patch << " pixels look like asphalt" << saved;

    Color textColour;
    const Rect r = speedReadout(textColour);
    ASSERT_FALSE(r.empty());
    int text = 0, area = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++area)
            if (distance(pixel(img, x, y), textColour) < 60) ++text;
    EXPECT_GT(text, 60) << "digits in the speed readout" << saved;
    EXPECT_LT(text, area / 2) << "the readout's background is not text-coloured" << saved;
}

// SIGTERM (as at logout) and SIGHUP (its terminal closing) end the game the
// way closing its window does: the loop finishes, the quit save runs and the
// exit is a normal one. While it runs, a second window on its data folder is
// refused with one line.
TEST(GameWindowSignal, EndsNormallyOnSigtermAndSighupAndKeepsItsDataFolderToItself) {
    std::unique_ptr<VirtualDisplay> server;
    const std::string display = VirtualDisplay::privateOrCurrent(server);
    const std::string skip = WindowProgram::unavailable(display);
    if (!skip.empty()) GTEST_SKIP() << skip;
    std::vector<std::string> seeds;  // each launch's, from its log
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        const std::string dir = WindowProgram::freshFolder("game-signal");
        const std::string trace = dir + "/trace.jsonl";
        WindowProgram game({OVERTAKE_BINARY,
                            {"--level", "highway", "--data-dir", dir, "--log", dir + "/game.log", "--trace", trace},
                            dir,
                            {{"ASAN_OPTIONS", "detect_leaks=0"}},
                            display});
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        ASSERT_TRUE(game.waitForWindow(120)) << game.output();
        ASSERT_TRUE(waitForGameTime(game, trace, 0.5, 120)) << game.output();
        if (signal == SIGTERM) {
            const std::string second = dir + "/second.err";
            const std::string cmd = "DISPLAY=" + display + " ASAN_OPTIONS=detect_leaks=0 '" + OVERTAKE_BINARY +
                                    "' --level highway --data-dir '" + dir + "' 2>'" + second + "' </dev/null";
            const int raw = std::system(cmd.c_str());
            EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 3) << "status " << raw;
            EXPECT_EQ(readFile(second), "overtake: another window of the game is open on the data folder " + dir +
                                            "; close it first\n");
        }
        const int status = game.stop(60, signal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << game.output();
        const std::string log = readFile(dir + "/game.log");
        EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        const std::size_t at = log.find("[info] Seed ");
        ASSERT_NE(at, std::string::npos) << log;
        seeds.push_back(log.substr(at, log.find('\n', at) - at));
    }
    // Without --seed each launch plays other traffic.
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_NE(seeds[0], seeds[1]);
}
