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
    // One particle drawn in `particleStride` (each a little larger, so the
    // effect keeps its coverage); the simulation is the same at every level.
    int particleStride = 1;
    bool trails = true;

    // Every level draws the blob shadows. Low 0.5 scale, a quarter of the
    // particles, no trails; Medium 0.75, half of the particles; High full
    // size; Ultra adds 4x multisampling.
    static RenderQuality forLevel(int level);
};

}  // namespace eng
