// A signal at the main menu (SIGHUP: the terminal that started the game was
// closed) ends the game the orderly way, with 128 + the signal as its status.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "e2e_disk.h"

namespace {

namespace tk = vpc::testkit;

TEST(AzmelSignals, EndTheGameWith128PlusTheSignal) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    tk::TempDir dir;
    ASSERT_TRUE(azmel_e2e::makeDisk(dir));
    tk::RunOptions o;
    o.script = "at 1.0 press Space\nat 2.0 shot menu.png\n";
    o.timeout_seconds = 120;
    tk::Process p(azmel_e2e::program(), dir, o);
    // The menu waits for a choice while virtual time runs on.
    const tk::RunResult r = p.signal_when(
        [&] { return tk::Image::load(dir.file(".vpc/shots/menu.png")).valid(); }, sig);
    EXPECT_EQ(r.exit_code, 128 + sig) << tk::describe(r);
  }
}

}  // namespace
