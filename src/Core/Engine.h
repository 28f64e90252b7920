#pragma once

// The life of the program: start-up of every subsystem in a fixed order with one splash frame on screen
// while the resource folders are preloaded, the frame loop, and the shutdown in a fixed order. The program
// reads no command line, environment or settings file; tests drive the same steps frame by frame.
class Engine {
 public:
  // Brings every subsystem up, shows the splash scene "Velquor.json" for one frame, preloads every resource
  // folder and enters the main menu "MainMenu.json": ShowSplash, then EnterMainMenu.
  static void Startup();
  // The first half of Startup: every subsystem up and the splash frame swapped onto the screen.
  static void ShowSplash();
  // The second half of Startup: every resource folder preloaded behind the splash, then the main menu entered.
  static void EnterMainMenu();
  // One frame: clock, events, input, audio, the game state, physics and collisions outside the editor,
  // drawing, the editor's interface in the editor, and the buffer swap.
  static void RunFrame();
  // Draws what the current state and the match show into the back buffer, without swapping it.
  static void RenderFrame();
  // True once the window has been asked to close (or there is no window).
  static bool ShouldClose();
  // Takes every subsystem down: the current state is left for good, the sound system released, the interface
  // context (if one was made) destroyed and the window destroyed.
  static void Shutdown();
  // Startup, frames until the window is asked to close, Shutdown; returns the program's exit status, 0.
  static int Run();
};
