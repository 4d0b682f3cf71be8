// Not a benchmark: writes a live level run as drawn at one graphics quality
// level to a PNG file, for the screenshots in docs/ (scripts/screenshots
// calls it once per picture).
//
//   bench_quality_capture QUALITY OUT.png [WIDTHxHEIGHT [SCENE]]
//
// QUALITY is 0 (Low) to 3 (Ultra); SCENE is a level's name ("highway" unless
// given). The run is the autopilot's, seed 1, captured
// 8 s into the level; the render scale applies on a software GL too, so the
// picture is what a graphics card draws. Exit status 0 when written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/system/AppServices.h"
#include "HighwayWindowRun.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s QUALITY OUT.png [WIDTHxHEIGHT [SCENE]]\n", argv[0]);
        return 2;
    }
    const int level = std::atoi(argv[1]);
    eng::WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    options.sound = false;
    if (argc >= 4 && std::sscanf(argv[3], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "quality_capture: size %s is not WIDTHxHEIGHT\n", argv[3]);
        return 2;
    }
    HighwayWindowRun run;
    run.engine().app().setQualityLevel(level);
    const std::string error = run.open(options, {}, argc == 5 ? argv[4] : "highway");
    if (!error.empty()) {
        std::fprintf(stderr, "quality_capture: %s\n", error.c_str());
        return 1;
    }
    eng::GlRenderer* renderer = run.renderer();
    if (!renderer) {
        std::fprintf(stderr, "quality_capture: no renderer\n");
        return 1;
    }
    renderer->setRenderScaleOnSoftwareGl(true);
    while (run.levelTime() < 8) run.step();
    const eng::TextureImage image = renderer->renderToImage(options.width, options.height);
    std::string why = image.empty() ? "no offscreen frame" : "";
    if (!image.empty() && eng::ScreenCapture::writePng(argv[2], image, why)) return 0;
    std::fprintf(stderr, "quality_capture: %s\n", why.c_str());
    return 1;
}
