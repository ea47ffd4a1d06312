#!/usr/bin/env python3
"""The browser's CPU per GO beside the desktop's, each beyond its yardstick.

  browser_cpu.py [--web build/web/web] [--desktop build/release] [--chromium chromium]
                 [--base-web OTHER_BUILD/web]   (another build's page beside it)

The browser: headless Chromium (the browser tests' flags, a 1920 x 1080
window) opens the game's page with sound off and the player's bar hidden,
waits until it has settled, and is sent Space in five runs of 200; the CPU
time of every thread of every process of that Chromium (browser, renderer,
GPU, utility processes) over a run, per key, the median of the runs, is its
CPU per GO. The same browser flags on one-canvas.html, a page whose only
answer to a key is a small square drawn on a canvas that fills it, give the
yardstick: the cost of a key reaching a page and a canvas being shown again.

Each page is first played one run that is not counted: the browser compiles
the program's hot code again, optimised, while it runs, and the first runs
cost it up to twice what the later ones do.

The desktop: the real `quorvel` and the minimal Qt window, each alone on an
Xvfb + openbox screen of 1920 x 1080, sent the same runs of Space as
bench/system/run.py sends (its CPU per GO, less the minimal window's CPU per
key). The X server's share is not counted there, as the browser's
compositor's is here: the figure is the programs' own.

Every program is started once and kept; the runs of all of them are
interleaved, round by round, so the load of a shared machine falls on every
figure alike. It reports; it never fails on a figure over its budget.
"""
import argparse
import contextlib
import json
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "web", "tests"))
sys.path.insert(0, os.path.join(ROOT, "bench", "system"))
import cdp  # noqa: E402
import run as desktop  # noqa: E402

SIZES = desktop.SIZES
RUNS = desktop.GO_RUNS
KEYS_PER_RUN = desktop.GO_COUNT // desktop.GO_RUNS
KEY_GAP_S = desktop.GO_KEY_DELAY_MS / 1000
WIDTH, HEIGHT = 1920, 1080
# The browser's budget: its CPU per GO beyond the one-canvas page's key,
# against the desktop's beyond the minimal window's.
BROWSER_RATIO = 2.0
# What these rows were on this kind of machine before the page sent only
# the rows that changed and the GO drawing was reworked.
BEFORE = {
    "browser CPU per GO, all its processes": "about 9.5 ms",
    "browser / desktop, beyond their yardsticks": "3.6 x",
}
# What a page still does after its last answer (the compositor's frames).
AFTER_S = 0.3
# The start screen blinks for 2 s after the first frame.
BLINK_S = 2.4
SAMPLE_S = 0.02


# ---- CPU time of a process tree ------------------------------------------------


