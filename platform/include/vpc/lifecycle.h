#pragma once
// Start-up, event pumping and orderly exit of the virtual PC.
//
// Every program calls vpc::init first. The platform reads its VPC_* settings
// from the environment (see docs/ARCHITECTURE.md): VPC_HEADLESS, VPC_INPUT,
// VPC_SHOTS, VPC_AUDIO, VPC_MOUSE, VPC_JOYSTICK, VPC_LIMIT, VPC_CLOCK.
//
// Everything runs in the program's one flow of control: the platform does its
// work (window events, input script events, display refresh, user timer ticks,
// headless audio rendering) inside pump(), which every wait and poll of the
// platform calls.

namespace vpc {

// Brings the platform up; name is the window title. Safe to call once only.
// Installs SIGINT, SIGTERM, SIGHUP and SIGQUIT handling and an atexit step
// that tears down the window, the audio device and the headless captures (the
// WAV file is finished there), and leaves the terminal restored.
void init(const char* name);

// The routine run once when the user closes the window, on one of those
// signals, or when the headless VPC_LIMIT or a "close" script event is reached.
// It is called from inside pump() (never from a signal handler), so it may do
// the program's whole orderly exit; it is expected to end the process with
// std::exit(exit_status(...)). If no routine is set, or it returns, the
// process exits with exit_status(0).
void set_exit_handler(void (*handler)());

// The status to end the process with: code, or 128 + the signal's number once
// a signal has asked for the exit, so that scripts and supervisors never see
// success.
int exit_status(int code);

// True in the headless backend (VPC_HEADLESS=1).
bool headless();

// Handles pending events and presents a frame when a refresh is due. Cheap;
// never blocks. In headless mode it advances virtual time by a small step so
// that polling loops progress.
void pump();

// A wait for the next event or refresh: blocks (sleeping, not spinning) for at
// most max_ms milliseconds of platform time. Polling loops of the programs
// (waiting for a key or a click) call this instead of spinning on pump().
// In a window it sleeps through refreshes with nothing new to show, and a
// max_ms shorter than a BIOS tick lasts to the next BIOS tick (or input).
void idle(unsigned max_ms = 10);

// The wait of a page that only waits for input (a key, a click): in a window
// it sleeps until input arrives, the window needs drawing or the exit is
// asked for, not waking for the clock; user timer ticks that fall inside it
// are delivered in one batch when it ends, and a sound device that has been
// quiet for a while is closed (the next sound opens it again). A loop that
// times anything with the clock calls idle() instead. While a key or mouse
// button is held, and headless, it is idle().
void idle_until_input();

}  // namespace vpc
