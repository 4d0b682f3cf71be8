#pragma once

namespace eng {

// What the renderer spends per graphics quality level (AppServices, 0 Low to
// 3 Ultra). A default value draws everything at full size and no shadows.
struct RenderQuality {
    // The 3D scene is drawn offscreen at this fraction of the window and
    // scaled up to it; the interface is always drawn at the window's size.
    float renderScale = 1.0f;
    // Samples per pixel of the 3D scene's target (0: no multisampling).
    int samples = 0;
    // Soft blob shadows under the objects carrying a BlobShadow (all in one draw).
    bool shadows = false;
    // A sky camera's gradient above the horizon (otherwise the horizon's colour alone).
    bool skyGradient = true;
    // One particle drawn in `particleStride` (each a little larger, so the
    // effect keeps its coverage); the simulation is the same at every level.
    int particleStride = 1;
    bool trails = true;

    // Low 0.5 scale, no shadows, a plain sky, a quarter of the particles, no
    // trails; Medium 0.75, half of the particles; High full size; Ultra adds
    // 4x multisampling. Every level above Low draws the blob shadows.
    static RenderQuality forLevel(int level);
};

}  // namespace eng
