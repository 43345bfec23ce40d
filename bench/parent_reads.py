#!/usr/bin/env python3
"""How often a program reads one directory: the passes over it (each open of
it) and the getdents64 calls they take, from an strace log.

  parent_reads.py DIRECTORY LOG
"""
import re
import sys


def main(directory, log):
    opened = re.compile(r'openat\(AT_FDCWD, "%s/?", [^)]*O_DIRECTORY[^)]*\) = (\d+)'
                        % re.escape(directory.rstrip("/")))
    read = re.compile(r"getdents64\((\d+),")
    closed = re.compile(r"close\((\d+)\)")
    open_fds, passes, calls = set(), 0, 0
    with open(log) as f:
        for line in f:
            m = opened.search(line)
            if m:
                open_fds.add(m.group(1))
                passes += 1
                continue
            m = read.search(line)
            if m and m.group(1) in open_fds:
                calls += 1
                continue
            m = closed.search(line)
            if m:
                open_fds.discard(m.group(1))
    return passes, calls


if __name__ == "__main__":
    passes, calls = main(sys.argv[1], sys.argv[2])
    print("%d passes, %d getdents64 calls" % (passes, calls))
