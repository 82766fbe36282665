/*
 * Runs a program without a window, on a virtual clock that moves when the program polls or waits.
 * Scripted events are applied as the clock reaches them, sound goes from the mixer to a WAV file,
 * and requested shots are written as PNG files. Setup must succeed before the backend is handed
 * out, and shutdown completes the captures. Sound is rendered up to the present moment before the
 * mixer changes, so the recording follows virtual time exactly.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backends.h"
#include "desktop_state.h"
#include "input_script.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "mixer.h"
#include "mouse_state.h"
#include "png_file.h"
#include "settings_input.h"
#include "video_state.h"
#include "wav_capture.h"

namespace vpc::detail {

namespace {

// A poll of the program moves virtual time on by this much.
constexpr uint64_t kPollStepUs = 100;
// After a close, a program gets this much virtual time to end by itself.
constexpr uint64_t kCloseGraceUs = 60'000'000;
// Audio is rendered in chunks of at least this many frames (and exactly up to
// now before any change of what plays).
constexpr uint64_t kAudioChunk = 512;

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const Settings& s) : s_(s) {}

  bool setup(std::string* error) {
    if (!s_.input.empty()) {
      std::string text, why;
      if (!read_regular_file(s_.input, kMaxScriptBytes, &text, &why)) {
        *error = "cannot read VPC_INPUT \"" + s_.input + "\": " + why;
        return false;
      }
      ScriptError err;
      if (!parse_script(text, &events_, &err)) {
        *error = s_.input + " line " + std::to_string(err.line) + ": " + err.message;
        return false;
      }
    }
    if (!s_.shots.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(s_.shots, ec);
      // The result of creating the folder is not looked at; this test decides, so a folder that
      // was already there passes too.
      if (!std::filesystem::is_directory(s_.shots, ec)) {
        *error = "cannot write VPC_SHOTS \"" + s_.shots + "\": not a folder";
        return false;
      }
    }
    if (!s_.audio.empty()) {
      std::string why;
      if (!wav_.open(s_.audio, kAudioRate, &why)) {
        *error = "cannot write VPC_AUDIO \"" + s_.audio + "\": " + why;
        return false;
      }
    }
    set_mouse_installed(s_.mouse);
    set_joy_present(s_.joystick);
    return true;
  }

  bool is_headless() const override { return true; }
  uint64_t now_us() override { return now_; }
  // Without this step a program that polls in a loop would see time stand still and never reach
  // its next event.
  void poll_step() override { now_ += kPollStepUs; }

  void handle_events(uint64_t now) override {
    while (next_ < events_.size() && events_[next_].at_us <= now) apply(events_[next_++]);
    // Reaching the time limit acts like a close by the user, unless one has already happened.
    if (now >= s_.limit_us && quit_at_ == kNever) close(now);
    // A close at 5 s leaves the program until 65 s of virtual time; after that the run ends with
    // an error code.
    if (quit_at_ != kNever && now >= quit_at_ + kCloseGraceUs) {
      std::fprintf(stderr, "vpc: the program did not end within %llu s after it was closed\n",
                   static_cast<unsigned long long>(kCloseGraceUs / 1000000));
      std::exit(kSetupErrorExit);
    }
    if (wav_.is_open() && due_frames(now) >= rendered_ + kAudioChunk) render_audio(now);
  }

  // The limit, or after a close the end of the grace time, counts as an event, so that a long wait
  // does not jump past it.
  uint64_t next_event_us() override {
    uint64_t t = next_ < events_.size() ? events_[next_].at_us : kNever;
    if (quit_at_ == kNever) return std::min(t, s_.limit_us);
    return std::min(t, quit_at_ + kCloseGraceUs);
  }

  // Jumps straight to the target without sleeping; a time in the past leaves the clock where it
  // is.
  void wait_until(uint64_t t) override { now_ = std::max(now_, t); }

  // A shot waits for the next refresh after its event; several that are waiting get the same
  // picture.
  void refresh() override {
    if (!pending_shots_.empty()) take_shots();
  }

  void mode_changed(int) override {}
  bool open_audio() override { return wav_.is_open(); }
  // Takes no lock here: it renders what is due with the old mixer state, so that the caller's
  // change begins at the current frame.
  void lock_audio() override {
    if (wav_.is_open()) render_audio(now_);
  }

  void shutdown() override {
    // Shots requested after the last refresh would be lost without this.
    if (!pending_shots_.empty()) take_shots();
    bool cut_short = !failed_shot_.empty();
    if (wav_.is_open()) {
      render_audio(now_);
      if (!wav_.finish()) {
        std::fprintf(stderr, "vpc: cannot write VPC_AUDIO \"%s\"\n", s_.audio.c_str());
        cut_short = true;
      }
    }
    // A capture that was cut short must not pass for a whole one.
    if (cut_short) {
      // _Exit neither flushes streams nor runs further exit steps, so the messages have to be
      // flushed first.
      std::fflush(nullptr);
      std::_Exit(kSetupErrorExit);
    }
  }

 private:
  Settings s_;
  uint64_t now_ = 0;
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::vector<std::string> pending_shots_;
  // The path of a shot that could not be written; when not empty, it makes shutdown end with an
  // error. A shot skipped for want of a graphics mode does not set it.
  std::string failed_shot_;
  WavCapture wav_;
  uint64_t rendered_ = 0;
  uint64_t quit_at_ = kNever;
  std::vector<int16_t> buf_;

  // Worked out from the total time, not added up step by step, so the fractions of many short
  // polls are not lost.
  static uint64_t due_frames(uint64_t us) { return us * kAudioRate / 1000000; }

  void render_audio(uint64_t now) {
    uint64_t due = due_frames(now);
    while (rendered_ < due) {
      // Pieces of at most 4096 frames keep the buffer small: 10,000 due frames go out as 4096,
      // 4096 and 1808.
      size_t n = size_t(std::min<uint64_t>(due - rendered_, 4096));
      buf_.resize(n);
      mixer().render(buf_.data(), n);
      wav_.append(buf_.data(), n);
      rendered_ += n;
    }
  }

  void close(uint64_t now) {
    // A second close changes nothing; the grace time runs from the first.
    if (quit_at_ != kNever) return;
    quit_at_ = now;
    request_quit();
  }

  void take_shots() {
    Frame f;
    bool ok = render_frame(f);
    if (ok) draw_overlays(f.pixels.data(), f.width, Rect{0, 0, f.width, f.height}, f.width, f.height);
    for (const std::string& name : pending_shots_) {
      // Without a shots folder the name is taken relative to the current directory.
      std::string path = s_.shots.empty() ? name : s_.shots + "/" + name;
      if (!ok)
        std::fprintf(stderr, "vpc: shot %s skipped: no graphics mode\n", name.c_str());
      else if (!write_png(path, f.width, f.height, f.pixels)) {
        std::fprintf(stderr, "vpc: cannot write shot %s\n", path.c_str());
        failed_shot_ = path;
      }
    }
    pending_shots_.clear();
  }

  void apply(const ScriptEvent& e) {
    switch (e.kind) {
      case ScriptEvent::KeyDown:
        // The press that meets a pause does not reach key_down, while releases are passed on in
        // either case.
        if (key_taken_by_pause())
          key_ended_pause(e.key->scan);
        else
          key_down(*e.key);
        break;
      case ScriptEvent::KeyUp:
        key_up(*e.key);
        break;
      case ScriptEvent::MouseMove:
        mouse_moved(e.a, e.b);
        break;
      case ScriptEvent::MouseDown:
        if (!key_taken_by_pause()) mouse_button(e.a, true);
        break;
      case ScriptEvent::MouseUp:
        mouse_button(e.a, false);
        break;
      case ScriptEvent::JoyAxis:
        set_joy_axis(e.a, e.b);
        break;
      case ScriptEvent::JoyButtonDown:
        set_joy_button(e.a, true);
        break;
      case ScriptEvent::JoyButtonUp:
        set_joy_button(e.a, false);
        break;
      case ScriptEvent::Shot:
        pending_shots_.push_back(e.name);
        break;
      case ScriptEvent::Close:
        // Uses the scripted time, not the clock, which may have jumped beyond it in one wait.
        close(e.at_us);
        break;
      case ScriptEvent::NumLock:
        set_num_lock(e.a != 0);
        break;
      case ScriptEvent::Focus:
        focus_changed(e.a != 0);
        break;
      case ScriptEvent::DesktopKey:
        if (e.name == "F12")
          take_screenshot();
        else
          pause_key();
        break;
    }
  }
};

}  // namespace

// Returns null, with the reason in *error, when setup fails.
std::unique_ptr<Backend> make_headless_backend(const Settings& s, std::string* error) {
  auto b = std::make_unique<HeadlessBackend>(s);
  if (!b->setup(error)) return nullptr;
  return b;
}

}  // namespace vpc::detail
