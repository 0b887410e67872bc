#!/usr/bin/python3
# A small screen reader's ear for the end-to-end tests: inside a D-Bus
# session of its own (run it under dbus-run-session), starts the
# accessibility bus and the program, then reads the program's window
# through AT-SPI (pyatspi) as it changes, until the program ends.
#
#   dbus-run-session -- /usr/bin/python3 atspi_watch.py OUT PROGRAM [ARGS...]
#
# OUT gets a line of JSON for each change of what the window says: its
# role, its accessible name and its description, with the seconds since
# the window was first read.  The program runs with Qt's accessibility on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) in the environment given, DISPLAY
# included.  Every wait is bounded.
import json
import os
import subprocess
import sys
import time

import pyatspi

FIND_SECONDS = 30   # for the program's window to come on the bus
WATCH_SECONDS = 300  # the longest a test runs the program
READ_EVERY = 0.05


def window_of(name):
    """The frame of the application called `name` on the bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != name:
            continue
        for j in range(app.childCount):
            child = app.getChildAtIndex(j)
            if child is not None and child.getRoleName() in ("frame", "window", "filler", "panel"):
                return child
    return None


def main():
    out, program = sys.argv[1], sys.argv[2:]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    try:
        time.sleep(0.5)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        child = subprocess.Popen(program, env=env)
        name = os.path.basename(program[0])
        window, deadline = None, time.monotonic() + FIND_SECONDS
        while window is None and time.monotonic() < deadline and child.poll() is None:
            try:
                window = window_of(name)
            except Exception:  # the bus still starting
                window = None
            if window is None:
                time.sleep(0.2)
        with open(out, "w", encoding="utf-8") as said:
            if window is None:
                said.write(json.dumps({"error": "no window of " + name + " on the accessibility bus"}) + "\n")
                child.terminate()
                return 1
            start, last = time.monotonic(), None
            while child.poll() is None and time.monotonic() - start < WATCH_SECONDS:
                try:
                    now = (window.getRoleName(), window.name, window.description)
                except Exception:
                    break  # the window went
                if now != last:
                    said.write(json.dumps({"seconds": round(time.monotonic() - start, 2), "role": now[0],
                                           "name": now[1], "description": now[2]}) + "\n")
                    said.flush()
                    last = now
                time.sleep(READ_EVERY)
        child.wait(timeout=20)
        return 0
    finally:
        bus.terminate()


if __name__ == "__main__":
    sys.exit(main())
