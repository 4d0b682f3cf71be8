#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Camera;
}

// Screenshots on request (a button calls CaptureScreenShot): numbered image
// files `path`/`title`<n>.png at `resolution` times the screen size. The
// number is random, so two captures can share a name; the later one wins.
class ScreenshotHandler : public eng::Component {
public:
    eng::Ref<eng::Camera> targetCamera;
    // Size multiplier; at least 1 once validated.
    int resolution = 3;
    std::string title = "CaptureScreen";
    // The folder to write to.
    std::string path;

    void CaptureScreenShot();
    void GetPathOnDisk(const std::string& currentPath) { path = currentPath; }
    const std::string& GetPath() const { return path; }
    // Settings check (an authoring step): a multiplier below 1 becomes 1.
    void OnValidate();

    // The file the last capture was written to.
    const std::string& lastFile() const { return lastFile_; }

private:
    eng::Routine CaptureRoutine();

    std::string lastFile_;
};
