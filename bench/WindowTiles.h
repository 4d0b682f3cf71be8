#pragma once
// Windows measured against each other in one run sit side by side, each
// wholly on the screen: on an X server a window under another one has its
// hidden pixels dropped at every swap, which makes its frames cheaper than a
// visible window's. The benchmarks' scripts size the virtual screen for the
// tiles (two by two of 1280 x 720).
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace windowtiles {

// Moves `window` to tile `index` (left to right, then down) of tiles of
// `width` x `height`, two to a row.
inline void place(GLFWwindow* window, int index, int width = 1280, int height = 720) {
    if (!window) return;
    glfwSetWindowPos(window, (index % 2) * width, (index / 2) * height);
    glfwPollEvents();
}

}  // namespace windowtiles
