// Shows one PCX picture for 40 BIOS ticks, then puts back the mode it found.
// Reads no keys (but see PICSHOW_KEY_ENDS). A picture that cannot be shown
// leaves the screen blank for the same time; then the reason goes to stderr
// and the exit code is 1.
#include <desktopkit/command_line.h>
#include <gfxkit/gfx.h>
#include <vpc/desktop.h>
#include <vpc/lifecycle.h>
#include <vpc/video.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picshow.h"
#include "sixteen_colours.h"
#include "wait_clock.h"

namespace {

int foundMode = 3;

// Closing the window ends the show early, with the mode put back all the same.
void onExit() {
  gfx_set_mode(foundMode);
  std::exit(vpc::exit_status(0));
}

// For the start-up benchmark only: with PICSHOW_FIRST_FRAME_FILE set, the
// frame with the picture is presented at once and that file written then.
void reportFirstFrame() {
  const char* path = std::getenv("PICSHOW_FIRST_FRAME_FILE");
  if (path == nullptr || path[0] == '\0') return;
  vpc::wait_retrace();
  if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
}

// For a caller's show of several pictures (the disk's start menu): with
// PICSHOW_KEY_ENDS=1 a key ends this picture at once and the exit code 2 tells
// the caller to skip the rest.
bool keyEndsShow() {
  const char* v = std::getenv("PICSHOW_KEY_ENDS");
  return v != nullptr && std::string(v) == "1";
}

constexpr int kEndedByKey = 2;

// picshow takes no text, only key presses, so the window system's input
// method can do without a compose table: parsing the locale's (half a
// megabyte) was a quarter of the start-up in a window. A table the user names
// is still read.
void skipComposeTable() {
  setenv("XCOMPOSEFILE", "/dev/null", 0);
}

}  // namespace

int main(int argc, char** argv) {
  desktopkit::Options options =
      desktopkit::parse_options(argc, argv,
                                {"picshow", "[MODE [FILE]]",
                                 "Shows one PCX picture for about two seconds (MODE 1: 640 x 480, "
                                 "16 colours; else 320 x 200).",
                                 "F12 takes a screenshot into the pictures folder.\n"},
                                {});
  argc = static_cast<int>(options.rest.size()) - 1;
  argv = options.rest.data();
  // Arguments are taken whole: a long path names its own picture, not another
  // one planted at a shorter prefix.
  const char* flag = argc > 1 ? argv[1] : nullptr;
  const std::string file = argc > 2 ? argv[2] : "";
  const std::string title = file.empty() ? "picshow" : "picshow - " + file;
  vpc::AppInfo app;
  app.id = "picshow";
  app.title = title.c_str();
  app.hide_desktop_pointer = true;  // a picture, no pointer
  vpc::set_app(app);
  skipComposeTable();
  vpc::init("picshow");
  vpc::set_exit_handler(onExit);
  foundMode = gfx_get_mode();
  const int mode = modeForFlag(flag);
  gfx_set_mode(mode);
  std::string failure;
  if (!file.empty()) {
    PcxImage picture;
    std::vector<uint8_t> trueColours;
    failure = loadPicture(file, &picture, &trueColours);
    if (failure.empty() && mode == vpc::kMode640x16 && picture.kind == PcxKind::colours256)
      picture = shownInSixteenColours(picture, trueColours);
    if (failure.empty()) gfx_show_pcx_image(picture, 0);
  }
  reportFirstFrame();
  const bool keyed = waitClockTicks(40, keyEndsShow());
  gfx_set_mode(foundMode);
  if (!failure.empty()) std::fprintf(stderr, "picshow: %s: %s\n", file.c_str(), failure.c_str());
  // Through exit(), not main's return: in the browser build main has slept
  // (ASYNCIFY) by now, and the runtime loses what it returns.
  std::exit(keyed ? kEndedByKey : failure.empty() ? 0 : 1);
}
