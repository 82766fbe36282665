// The browser machine: a canvas, the page's keyboard, mouse and gamepad
// (web_input), and Web Audio. The program's blocking loops stay as they are:
// every wait sleeps through ASYNCIFY, which hands the browser its turn.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "backends.h"
#include "desktop_state.h"
#include "joystick_state.h"
#include "mixer.h"
#include "mouse_state.h"
#include "pad_state.h"
#include "scaling.h"
#include "video_state.h"
#include "vpc/video.h"
#include "web_input.h"

// The page side lives in web/shell/vpc_bridge.js (Module.vpc*); these are the
// calls into it.
EM_JS(void, vpc_js_present, (const uint8_t* rgba, int w, int h), {
  Module.vpcPresent(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
});
EM_JS(int, vpc_js_open_audio, (int rate), { return Module.vpcOpenAudio(rate) ? 1 : 0; });
// The program's waits (web/shell/vpc_library.js): a timer that the page's
// input cuts short, so that a wait can last until the next thing due without
// making keys and clicks late.
extern "C" void vpc_js_sleep(double ms);
EM_JS(void, vpc_js_show_pointer, (int shown), { Module.vpcShowPointer(shown != 0); });

namespace vpc::detail {

namespace {

// A program that polls without waiting still lets the page breathe this often.
constexpr double kYieldEveryMs = 12;

class WebBackend;
WebBackend* g_web = nullptr;

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const Settings& s) : s_(s) {}
  // The page's audio pull finds the machine through g_web: the one installed
  // before init is replaced by init's own.
  ~WebBackend() override {
    if (g_web == this) g_web = nullptr;
  }

  bool setup() {
    g_web = this;
    start_ms_ = emscripten_get_now();
    last_yield_ms_ = start_ms_;
    set_mouse_installed(s_.mouse);
    set_joy_present(false);
    return true;
  }

  bool is_headless() const override { return false; }

  uint64_t now_us() override { return uint64_t((emscripten_get_now() - start_ms_) * 1000.0); }

  void poll_step() override {
    // A loop that only polls would freeze the page: let it have a turn now and then.
    if (emscripten_get_now() - last_yield_ms_ >= kYieldEveryMs) sleep_ms(0);
  }

  void handle_events(uint64_t now) override {
    if (input_.apply_due(now)) watch_.events_seen = true;
    // The controller's stick moves the pointer between reports too.
    pad_step(now);
    if (pad_next_step_us(now) != kNever) watch_.events_seen = true;
  }

  uint64_t next_event_us() override { return std::min(input_.next_due(), pad_next_step_us(now_us())); }

  // One sleep a wait, rounded up to the browser's whole milliseconds: every
  // wake is a trip out of the program and back, dearer than the lateness.
  void wait_until(uint64_t t) override {
    const uint64_t now = now_us();
    if (t <= now) return;
    sleep_ms(unsigned(std::min<uint64_t>((t - now + 999) / 1000, 1u << 30)));
  }

  // As in the window: a wait passes the clock ticks and refreshes that
  // nothing needs, and the page's input ends it early.
  bool sleeps_until_needed() const override { return true; }
  bool input_wakes_waits() const override { return true; }
  void settle() override {
    if (frame_w_) watch_.settle();
  }
  bool refresh_wanted() const override {
    return frame_w_ && (dirty_ || watch_.may_change() || overlays_shown() ||
                        overlay_version() != overlay_version_);
  }

  void refresh() override {
    if (!frame_w_) return;
    const bool shown = pointer_shown();
    if (shown != pointer_hidden_) {
      vpc_js_show_pointer(!shown);
      pointer_hidden_ = shown;
    }
    const bool changed = watch_.take_change();
    if (changed || dirty_ || overlay_version() != overlay_version_) present();
  }

  void mode_changed(int mode) override {
    frame_w_ = mode == kModeText ? 0 : mode == kMode640x16 ? 640 : 320;
    dirty_ = true;
  }

  bool open_audio() override {
    if (!vpc_js_open_audio(kAudioRate)) return false;
    audio_ = true;
    return true;
  }

  void speaker(uint32_t divisor) override { speaker_.change(mixer(), now_us(), divisor); }

  void fill_audio(int16_t* out, size_t frames) { speaker_.fill(mixer(), out, frames, now_us()); }

 private:
  Settings s_;
  double start_ms_ = 0, last_yield_ms_ = 0;
  WebInput input_;
  SpeakerQueue speaker_;
  bool audio_ = false;
  int frame_w_ = 0;
  bool dirty_ = true;
  DisplayWatch watch_;
  bool pointer_hidden_ = false;
  uint64_t overlay_version_ = 0;
  std::vector<uint32_t> rgba_;

  void sleep_ms(unsigned ms) {
    vpc_js_sleep(ms);
    last_yield_ms_ = emscripten_get_now();
  }

  void present() {
    IndexedFrame f;
    if (!indexed_frame(f)) return;
    input_.frame_shown(f.width, f.height);
    rgba_.resize(size_t(f.width) * f.height);
    // One step: the palette and the pointer applied at native size; the page
    // scales the canvas with CSS.
    const Rect whole{0, 0, f.width, f.height};
    scale_indexed(f, rgba_.data(), f.width, whole);
    // The pause mark, as the window draws it.
    draw_overlays(rgba_.data(), f.width, whole, f.width, f.height);
    overlay_version_ = overlay_version();
    for (uint32_t& p : rgba_)  // 0xFFRRGGBB to the canvas's R, G, B, A bytes
      p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    vpc_js_present(reinterpret_cast<const uint8_t*>(rgba_.data()), f.width, f.height);
    dirty_ = false;
  }
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(const Settings& s) {
  auto b = std::make_unique<WebBackend>(s);
  b->setup();
  return b;
}

}  // namespace vpc::detail

// Called by the page: Web Audio's pull of the next samples, rendered without
// running the program.
extern "C" EMSCRIPTEN_KEEPALIVE void vpc_web_audio_fill(int16_t* out, int frames) {
  using namespace vpc::detail;
  if (g_web && frames > 0)
    g_web->fill_audio(out, size_t(frames));
  else if (frames > 0)
    std::memset(out, 0, size_t(frames) * 2);
}

