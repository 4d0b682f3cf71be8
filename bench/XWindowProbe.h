/*
 * Loads libX11 with dlopen, opens a display and answers questions about windows that belong to
 * other processes. A caller checks unavailable() first, then polls windowOf() with a process id
 * until it gives a window, and hands that window to size() or grab(). Requests go through function
 * pointers filled in the constructor, and a non-null display_ is the sign that all of them were
 * found. The window can vanish between two calls, so a failed query shows in the result: 0, false
 * or an empty image.
 */
#pragma once
// Looks at another program's window on the X display from outside it: finds
// the window a process shows and reads its pixels. Xlib is reached at run
// time, so the benchmark programs need no link to it.
#include <dlfcn.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "platform/render/GlTextureCache.h"

class XWindowProbe {
public:
    XWindowProbe() {
        handle_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle_) return;
        load(openDisplay_, "XOpenDisplay");
        load(closeDisplay_, "XCloseDisplay");
        load(setErrorHandler_, "XSetErrorHandler");
        load(queryTree_, "XQueryTree");
        load(free_, "XFree");
        load(internAtom_, "XInternAtom");
        load(getProperty_, "XGetWindowProperty");
        load(getAttributes_, "XGetWindowAttributes");
        load(getImage_, "XGetImage");
        // One missing symbol leaves display_ null, so the methods that test display_ never call
        // through an empty pointer.
        if (!openDisplay_ || !closeDisplay_ || !setErrorHandler_ || !queryTree_ || !free_ || !internAtom_ ||
            !getProperty_ || !getAttributes_ || !getImage_)
            return;
        display_ = openDisplay_(nullptr);
        if (!display_) return;
        // A window may go away between two requests: such errors are answers, not faults.
        setErrorHandler_([](Display*, XErrorEvent*) { return 0; });
        pidAtom_ = internAtom_(display_, "_NET_WM_PID", False);
    }
    ~XWindowProbe() {
        // The display goes first, as closeDisplay_ points into the library that dlclose may
        // unload.
        if (display_) closeDisplay_(display_);
        if (handle_) dlclose(handle_);
    }
    XWindowProbe(const XWindowProbe&) = delete;
    XWindowProbe& operator=(const XWindowProbe&) = delete;

    // Empty when the display can be read; otherwise why not.
    std::string unavailable() const {
        if (!handle_) return "libX11 is not installed";
        if (!display_) return "no X display (DISPLAY is not set or cannot be opened)";
        return {};
    }

    // The viewable top-level window of a process (by its _NET_WM_PID), or 0.
    unsigned long windowOf(long pid) {
        if (!display_) return 0;
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!queryTree_(display_, root, &root, &parent, &children, &count)) return 0;
        unsigned long found = 0;
        for (unsigned i = 0; i < count && !found; ++i)
            if (pidOf(children[i]) == pid && viewable(children[i])) found = children[i];
        // Xlib allocated the list, so it is released even when no child matched.
        if (children) free_(children);
        return found;
    }

    bool size(unsigned long window, int& width, int& height) {
        XWindowAttributes a{};
        if (!display_ || !getAttributes_(display_, window, &a)) return false;
        width = a.width;
        height = a.height;
        return true;
    }

    // Pixels of a part of the window (x, y from its top-left) as the server
    // shows them, rows bottom-up; empty when the window cannot be read.
    eng::TextureImage grab(unsigned long window, int x, int y, int width, int height) {
        eng::TextureImage img;
        if (!display_ || !viewable(window)) return img;
        // XGetImage fails with BadMatch when the rectangle reaches outside the window. The handler
        // set in the constructor swallows that error, and the null image then becomes an empty
        // result.
        XImage* image = getImage_(display_, window, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image) return img;
        img.width = image->width;
        img.height = image->height;
        img.rgba.resize(std::size_t(img.width) * img.height * 4);
        const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
        for (int row = 0; row < img.height; ++row)
            for (int px = 0; px < img.width; ++px) {
                const unsigned long p = image->f.get_pixel(image, px, row);
                // X rows run top-down, so row 0 of a 16-row grab lands in row 15 of the result.
                std::uint8_t* d = &img.rgba[(std::size_t(img.height - 1 - row) * img.width + px) * 4];
                // With masks 0xff0000, 0xff00 and 0xff the shifts are 16, 8 and 0, so pixel
                // 0x204060 gives red 0x20, green 0x40 and blue 0x60.
                d[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
                d[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
                d[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
                d[3] = 255;
            }
        image->f.destroy_image(image);
        return img;
    }
    eng::TextureImage grab(unsigned long window) {
        int w = 0, h = 0;
        if (!size(window, w, h)) return {};
        return grab(window, 0, 0, w, h);
    }

private:
    template <class F>
    void load(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(handle_, name));
    }

    long pidOf(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        // Asks for one item at offset 0. Xlib hands format 32 data back as an array of long, even
        // where long has 64 bits, hence the cast below. A missing property or one of another type
        // yields no items, and pid stays -1.
        if (getProperty_(display_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                Success &&
            data && items == 1 && format == 32)
            pid = *reinterpret_cast<long*>(data);
        if (data) free_(data);
        return pid;
    }

    bool viewable(Window w) {
        XWindowAttributes a{};
        // IsViewable also requires every ancestor to be mapped, so a window mapped inside a hidden
        // parent does not count.
        return getAttributes_(display_, w, &a) && a.map_state == IsViewable;
    }

    // Counts the zero bits below the mask: 0xff00 gives 8. A zero mask gives 0 instead of looping
    // forever.
    static int shiftOf(unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++s;
        return s;
    }

    void* handle_ = nullptr;
    Display* display_ = nullptr;
    Atom pidAtom_ = 0;
    Display* (*openDisplay_)(const char*) = nullptr;
    int (*closeDisplay_)(Display*) = nullptr;
    XErrorHandler (*setErrorHandler_)(XErrorHandler) = nullptr;
    Status (*queryTree_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*free_)(void*) = nullptr;
    Atom (*internAtom_)(Display*, const char*, Bool) = nullptr;
    int (*getProperty_)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                        unsigned char**) = nullptr;
    Status (*getAttributes_)(Display*, Window, XWindowAttributes*) = nullptr;
    XImage* (*getImage_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
};
