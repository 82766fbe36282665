#pragma once
#include <cstdint>
#include <memory>

// The core of the virtual PC shared by both backends: the one flow of control
// (pump, waits, refresh, user ticks, orderly exit) and the backend seam.

namespace vpc::detail {

inline constexpr uint64_t kNever = UINT64_MAX;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool is_headless() const = 0;
  // Platform time in microseconds since init.
  virtual uint64_t now_us() = 0;
  // One poll of a program: headless time moves on by a small step.
  virtual void poll_step() {}
  // Handles window or script events due by now.
  virtual void handle_events(uint64_t now) = 0;
  // When the next scripted event falls due (headless), else kNever.
  virtual uint64_t next_event_us() { return kNever; }
  // Sleeps (SDL) or moves virtual time (headless) up to t; may return early
  // when an event arrives.
  virtual void wait_until(uint64_t t) = 0;
  // The same for a page that only waits for input: out of play, where a
  // quiet sound device may close.
  virtual void wait_for_input_until(uint64_t t) { wait_until(t); }
  // A display refresh boundary has passed.
  virtual void refresh() = 0;
  // True when the waits may sleep past refresh boundaries and user ticks that
  // nothing needs (the window). Headless time keeps its exact steps.
  virtual bool sleeps_until_needed() const { return false; }
  // True when input (all a program can poll besides the clock) ends a wait
  // early: a window's events do; a terminal's keys do not.
  virtual bool input_wakes_waits() const { return false; }
  // Before such a sleep: looks at what the program changed since the last
  // look, so that the sleep can pass refreshes that would show nothing new.
  virtual void settle() {}
  // Whether the next refresh boundary has anything to show.
  virtual bool refresh_wanted() const { return true; }
  // The video mode changed (opens, resizes or closes the window).
  virtual void mode_changed(int mode) = 0;
  // The window should take the whole keyboard while it has the focus (or no longer).
  virtual void grab_keyboard(bool) {}
  virtual bool open_audio() = 0;
  // The program asks for the game port: the window starts its controllers
  // (and their hot-plugging) at the first such call only.
  virtual void joystick_wanted() {}
  // A sound is about to start (a sample, a stream): a device closed while
  // silent opens again.
  virtual void sound_starts() {}
  // Guards mixer state against the audio thread (SDL) or renders the
  // capture up to now (headless) before a change.
  virtual void lock_audio() {}
  virtual void unlock_audio() {}
  // A change of the PC speaker (divisor 0: off). The window backend times it
  // into the audio stream so that tone lengths survive the buffering.
  virtual void speaker(uint32_t divisor);
  // The size the window shows a frame of fw x fh at; false without a window.
  virtual bool shown_size(int fw, int fh, int* w, int* h) {
    (void)fw, (void)fh, (void)w, (void)h;
    return false;
  }
  // Final teardown (atexit): finish captures, close window and audio.
  virtual void shutdown() {}
};

Backend& backend();
void install_backend(std::unique_ptr<Backend> b);

uint64_t now_us();
// Runs the platform's due work at the current time: events, audio, refresh,
// user ticks, the exit request. Returns the time it was done for.
uint64_t process_due();
// When a wait that may last until limit should wake next; with for_ticks
// false a user-tick handler does not bring it forward.
uint64_t next_wake_us(uint64_t now, uint64_t limit, bool for_ticks = true);
// Moves platform time forward to t, doing all due work on the way.
void advance_to(uint64_t t);
// The program has had control since the last refresh compared the display
// (it may have written video memory through pixels() or the palette): set on
// entry to every pumping call and after the user-tick handler, cleared by the
// refresh that looks.
void note_program_ran();
bool program_may_have_drawn();
void clear_program_ran();
// Time of the next display refresh boundary after now.
uint64_t next_refresh_us(uint64_t now);
int refresh_hz();

// Closing the window, a signal, the headless limit or a "close" event.
void request_quit();
bool quit_requested();
// The lifecycle's side of the flow: a pending signal becomes a quit request,
// and a quit request runs the program's exit handler and ends the process.
void check_signals();
void run_exit_if_requested();
// Presents a frame when a display refresh boundary has passed.
void refresh_if_due(uint64_t now);

// Clock internals used by the core.
void clock_start(uint32_t seconds_of_day, uint32_t micros);
uint64_t next_user_tick_us(uint64_t now);
bool user_tick_handler_set();
void deliver_user_ticks(uint64_t now);
// After a pause: the ticks that fell inside it are not owed to the program.
void skip_user_ticks(uint64_t now);

}  // namespace vpc::detail

namespace vpc::detail {
uint64_t next_bios_tick_us(uint64_t now);
}  // namespace vpc::detail
