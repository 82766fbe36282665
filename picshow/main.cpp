// Shows one PCX picture for 40 BIOS ticks, then puts back the mode it found.
// Reads no keys, prints nothing, exits with 0 whatever happens.
#include <desktopkit/command_line.h>
#include <gfxkit/gfx.h>
#include <vpc/desktop.h>
#include <vpc/lifecycle.h>
#include <vpc/video.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picshow.h"
#include "wait_clock.h"

namespace {

int foundMode = 3;

// Closing the window ends the show early, with the mode put back all the same.
void onExit() {
  gfx_set_mode(foundMode);
  std::exit(0);
}

// Each argument is taken up to 80 characters.
void takeArgument(int argc, char** argv, int i, char* out) {
  out[0] = '\0';
  if (i < argc) {
    std::strncpy(out, argv[i], 80);
    out[80] = '\0';
  }
}

// For the start-up benchmark only: with PICSHOW_FIRST_FRAME_FILE set, the
// frame with the picture is presented at once and that file written then.
void reportFirstFrame() {
  const char* path = std::getenv("PICSHOW_FIRST_FRAME_FILE");
  if (path == nullptr || path[0] == '\0') return;
  vpc::wait_retrace();
  if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  desktopkit::Options options = desktopkit::parse_options(
      argc, argv,
      {"picshow", "[MODE [FILE]]",
       "Shows one PCX picture for about two seconds (MODE 1: 640 x 480, 16 colours; else 320 x 200).",
       "F12 takes a screenshot into the pictures folder.\n"},
      {});
  argc = static_cast<int>(options.rest.size()) - 1;
  argv = options.rest.data();
  char flag[81], file[81];
  takeArgument(argc, argv, 1, flag);
  takeArgument(argc, argv, 2, file);
  const std::string title = file[0] != '\0' ? std::string("picshow - ") + file : "picshow";
  vpc::AppInfo app;
  app.id = "picshow";
  app.title = title.c_str();
  app.hide_desktop_pointer = true;  // a picture, no pointer
  vpc::set_app(app);
  vpc::init("picshow");
  vpc::set_exit_handler(onExit);
  foundMode = gfx_get_mode();
  gfx_set_mode(modeForFlag(argc > 1 ? flag : nullptr));
  if (file[0] != '\0') gfx_show_pcx(file, 0);
  reportFirstFrame();
  waitClockTicks(40);
  gfx_set_mode(foundMode);
  return 0;
}
