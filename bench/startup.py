#!/usr/bin/env python3
"""Times Jedilko's start-up as a user starts it, and prints the medians per cookbook size.

Each run starts the real program in a fresh folder holding a copy of the cookbook as
Jedilko.mdb (the program's default database), with fresh XDG folders, so that no settings,
window place or page of an earlier run helps it. The program marks two moments in its logging
category jedilko.startup: "window shown" (the main window is painted on the screen) and "idle"
(the tree is filled, the first page shown and the event loop has taken its next turn). This
tool notes when each line arrives, counted from just before the program is launched, and, read
when the program is idle, the CPU time it has used and its peak resident memory; then it ends
the program. The CPU time is the part that load elsewhere on a shared machine stretches least.

    python3 bench/startup.py                              # build-rel/src/jedilko, 5 runs
    python3 bench/startup.py --runs 9 --sizes 250000
    python3 bench/startup.py --program old/jedilko --program build-rel/src/jedilko
    python3 bench/startup.py --returning                  # settings of an earlier start
    python3 bench/startup.py --reads                      # and the reads of the cookbook

Cookbooks are recipes-<N>.mdb in $JEDILKO_BENCH_DATA (default build-bench/bench-data, where
bench/run.sh keeps them); a missing one is made with jedilko-db generate --seed 1. They are
only ever copied. Without $DISPLAY the tool starts an Xvfb screen of its own (1280x1024x24)
for all the runs, as a desktop has one before the program starts. The runtime folder is made on
/dev/shm where there is one, as a session's is. Runs of all programs and sizes take turns, so
that a burst of load on a shared machine spreads over all of them.
"""
import argparse
import os
import selectors
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARKS = ("window shown", "idle")


def cookbook(folder, recipes, tool):
    path = os.path.join(folder, f"recipes-{recipes}.mdb")
    if os.path.exists(path):
        return path
    os.makedirs(folder, exist_ok=True)
    # Made under another name first: a second copy of this tool never takes a half-made file.
    partial = f"{path}.{os.getpid()}.partial"
    subprocess.run([tool, "generate", partial, "--recipes", str(recipes), "--seed", "1"],
                   check=True)
    os.replace(partial, path)
    return path


