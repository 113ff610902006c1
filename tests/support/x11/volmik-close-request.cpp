// Asks a window to close the way a window manager's close button does, on a display where no
// window manager runs: volmik-close-request WINDOW (its id, as xwininfo prints it: 0x1e00007).
// Exits with 0 once the X server has taken the request.

#include "closerequest.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: volmik-close-request WINDOW\n");
        return 2;
    }
    char *end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (!end || *end != '\0' || window == 0) {
        std::fprintf(stderr, "volmik-close-request: %s is not a window id\n", argv[1]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "volmik-close-request: cannot open the display\n");
        return 1;
    }
    const bool sent = volmik::sendCloseRequest(display, window);
    XCloseDisplay(display);
    if (!sent) {
        std::fprintf(stderr, "volmik-close-request: the X server did not send the request\n");
        return 1;
    }
    return 0;
}
