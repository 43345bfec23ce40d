#!/usr/bin/env python3
"""What kova sends to a terminal, measured on a pseudo-terminal of 80 x 25.

  terminal_bench.py viewer KOVA    bytes per Down key in the viewer, on a
                                   full screen of four columns
  terminal_bench.py progress KOVA DIR  the "Reading Files" counter while a
                                   large directory is read: its updates,
                                   and the longest wait between two

KORVALA_BENCH_PRELOAD names a library preloaded into kova alone (one that
slows its stats).

The start-up cursor query is answered at once, as a terminal would.
"""
import os
import pty
import select
import struct
import sys
import time

ROWS, COLS = 25, 80
DOWN = b"\x1b[B"


def start(argv, cwd, stdout_null=False):
    pid, fd = pty.fork()
    if pid == 0:
        import fcntl
        import termios
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        os.chdir(cwd)
        os.environ["TERM"] = "xterm"
        os.environ.pop("KOVA", None)
        if os.environ.get("KORVALA_BENCH_PRELOAD"):
            os.environ["LD_PRELOAD"] = os.environ["KORVALA_BENCH_PRELOAD"]
        if stdout_null:
            null = os.open("/dev/null", os.O_WRONLY)
            os.dup2(null, 1)
        os.execv(argv[0], argv)
    return pid, fd


def read_until_quiet(fd, quiet, log):
    """Reads until nothing came for `quiet` seconds or the program ended.
    Appends (time, bytes) to log; returns False at the end of the output."""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return True
        try:
            data = os.read(fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        if b"\x1b[6n" in data:
            os.write(fd, b"\x1b[1;1R")
        log.append((time.monotonic(), data))


def finish(pid, fd):
    os.close(fd)
    _, status = os.waitpid(pid, 0)
    return status


def make_view_directory():
    path = "/tmp/korvala-bench-view"
    if not os.path.isdir(path):
        os.mkdir(path)
        for i in range(2000):
            name = "FILE%04d.TXT" % i if i % 2 else "a longer name %d.data" % i
            with open(os.path.join(path, name), "w") as f:
                f.write("x" * (i % 500))
    return path


def viewer(kova):
    pid, fd = start([kova, "/o"], make_view_directory())
    log = []
    read_until_quiet(fd, 1.0, log)
    first = sum(len(d) for _, d in log)
    presses = 50
    log = []
    for _ in range(presses):
        os.write(fd, DOWN)
        read_until_quiet(fd, 0.05, log)
    moved = sum(len(d) for _, d in log)
    os.write(fd, b"q")
    read_until_quiet(fd, 0.5, [])
    finish(pid, fd)
    print("%-44s %d bytes per Down key (first screen %d bytes)"
          % ("viewer, four columns, 80 x 25", moved // presses, first))


def progress(kova, directory):
    began = time.monotonic()
    # Standard output is the terminal: a listing sent elsewhere leaves the
    # terminal alone, counter and all.
    pid, fd = start([kova, "/p"], directory)
    log = []
    while read_until_quiet(fd, 5.0, log):
        pass
    finish(pid, fd)
    ended = time.monotonic()
    data = b"".join(d for _, d in log)
    updates = data.count(b"Reading Files")
    times = [t for t, d in log if b"Reading Files" in d]
    shown = (times[0] - began) if times else 0.0
    # The longest the counter stood still once it was shown.
    gaps = [b - a for a, b in zip(times, times[1:])]
    still = max(gaps) if gaps else 0.0
    label = "progress counter, %s" % os.path.basename(directory)
    if os.environ.get("KORVALA_BENCH_PRELOAD"):
        label += " (slowed)"
    print("%-44s %d updates, %.1f a second; first at %.2f s, then at most %.2f s apart, of %.2f s"
          % (label, updates, updates / (ended - began), shown, still, ended - began))


if __name__ == "__main__":
    if sys.argv[1] == "viewer":
        viewer(sys.argv[2])
    else:
        progress(sys.argv[2], sys.argv[3])
