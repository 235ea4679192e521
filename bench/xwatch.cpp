// Starts a program under the X server of $DISPLAY and prints the milliseconds from launch to
// its first window with content: a viewable top-level window of the given WM_CLASS whose
// sampled rows and columns show more than one colour (the server's root is black, so an
// unpainted window shows one). The program is left running; its pid is printed after the time.
//
//   xwatch [--maximize] CLASS TIMEOUT_MS -- PROGRAM ARGS...
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <strings.h>
#include <thread>
#include <unistd.h>

namespace {

bool hasClass(Display* d, Window w, const char* cls) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return false;
    const bool match = (hint.res_name && strcasestr(hint.res_name, cls)) ||
                       (hint.res_class && strcasestr(hint.res_class, cls));
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

Window find(Display* d, Window w, const char* cls) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width > 40 &&
        a.height > 40 && hasClass(d, w, cls))
        return w;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i)
        found = find(d, kids[i], cls);
    if (kids) XFree(kids);
    return found;
}

// More than one colour on seven rows and seven columns spread over the window.
bool hasContent(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a)) return false;
    std::set<unsigned long> colours;
    for (int i = 1; i < 8; ++i) {
        for (bool row : {true, false}) {
            XImage* img =
                row ? XGetImage(d, w, 0, a.height * i / 8, a.width, 1, AllPlanes, ZPixmap)
                    : XGetImage(d, w, a.width * i / 8, 0, 1, a.height, AllPlanes, ZPixmap);
            if (!img) return false;
            const int n = row ? a.width : a.height;
            for (int k = 0; k < n && colours.size() < 2; ++k)
                colours.insert(row ? XGetPixel(img, k, 0) : XGetPixel(img, 0, k));
            XDestroyImage(img);
            if (colours.size() > 1) return true;
        }
    }
    return false;
}

void maximize(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(d);
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
} // windows may vanish while searched

} // namespace

int main(int argc, char** argv) {
    int at = 1;
    const bool max = argc > at && std::strcmp(argv[at], "--maximize") == 0;
    if (max) ++at;
    if (argc < at + 4 || std::strcmp(argv[at + 2], "--") != 0) {
        std::fprintf(stderr, "usage: xwatch [--maximize] CLASS TIMEOUT_MS -- PROGRAM ARGS...\n");
        return 2;
    }
    const char* cls = argv[at];
    const int timeout = std::atoi(argv[at + 1]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    XSetErrorHandler(ignoreErrors);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[at + 3], argv + at + 3);
        _exit(127);
    }
    for (;;) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (ms > timeout) {
            std::printf("timeout %d\n", pid);
            return 1;
        }
        const Window w = find(d, DefaultRootWindow(d), cls);
        if (w && hasContent(d, w)) {
            std::printf("%.1f %d\n", ms, pid);
            if (max) maximize(d, w);
            XCloseDisplay(d);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