def start_screen():
    """An Xvfb screen on a free display number; returns the process and the display."""
    read, write = os.pipe()
    screen = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return screen, ":" + number.decode().strip()


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def cpu_seconds(pid):
    """User and system time of all the process's threads."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Folders:
    """The start-in folder with its cookbook and the XDG folders of one run."""

    def __init__(self, source):
        self.home = tempfile.mkdtemp(prefix="jedilko-startup-")
        shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
        self.runtime = tempfile.mkdtemp(prefix="jedilko-startup-runtime-", dir=shm)
        self.start_in = os.path.join(self.home, "start-in")
        os.makedirs(self.start_in)
        shutil.copyfile(source, os.path.join(self.start_in, "Jedilko.mdb"))
        self.env = dict(os.environ)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            path = os.path.join(self.home, name.lower())
            os.makedirs(path, mode=0o700)
            self.env[name] = path
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.env["QT_LOGGING_RULES"] = "jedilko.startup.info=true"
        for name in ("QT_QPA_PLATFORM", "QT_MESSAGE_PATTERN"):
            self.env.pop(name, None)

    def remove(self):
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.rmtree(self.runtime, ignore_errors=True)


def traced_program(tracer, program):
    """The program that strace started, once it runs (strace first starts children of its own
    to try out the system's tracing)."""
    while True:
        with open(f"/proc/{tracer.pid}/task/{tracer.pid}/children") as children:
            for pid in children.read().split():
                try:
                    if os.readlink(f"/proc/{pid}/exe") == program:
                        return int(pid)
                except OSError:
                    pass  # gone already, or not ours to read
        if tracer.poll() is not None:
            raise RuntimeError("strace ended before the program started")
        time.sleep(0.001)


def start(program, folders, timeout, reads_log=None):
    """Seconds to each mark, the CPU seconds used by idle and the peak RSS in MB by then. With
    reads_log, the program runs under strace, which notes its pread64 calls there."""
    seen = {}
    started = time.monotonic()
    command = [program]
    if reads_log:
        command = ["strace", "-f", "-qq", "-e", "trace=pread64", "-o", reads_log] + command
    process = subprocess.Popen(command, cwd=folders.start_in, env=folders.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    pid = traced_program(process, os.path.realpath(program)) if reads_log else process.pid
    try:
        selector = selectors.DefaultSelector()
        selector.register(process.stderr, selectors.EVENT_READ)
        pending = b""
        while "idle" not in seen:
            left = timeout - (time.monotonic() - started)
            if left <= 0 or not selector.select(left):
                raise RuntimeError(f"{program}: no 'idle' within {timeout} s")
            chunk = os.read(process.stderr.fileno(), 65536)
            now = time.monotonic() - started
            if not chunk:
                raise RuntimeError(f"{program} ended ({process.wait()}) before 'idle'")
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                text = line.decode(errors="replace")
                for mark in MARKS:
                    if text.endswith(mark) and "jedilko.startup" in text:
                        seen.setdefault(mark, now)
        cpu, peak = cpu_seconds(pid), peak_rss_mb(pid)
    finally:
        # Ended the hard way: closing would ask "Ali res želite zapustiti program?". Under
        # strace the program goes first, and strace ends with it.
        os.kill(pid, signal.SIGKILL)
        process.wait()
        process.stderr.close()
    return seen.get("window shown", float("nan")), seen["idle"], cpu, peak


def one_run(program, source, timeout, returning):
    folders = Folders(source)
    try:
        if returning:
            start(program, folders, timeout)  # writes the settings and the window's place
        return start(program, folders, timeout)
    finally:
        folders.remove()


def count_reads(program, source, timeout, returning):
    """The pread64 calls (SQLite's reads of the cookbook) from launch to idle."""
    folders = Folders(source)
    try:
        if returning:
            start(program, folders, timeout)
        log = os.path.join(folders.home, "reads.txt")
        start(program, folders, timeout, reads_log=log)
        with open(log) as calls:
            return sum(1 for line in calls if "pread64(" in line)
    finally:
        folders.remove()


def add_run_arguments(parser):
    """The choices every timing from outside takes: programs, tool, runs, sizes, time limit."""
    parser.add_argument("--program", action="append",
                        help="the jedilko to start; repeat it to compare builds "
                        "(default: build-rel/src/jedilko)")
    parser.add_argument("--tool", help="jedilko-db, for a missing cookbook "
                        "(default: the one of the first program's build)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", default="1000,10000,100000,250000")
    parser.add_argument("--timeout", type=float, default=60)


def programs_and_cookbooks(args):
    """The programs to time, the sizes and a cookbook of each size, made when missing."""
    programs = [os.path.abspath(p) for p in args.program or [f"{ROOT}/build-rel/src/jedilko"]]
    tool = args.tool or os.path.join(os.path.dirname(os.path.dirname(programs[0])),
                                     "tools/jedilko-db")
    data = os.environ.get("JEDILKO_BENCH_DATA") or os.path.join(ROOT, "build-bench/bench-data")
    sizes = [int(size) for size in args.sizes.split(",")]
    sources = {size: cookbook(data, size, tool) for size in sizes}
    return programs, sizes, sources


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_run_arguments(parser)
    parser.add_argument("--returning", action="store_true",
                        help="time a second start in the same folders, as a returning user's")
    parser.add_argument("--reads", action="store_true",
                        help="also count the reads of the cookbook to idle, in one more start "
                        "per size under strace")
    args = parser.parse_args()
    programs, sizes, sources = programs_and_cookbooks(args)

    screen = None
    if not os.environ.get("DISPLAY"):
        screen, os.environ["DISPLAY"] = start_screen()
    results = {(program, size): [] for program in programs for size in sizes}
    reads = {}
    load_before = os.getloadavg()[0]
    try:
        for _ in range(args.runs):
            for size in sizes:
                for program in programs:
                    results[program, size].append(
                        one_run(program, sources[size], args.timeout, args.returning))
        for size in sizes:
            for program in programs if args.reads else []:
                reads[program, size] = count_reads(
                    program, sources[size], args.timeout * 10, args.returning)
    finally:
        if screen:
            screen.terminate()
            screen.wait()

    # A shared machine's load stretches every figure; it is printed beside them.
    print(f"load average {load_before:.1f} before the runs, {os.getloadavg()[0]:.1f} after, "
          f"{os.cpu_count()} processors")
    start_kind = "returning user's start" if args.returning else "first start"
    for program in programs:
        print(f"{program}: {start_kind}, {args.runs} runs per size, medians")
        reads_head = f"{'reads':>8}" if args.reads else ""
        print(f"{'recipes':>8}{'shown s':>10}{'idle s':>9}{'cpu s':>8}{'peak MB':>9}{reads_head}"
              "   idle/cpu of each run")
        for size in sizes:
            runs = results[program, size]
            shown, idle, cpu, peak = (statistics.median(values) for values in zip(*runs))
            each = " ".join(f"{run[1]:.2f}/{run[2]:.2f}" for run in runs)
            counted = f"{reads[program, size]:>8}" if args.reads else ""
            print(f"{size:>8}{shown:>10.3f}{idle:>9.3f}{cpu:>8.2f}{peak:>9.0f}{counted}   {each}")


if __name__ == "__main__":
    main()