def process_tree(root):
    """`root` and every process started under it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def thread_times(pids):
    """Nanoseconds on a CPU of every live thread of `pids`, by (pid, tid)."""
    times = {}
    for pid in pids:
        try:
            tids = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in tids:
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    times[(pid, tid)] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return times


class TreeClock:
    """The CPU time of a process tree over a with-block. Sampled every few
    milliseconds: a thread or a process that ends meanwhile (Chromium's pools
    start and end threads) keeps what it had used when last seen."""

    def __init__(self, root):
        self.root = root
        self.ns = 0

    def __enter__(self):
        self.pids = process_tree(self.root)
        self.base = thread_times(self.pids)
        self.last = dict(self.base)
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.sample_until_done, daemon=True)
        self.thread.start()
        return self

    def sample(self):
        self.last.update(thread_times(self.pids))

    def sample_until_done(self):
        rounds = 0
        while not self.done.wait(SAMPLE_S):
            rounds += 1
            if rounds % 10 == 0:  # new processes are rare; look for them now and then
                self.pids = process_tree(self.root)
            self.sample()

    def __exit__(self, *exc):
        self.done.set()
        self.thread.join()
        self.pids = process_tree(self.root)
        self.sample()
        self.ns = sum(t - self.base.get(key, 0) for key, t in self.last.items())


# ---- The pages -------------------------------------------------------------------


def settings_text(size):
    """The desktop bench's settings file: sound off, the player's bar hidden."""
    with tempfile.TemporaryDirectory(prefix="quorvel-settings-") as folder:
        desktop.reset_settings(folder, size)
        with open(os.path.join(folder, "quorvel.DAT")) as f:
            return f.read()


class Page:
    """A headless Chromium with one page, sent runs of Space."""

    def __init__(self, chromium, url, name):
        self.name, self.url = name, url
        self.browser = cdp.Browser(chromium, width=WIDTH, height=HEIGHT)

    def pid(self):
        return self.browser.process.pid

    def run(self):
        """The CPU time of the whole browser over one run of keys, per key (ms)."""
        with TreeClock(self.pid()) as clock:
            for _ in range(KEYS_PER_RUN):
                self.browser.key("Space")
                time.sleep(KEY_GAP_S)
            self.wait_answered()
            time.sleep(AFTER_S)
        return clock.ns / 1e6 / KEYS_PER_RUN

    def close(self):
        self.browser.close()


class GamePage(Page):
    def __init__(self, chromium, base, size, label="game"):
        super().__init__(chromium, f"{base}/quorvel.html", f"{label} N={size}")
        b = self.browser
        b.navigate(self.url)
        b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the start overlay")
        b.evaluate(f"localStorage.setItem(window.quorvel.settingsKey, {json.dumps(settings_text(size))})")
        b.reload()
        b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the start overlay")
        b.click(300, 300)  # the gesture that unlocks audio and starts the program
        b.wait_for("window.quorvel.ready", timeout=60, what="the first painted frame")
        self.wait_answered()
        time.sleep(BLINK_S)
        self.wait_answered()

    def wait_answered(self):
        # Idle: the program waits for input with nothing queued.
        self.browser.wait_for("window.quorvel.idle", timeout=120, what="the game to take every key")


class CanvasPage(Page):
    def __init__(self, chromium, base):
        super().__init__(chromium, f"{base}/one-canvas.html", "one-canvas page")
        self.sent = 0
        self.browser.navigate(self.url)
        self.browser.wait_for("typeof window.keys === 'number'", timeout=60, what="the one-canvas page")
        time.sleep(1.0)

    def run(self):
        self.sent += KEYS_PER_RUN
        return super().run()

    def wait_answered(self):
        self.browser.wait_for(f"window.keys >= {self.sent}", timeout=120, what="the page to take every key")


# ---- The desktop ------------------------------------------------------------------


class Window:
    """A desktop program alone on its own screen, sent runs of Space."""

    def __init__(self, stack, exe, probe, work, name):
        self.name = name
        self.display = stack.enter_context(desktop.Display(WIDTH, HEIGHT))
        self.program = desktop.Run(self.display, exe, probe, work)
        stack.callback(self.program.close)
        if not self.program.wait_for("P"):
            raise RuntimeError(f"{name} showed nothing")
        time.sleep(desktop.SETTLE_S)
        self.program.wait_quiet()

    def run(self):
        keys_before = sum(1 for k, _ in self.program.events() if k == "K")
        with TreeClock(self.program.pid) as clock:
            self.display.key("--delay", str(desktop.GO_KEY_DELAY_MS), *(["space"] * KEYS_PER_RUN))
            self.program.wait_for("K", keys_before + KEYS_PER_RUN, timeout=120)
            self.program.wait_quiet()
        return clock.ns / 1e6 / KEYS_PER_RUN


def desktop_windows(stack, build, work, sizes):
    probe = os.path.join(build, "bench", "system", "frame-probe.so")
    minimal = os.path.join(build, "bench", "system", "minimal-window")
    missing = [p for p in (probe, minimal, os.path.join(build, "quorvel")) if not os.path.exists(p)]
    if missing:
        raise RuntimeError(f"not built: {', '.join(missing)}")
    windows = {"minimal": Window(stack, minimal, probe, work, "minimal window")}
    for n in sizes:
        folder = desktop.game_folder(build, work, n, False)
        desktop.reset_settings(folder, n)
        windows[n] = Window(stack, os.path.join(folder, "quorvel"), probe, work, f"quorvel N={n}")
    return windows


# ---- Measuring and the table ----------------------------------------------------------


def measure(programs, runs):
    """Per program, the median of its runs' CPU per key (ms); the runs
    interleaved, the order turning every round. A page is played one run
    first: the browser compiles the program's hot code again, optimised,
    while it runs."""
    times = {key: [] for key in programs}
    order = list(programs)
    for key in order:
        if isinstance(programs[key], Page):
            programs[key].run()
    for round_ in range(runs):
        for key in (order if round_ % 2 == 0 else reversed(order)):
            times[key].append(programs[key].run())
        print(f"  round {round_ + 1} of {runs}: " +
              ", ".join(f"{programs[k].name} {times[k][-1]:.2f}" for k in order), flush=True)
    return {key: statistics.median(v) for key, v in times.items()}


def fmt(ms):
    return "n/a" if ms is None else f"{ms:.2f} ms"


def beyond(value, yardstick):
    return value - yardstick if value is not None and yardstick is not None else None


def ratio_cell(browser, desktop_ms):
    if browser is None or desktop_ms is None or desktop_ms <= 0:
        return "n/a"
    r = browser / desktop_ms
    return f"{r:.2f} x" + (" PASS" if r <= BROWSER_RATIO else " OVER")


def table(web, desk, sizes, base=None):
    """The rows; with `base` (another build's page, measured alongside),
    its figures beside these."""
    rows = []
    canvas, minimal = web.get("canvas"), desk.get("minimal")
    pages = [("", web)] + ([(" (base)", base)] if base else [])
    for tag, figures in pages:
        rows.append((f"browser CPU per GO, all its processes{tag}", [fmt(figures.get(n)) for n in sizes],
                     "one-canvas page " + fmt(canvas), "-"))
        rows.append((f"  beyond the one-canvas page's key{tag}",
                     [fmt(beyond(figures.get(n), canvas)) for n in sizes], "-", "-"))
    rows.append(("desktop CPU per GO", [fmt(desk.get(n)) for n in sizes], "minimal window " + fmt(minimal), "-"))
    rows.append(("  beyond the minimal window's key", [fmt(beyond(desk.get(n), minimal)) for n in sizes], "-", "-"))
    for tag, figures in pages:
        cells = [ratio_cell(beyond(figures.get(n), canvas), beyond(desk.get(n), minimal)) for n in sizes]
        rows.append((f"browser / desktop, beyond their yardsticks{tag}", cells, "-", f"<= {BROWSER_RATIO:g} x"))
    header = ("figure", *[f"N={n}" for n in sizes], "yardstick", "budget", "before")
    lines = [header] + [(f, *c, y, b, BEFORE.get(f, "")) for f, c, y, b in rows]
    widths = [max(len(r[i]) for r in lines) for i in range(len(header))]
    out = []
    for i, r in enumerate(lines):
        out.append("| " + " | ".join(v.ljust(widths[j]) for j, v in enumerate(r)) + " |")
        if i == 0:
            out.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default="build/web/web", help="the built page folder (make web)")
    ap.add_argument("--desktop", default="build/release", help="the desktop build with bench/system")
    ap.add_argument("--chromium", default="chromium")
    ap.add_argument("--runs", type=int, default=RUNS)
    ap.add_argument("--sizes", default=",".join(map(str, SIZES)))
    ap.add_argument("--no-desktop", action="store_true", help="the browser's figures alone")
    ap.add_argument("--base-web", help="another build's page folder, measured alongside (before and after)")
    ap.add_argument("--out", help="also write the table to this file")
    args = ap.parse_args()
    sizes = [int(s) for s in args.sizes.split(",") if s]
    if shutil.which(args.chromium) is None:
        print(f"browser CPU per GO skipped: {args.chromium} not installed (make deps)")
        return 0
    if not os.path.exists(os.path.join(args.web, "quorvel.html")):
        print(f"browser CPU per GO skipped: no page in {args.web} (make web)")
        return 0
    build = os.path.abspath(args.desktop)
    web, desk, base = {}, {}, {}
    with contextlib.ExitStack() as stack:
        work = stack.enter_context(tempfile.TemporaryDirectory(prefix="quorvel-browser-cpu-"))
        print(f"measuring the browser's CPU per GO at {WIDTH} x {HEIGHT} ...", flush=True)
        game_base = stack.enter_context(cdp.serve(os.path.abspath(args.web)))
        canvas_base = stack.enter_context(cdp.serve(HERE))
        programs = {}
        programs["canvas"] = CanvasPage(args.chromium, canvas_base)
        stack.callback(programs["canvas"].close)
        for n in sizes:
            programs[n] = GamePage(args.chromium, game_base, n)
            stack.callback(programs[n].close)
        if args.base_web:
            other_base = stack.enter_context(cdp.serve(os.path.abspath(args.base_web)))
            for n in sizes:
                programs[("base", n)] = GamePage(args.chromium, other_base, n, "base")
                stack.callback(programs[("base", n)].close)
        if not args.no_desktop:
            missing = [t for t in ("Xvfb", "openbox", "xdotool") if shutil.which(t) is None]
            if missing:
                print(f"  desktop figures skipped: {', '.join(missing)} not installed (make deps)")
            else:
                try:
                    for key, window in desktop_windows(stack, build, work, sizes).items():
                        programs[("desktop", key)] = window
                except RuntimeError as e:
                    print(f"  desktop figures skipped: {e}")
        figures = measure(programs, args.runs)
    for key, value in figures.items():
        if not isinstance(key, tuple):
            web[key] = value
        else:
            (desk if key[0] == "desktop" else base)[key[1]] = value
    text = table(web, desk, sizes, base)
    print()
    print(f"The browser's CPU per GO beside the desktop's (medians of {args.runs} interleaved runs of "
          f"{KEYS_PER_RUN} keys; {WIDTH} x {HEIGHT}, sound off)")
    print(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
