/*
 * Checks its settings, then runs a routine that names and requests one capture. The camera is only
 * tested for being set; the capture call does not receive it.
 */
#include "shell/ScreenshotHandler.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

void ScreenshotHandler::CaptureScreenShot() {
    if (!targetCamera) {
        engine().log().error("Target has not been assigned!");
        return;
    }
    if (path.empty()) {
        engine().log().error("Target has not been found!");
        return;
    }
    startRoutine(CaptureRoutine());
}

eng::Routine ScreenshotHandler::CaptureRoutine() {
    engine().log().info("Capturing screen shot...");
    const int n = engine().random().range(0, 99999);
    // With path "shots", the default title and n = 42 this gives "shots/CaptureScreen42.png".
    lastFile_ = path + "/" + title + std::to_string(n) + ".png";
    engine().render().captureScreenshot(lastFile_, resolution);
    // The closing message waits until the frame after the request.
    co_await eng::nextFrame();
    engine().log().info("Screen Shot Saved At Path: " + path);
}

void ScreenshotHandler::OnValidate() {
    if (resolution < 1) resolution = 1;
}
