#!/usr/bin/env python3
"""Every save reaches the disk in the order that makes it last: the temporary file is created
afresh (O_CREAT|O_EXCL, links not followed), written, flushed, renamed over the save file, and
then the folder is flushed, so a crash at any point leaves the old or the new whole file.

Runs the game headless under strace for a few frames of the first level (it saves on start) and
checks the system calls of each save.

    SaveSyscallOrderTest.py VEXMOOR_BINARY
"""
import os
import re
import subprocess
import sys
import tempfile

CALL = re.compile(r'^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)')


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        trace = os.path.join(home, "trace")
        # The leak checker of a sanitised build cannot run under a tracer; nothing else changes.
        env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        subprocess.run(["strace", "-f", "-o", trace, "-e",
                        "trace=openat,write,fsync,fdatasync,rename,renameat,renameat2,close",
                        game, "--headless", "--scene", "Beach", "--frames", "30", "--data-dir", home],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        data = os.path.join(home, "data")
        save = os.path.join(data, "1223.dat")
        pending = save + ".tmp"
        with open(trace) as f:
            calls = [m.groups() for m in map(CALL.match, f) if m]

    saves = 0
    state = None  # where the current save is: None, "open", "written", "flushed", "renamed", "folder"
    fd = folder_fd = None
    failures = []
    for name, args, result in calls:
        if name == "openat" and f'"{pending}"' in args:
            if state not in (None, "done"):
                failures.append(f"a save began before the last one finished ({state})")
            if "O_EXCL" not in args or "O_CREAT" not in args or "O_NOFOLLOW" not in args:
                failures.append(f"temporary file not created afresh: openat({args})")
            state, fd = "open", result
        elif state == "open" and name == "write" and args.startswith(fd + ","):
            state = "written"
        elif state in ("written",) and name in ("fsync", "fdatasync") and args == fd:
            state = "flushed"
        elif name.startswith("rename") and f'"{pending}"' in args:
            if state != "flushed":
                failures.append(f"renamed over the save file before it was flushed ({state})")
            state = "renamed"
        elif state == "renamed" and name == "openat" and f'"{data}"' in args and "O_DIRECTORY" in args:
            folder_fd = result
            state = "folder"
        elif state == "folder" and name == "fsync" and args == folder_fd:
            state = "done"
            saves += 1
    if state not in (None, "done"):
        failures.append(f"the last save stopped at {state}")
    if saves == 0:
        failures.append("no save was seen: the check looked at nothing")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{saves} saves checked: create afresh, write, flush, rename, flush the folder")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
