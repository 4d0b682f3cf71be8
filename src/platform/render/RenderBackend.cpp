/*
 * Gives backends without screen capture a default that writes nothing and reports failure.
 */
#include "platform/render/RenderBackend.h"

namespace eng {

RenderBackend::~RenderBackend() = default;

bool RenderBackend::captureScreenshot(const std::string& /*path*/, int /*superSize*/) { return false; }

}  // namespace eng
