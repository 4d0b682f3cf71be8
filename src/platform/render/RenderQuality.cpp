/*
 * Maps a quality level to the renderer's settings, changing only what differs from the defaults.
 */
#include "platform/render/RenderQuality.h"

namespace eng {

RenderQuality RenderQuality::forLevel(int level) {
    RenderQuality q;
    q.shadows = level > 0;
    q.skyGradient = level > 0;
    switch (level) {
        case 0:
            q.renderScale = 0.5f;
            q.particleStride = 4;
            q.trails = false;
            break;
        case 1:
            q.renderScale = 0.75f;
            q.particleStride = 2;
            break;
        case 2: break;
        // Every level without a case of its own lands here, 3 included.
        default: q.samples = 4; break;
    }
    return q;
}

}  // namespace eng
