/*
 * Start passes the X11 window id and the delay to a thread running Play, which sends its requests
 * over its own display connection; Join must run before destruction, since destroying a joinable
 * std::thread terminates the program.
 */
#include "tests/programs/WindowManager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <chrono>

namespace {

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void SetWmState(Display* display, Window window, long state) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  // Format 32 makes Xlib read an array of long, even where long has 64 bits; the second item is
  // the icon window.
  long data[2] = {state, None};
  XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data), 2);
}

void Play(Window window, double minimisedSeconds) {
  // A connection of this thread's own.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Wait(0.5);
  XUnmapWindow(display, window);
  SetWmState(display, window, IconicState);
  // Sends the buffered requests now; otherwise they could sit unsent through the sleep.
  XFlush(display);
  Wait(minimisedSeconds);
  XMapWindow(display, window);
  SetWmState(display, window, NormalState);
  XFlush(display);
  Wait(0.7);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
  XCloseDisplay(display);
}

}  // namespace

bool WindowManager::Start(GLFWwindow* window) {
  const Window id = window ? glfwGetX11Window(window) : 0;
  if (!id) return false;
  if (!thread_.joinable()) thread_ = std::thread(Play, id, minimisedSeconds_);
  return true;
}

void WindowManager::Join() {
  if (thread_.joinable()) thread_.join();
}
