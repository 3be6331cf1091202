#!/usr/bin/env python3
"""Times what a user waits for after start-up, as a user meets it, and prints the medians.

Each run starts the real program as bench/startup.py does (a fresh folder with a copy of the
cookbook, fresh XDG folders, an X screen), waits for its "idle" mark, gives its window the
keyboard (xdotool) and then presses keys through the X server's XTEST extension: Right, Down,
Right, Down opens the first group and its first subgroup and selects the first recipe, whose
page is shown; one more Down shows the next recipe; Ctrl+E opens the editor on it. The program
marks, in its logging category jedilko.timing, when a page or the editor is on the screen and
the event loop has taken its next turns ("page shown", "editor shown"); each time counts from
just before the key is pressed. The program is then ended, so that each editor is the first one
that program opens, as after a start.

    python3 bench/interaction.py                          # build-rel/src/jedilko, 5 runs
    python3 bench/interaction.py --runs 9 --sizes 1000,250000
    python3 bench/interaction.py --program old/jedilko --program build-rel/src/jedilko
"""
import argparse
import ctypes
import os
import selectors
import signal
import statistics
import subprocess
import time

from startup import Folders, add_run_arguments, programs_and_cookbooks, start_screen


class Program:
    """The running program and the lines of its log as they arrive."""

    def __init__(self, program, folders, timeout):
        self.timeout = timeout
        self.process = subprocess.Popen(
            [program], cwd=folders.start_in, env=folders.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.process.stderr, selectors.EVENT_READ)
        self.pending = b""
        self.lines = []  # complete lines not looked at yet, with when each arrived

    def wait_for(self, mark):
        """Seconds on the monotonic clock when the line ending in mark arrived."""
        started = time.monotonic()
        while True:
            while self.lines:
                line, arrived = self.lines.pop(0)
                if line.decode(errors="replace").endswith(mark):
                    return arrived
            left = self.timeout - (time.monotonic() - started)
            if left <= 0 or not self.selector.select(left):
                raise RuntimeError(f"no '{mark}' within {self.timeout} s")
            chunk = os.read(self.process.stderr.fileno(), 65536)
            arrived = time.monotonic()
            if not chunk:
                raise RuntimeError(f"the program ended ({self.process.wait()}) before '{mark}'")
            *complete, self.pending = (self.pending + chunk).split(b"\n")
            self.lines += [(line, arrived) for line in complete]

    def skip_pending(self):
        """Passes over every line that has arrived so far."""
        while self.selector.select(0):
            chunk = os.read(self.process.stderr.fileno(), 65536)
            if not chunk:
                break
            self.pending += chunk
        self.lines.clear()
        self.pending = b""

    def end(self):
        # Ended the hard way: closing would ask "Ali res želite zapustiti program?".
        os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait()
        self.process.stderr.close()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.PIPE)


class Keyboard:
    """Keys sent through the X server's XTEST extension on one open connection, so that a timed
    key costs no process start (xdotool takes about 15 ms to start and connect)."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = (ctypes.c_void_p, ctypes.c_ulong)
        self.xtst.XTestFakeKeyEvent.argtypes = (ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong)
        self.x11.XFlush.argtypes = self.x11.XCloseDisplay.argtypes = (ctypes.c_void_p,)
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))

    def press(self, keys):
        """keys as xdotool names them: "Down", "ctrl+e"."""
        codes = [self.code({"ctrl": "Control_L"}.get(key, key)) for key in keys.split("+")]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def timed_key(program, keyboard, keys, mark):
    """Milliseconds from sending keys to mark, the marks of earlier keys passed over first."""
    time.sleep(0.2)
    program.skip_pending()
    sent = time.monotonic()
    keyboard.press(keys)
    return (program.wait_for(mark) - sent) * 1000


def one_run(path, source, timeout):
    folders = Folders(source)
    folders.env["QT_LOGGING_RULES"] = "jedilko.startup.info=true;jedilko.timing.info=true"
    program = Program(path, folders, timeout)
    try:
        program.wait_for("idle")
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(program.process.pid)],
                                check=True, stdout=subprocess.PIPE, text=True).stdout.split()[0]
        # Without a window manager the window takes the keyboard only when it is given it.
        xdotool("windowfocus", "--sync", window)
        time.sleep(0.2)
        keyboard = Keyboard()
        try:
            keyboard.press("Right")
            timed_key(program, keyboard, "Down", "page shown")
            keyboard.press("Right")
            first_page = timed_key(program, keyboard, "Down", "page shown")
            next_page = timed_key(program, keyboard, "Down", "page shown")
            editor = timed_key(program, keyboard, "ctrl+e", "editor shown")
        finally:
            keyboard.close()
        return first_page, next_page, editor
    finally:
        program.end()
        folders.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_run_arguments(parser)
    args = parser.parse_args()
    programs, sizes, sources = programs_and_cookbooks(args)

    screen = None
    if not os.environ.get("DISPLAY"):
        screen, os.environ["DISPLAY"] = start_screen()
    results = {(program, size): [] for program in programs for size in sizes}
    load_before = os.getloadavg()[0]
    try:
        for _ in range(args.runs):
            for size in sizes:
                for program in programs:
                    results[program, size].append(one_run(program, sources[size], args.timeout))
    finally:
        if screen:
            screen.terminate()
            screen.wait()

    print(f"load average {load_before:.1f} before the runs, {os.getloadavg()[0]:.1f} after, "
          f"{os.cpu_count()} processors")
    for program in programs:
        print(f"{program}: {args.runs} runs per size, medians in ms")
        print(f"{'recipes':>8}{'1st page':>10}{'2nd page':>10}{'editor':>8}"
              "   editor of each run")
        for size in sizes:
            runs = results[program, size]
            first, second, editor = (statistics.median(values) for values in zip(*runs))
            each = " ".join(f"{run[2]:.1f}" for run in runs)
            print(f"{size:>8}{first:>10.1f}{second:>10.1f}{editor:>8.1f}   {each}")


if __name__ == "__main__":
    main()
