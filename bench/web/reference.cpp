// The browser benchmark's reference: a bare WebGL 2 canvas cleared each
// animation frame, with nothing else loaded. Its first frame marks the time.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

int frames = 0;

void frame() {
    const float t = static_cast<float>(frames++ % 120) / 120.0f;
    glClearColor(0.1f, 0.3f + 0.4f * t, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (frames == 1) EM_ASM(if (window.overtakeFirstFrame) window.overtakeFirstFrame(););
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        EM_ASM(document.title = 'no WebGL 2';);
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
