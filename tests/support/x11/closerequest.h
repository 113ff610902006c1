#pragma once

// The request a window manager's close button sends a window: the WM_DELETE_WINDOW client
// message. XSession sends it in the tests, volmik-close-request from a shell (tools/deb-check).
// Plain Xlib, so that the program stays small.

struct _XDisplay;

namespace volmik
{

// Sends the request to `window` and waits until the X server has it. False when the server
// refused to send it.
bool sendCloseRequest(_XDisplay *display, unsigned long window);

} // namespace volmik
