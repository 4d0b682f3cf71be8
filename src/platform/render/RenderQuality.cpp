#include "platform/render/RenderQuality.h"

namespace eng {

RenderQuality RenderQuality::forLevel(int level) {
    RenderQuality q;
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
        case 2: q.shadows = true; break;
        default:
            q.shadows = true;
            q.samples = 4;
            break;
    }
    return q;
}

}  // namespace eng
