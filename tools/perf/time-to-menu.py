#!/usr/bin/env python3
"""Times ./setup.sh in a Debian root to the start menu, as a user at a terminal sees it.

usage (as root): time-to-menu.py ROOT [LOG]
ROOT is a root made with debootstrap, with /proc and /dev mounted and the source in ROOT/src.
setup.sh runs under chroot on an 80 x 25 pseudo-terminal with a clean environment (no display,
so the menu skips the picture show); the times at which "Installing:", the first build step
("%]"), the disk's title and the menu's "Quit" item appear are printed, then Q and Enter leave
the menu. Like a terminal, it answers murvan's cursor-position questions (ESC [ 6 n).
"""
import fcntl, os, pty, select, struct, sys, termios, time

if sys.argv[1:2] in (["-h"], ["--help"]):
    print(__doc__)
    sys.exit(0)
if len(sys.argv) < 2:
    sys.exit(__doc__)
root = sys.argv[1]
log = sys.argv[2] if len(sys.argv) > 2 else os.devnull
cmd = ["chroot", root, "env", "-i", "TERM=xterm", "HOME=/root", "LANG=C.UTF-8",
       "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
       "bash", "-c", "cd /src && exec ./setup.sh"]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.execvp(cmd[0], cmd)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
seen = b""
marks = {}
with open(log, "wb") as f:
    while time.monotonic() - start < 3600:
        ready, _, _ = select.select([fd], [], [], 1.0)
        if not ready:
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        f.write(data)
        # A terminal reports where its cursor is; without an answer murvan waits for one.
        for _ in range(data.count(b"\x1b[6n")):
            os.write(fd, b"\x1b[1;1R")
        seen += data
        for key in (b"Installing:", b"%]", b"THE TANDRELL DISK", b"Quit"):
            if key in seen and key not in marks:
                marks[key] = time.monotonic() - start
                print(key.decode(), "at %.1f s" % marks[key], flush=True)
        if b"Quit" in seen:
            time.sleep(0.5)
            os.write(fd, b"Q")
            time.sleep(0.3)
            os.write(fd, b"\r")
            seen = seen.replace(b"Quit", b"")
_, status = os.waitpid(pid, 0)
print("exit status", status, "after %.1f s" % (time.monotonic() - start))
