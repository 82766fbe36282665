// A signal during the show ends it the orderly way, with 128 + the signal as
// the exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <vpc/testkit.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

namespace {

namespace tk = vpc::testkit;

// True while the process sits in openat (the FIFO's open, waiting for a
// reader). A signal sent before it got there would leave it waiting for ever.
bool inOpen(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  long nr = -1;
  return (f >> nr) && nr == SYS_openat;
}

TEST(PicshowSignals, EndTheShowWith128PlusTheSignal) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    tk::TempDir dir;
    ASSERT_TRUE(
        dir.write("pic.pcx", gfxkit_test::pcx256(320, 200, std::vector<uint8_t>(320 * 200, 1),
                                                 {{0, 0, 0}, {255, 0, 0}})));
    // Headless, the show's 40 ticks pass at once. Its first-frame report
    // opens a FIFO nobody reads, which holds the show on its first frame
    // until the signal comes.
    ASSERT_EQ(mkfifo(dir.file("first-frame").c_str(), 0600), 0);
    tk::RunOptions o;
    o.args = {"1", "pic.pcx"};
    o.env = {{"PICSHOW_FIRST_FRAME_FILE", dir.file("first-frame")}};
    o.timeout_seconds = 120;
    tk::Process p(VPC_DISK_DIR "/picshow", dir, o);
    const tk::RunResult r =
        p.signal_when([&] { return p.catches(sig) && inOpen(p.pid()); }, sig);
    EXPECT_EQ(r.exit_code, 128 + sig) << tk::describe(r);
  }
}

}  // namespace
