// What a window manager does to a window the player minimises, brings back
// and closes, done to a GLFW window on X11 from a thread of its own: after a
// moment the window is unmapped and its WM_STATE made iconic, some seconds
// later mapped and made normal again, and a moment after that asked to close
// (WM_DELETE_WINDOW). Kept apart from the engine's headers, which the X11
// headers' macros would break.
#pragma once
#include <thread>

struct GLFWwindow;

class WindowManager {
 public:
  explicit WindowManager(double minimisedSeconds) : minimisedSeconds_(minimisedSeconds) {}
  // Starts on the window (once); the window's own thread goes on at once.
  // False when the window is not an X11 one.
  bool Start(GLFWwindow* window);
  // Waits for the sequence to end (at once when it never started).
  void Join();

 private:
  double minimisedSeconds_;
  std::thread thread_;
};
