#!/usr/bin/env python3
"""The game measured as a player meets it, next to a minimal Qt window.

  run.py BUILD_DIR BENCH_JSON [--runs N]

Runs the real `quorvel` and `minimal-window` under Xvfb + openbox (SDL's dummy
audio driver), once per screen size, and prints one table with the in-process
figures of the Google Benchmark run (BENCH_JSON) beside them, each against its
budget. It reports; it never fails on a figure over its budget.

How the figures are taken:
- Frames are seen by frame-probe.so (LD_PRELOAD): it timestamps every picture
  the program hands to the X server, every expose and every key press the
  program reads, on the monotonic clock this script reads too. Nothing in the
  programs is changed for it.
- Exec to first frame: from just before the program is started to its first
  picture sent. Run with 1 ms wave files beside the game (the start-up check's
  cues aside: that is the figure with a budget) and with the real ones; the
  difference is what the two cues cost before anything is seen.
- Exec to the finished start screen: to the first picture after which the
  window shows, pixel for pixel, the game's own start screen, as quorvel-cli
  draws it (`start`, `png`) with the same settings, on a screen that makes
  its window the real one's size, at the players' zoom (fit). Left out are
  the pixels where that picture and the real window, once settled, disagree:
  the blinking marks and the edges the desktop draws otherwise (the notes
  under the table count them). The probe is handed the picture and compares
  every put with it as it is sent; the time its comparing took is taken off
  the figure. A window in its colour alone, or the controls at their design
  places without the board, differ. Taken with 1 ms and with the real wave
  files, and with SDL's audio unable to open a device (the ALSA driver sent
  to a device that does not exist): should the start-up check then fail and
  the game show its warning box, the bench closes it as soon as it appears,
  and the time to the box is its own line (n/a: no box within 1.5 s of the
  finished screen).
- Resident memory: VmRSS 5 s after start, and again after 1,000 GOs.
- Idle wake-ups: context switches (voluntary and not) of all the process's
  threads over 10 s, from 5 s after start, sound option off.
- Space to frame: from the program reading the key press to the last picture
  it sends in answer, the median of 20; CPU per GO: the process's CPU time
  over 1,000 GOs, sent in five runs of 200, the median of the five.
- Pixels sent per GO: the area of the pictures sent over the 1,000 GOs, per
  GO, beside the window's area: a GO redraws the board, not the window.
- GO drawing, in process: the board's frame and the dealt board drawn over
  deals of consecutive GOs, at zoom 1 and at the players' fitted zoom;
  beside it, over real GOs, the device pixels the GO wrote (the canvas
  counts them) and the pixels that differ after it.
- True worst GO: the first 1,000,000 GOs of size 5 timed once each, the
  slowest re-timed from their starting state, the worst median kept.
- Medians over paired runs: the machine is shared. The in-process figures
  are the medians of their cases' repetitions.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

SIZES = (3, 4, 5)
SCREENS = ((1920, 1080), (3840, 2160))
WAVES = ("lifeis", "snapto", "select", "unselect", "move", "missbase", "solved", "sweep", "next")
MB = 1024 * 1024

# The figures these rows had on this kind of machine before the GO drawing
# was reworked (pictures drawn once per layout, label repaints without
# FormPaint, the search stepping back by copies), printed beside today's.
BEFORE = {
    ("CPU per GO, sound off", "1080p"): "N=5: 2.6 ms beyond the minimal window's key",
    ("resident memory 5 s after start", "2160p"): "97.0 MB, minimal 58.5 MB",
    ("full paint, cylinders", "1080p"): "3.5 ms",
    ("full paint, cylinders", "2160p"): "6.7-7.0 ms",
    ("true worst GO, first 1,000,000 deals (re-timed)", "any"): "0.8-1.2 ms",
    ("pixels sent per GO, sound off", "1080p"): "24k px changed per GO",
}

# Budgets: extra memory over the minimal program's, per screen height.
EXTRA_RSS_MB = {1080: 10, 2160: 35}
FIRST_FRAME_RATIO = 1.3
# The finished start screen, against the minimal window's first frame, at 1080p.
FINISHED_RATIO = 1.5
FINISHED_BUDGET_HEIGHT = 1080
SPACE_TO_FRAME_MS = {1080: 5.0}
CPU_PER_GO_MS = 3.0
# The game's own threads (the live solver's worker left out), beyond the
# minimal window's handling of a key, which the browser's table measures.
GAME_CPU_PER_GO_MS = 0.5
# The live solver's worker names itself so.
SOLVER_THREAD = "live solver"
GO_WORST_MS = 1.0
# The live solver (the budgets are size 5's; the smaller sizes are held to them too).
SOLVER_MS = {"verdict_median_ms": 2.0, "verdict_worst_ms": 50.0, "fewest_median_ms": 5.0, "fewest_worst_ms": 250.0}
SOLVER_MEMORY_MB = 64.0
FULL_PAINT_MS = {1080: 1.5, 2160: 4.0}
# A GO's drawing in process, and the pixels it writes against those that change.
GO_DRAWING_MS = 0.5
GO_WRITTEN_RATIO = 4.0
# The hardest GO of the first 1,000,000 of size 5, re-timed.
GO_TRUE_WORST_MS = 0.5
PAINT_GROWTH = 4.0

STARTUP_TIMEOUT_S = 20
SETTLE_S = 5
IDLE_S = 10
SPACE_SAMPLES = 20
SPACE_GAP_S = 0.25
GO_COUNT = 1000
GO_RUNS = 5
GO_KEY_DELAY_MS = 15
BURST_GAP_NS = 100_000_000

# The window's design is 640 x 480 outside and 632 x 447 inside: the game's
# own frame, whatever the window manager's. quorvel-cli maximises to a screen
# less this frame.
FRAME_WIDTH, FRAME_HEIGHT = 640 - 632, 480 - 447
# The window's colour (blue 255, green 98, red 98, as the probe's raw
# pixels): what the window shows where the zoomed design does not reach.
WINDOW_COLOUR = bytes((255, 98, 98, 255))
AUDIO_DUMMY = {"SDL_AUDIODRIVER": "dummy"}
AUDIO_NO_DEVICE = {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "quorvel-bench-no-such-device"}
WARNING_CAPTION = "Missing Wave File"
# A box that has not come this long after the finished screen is taken as
# none: the check behind it (the two real cues) lasts under a second.
BOX_WAIT_S = 1.5
# The start screen blinks every 0.5 s for 2 s: this long without a picture,
# the window has settled.
SETTLED_QUIET_S = 1.0
# The goal leaves out the pixels where the window and quorvel-cli's picture
# disagree; past this share of the window, they disagree about more than
# the blinking marks and a few edges, and the goal would be no test.
MAX_LEFT_OUT = 0.01


def now_ns():
    return time.monotonic_ns()


# ---- the X server -----------------------------------------------------------


class Display:
    """An Xvfb screen with openbox on it, for the length of a with-block."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.procs = []
        self.name = None

    def __enter__(self):
        for n in range(140, 200):
            if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
                self.name = f":{n}"
                break
        if self.name is None:
            raise RuntimeError("no free X display number")
        self.procs.append(subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.wait_ready()
        self.procs.append(subprocess.Popen(["openbox"], env=self.env(), stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        time.sleep(1.0)
        return self

    def wait_ready(self):
        deadline = time.time() + 10
        while time.time() < deadline:
            r = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(), capture_output=True)
            if r.returncode == 0:
                return
            time.sleep(0.1)
        raise RuntimeError("Xvfb did not start")

    def env(self, extra=None):
        e = dict(os.environ, DISPLAY=self.name)
        e.pop("QT_QPA_PLATFORM", None)
        e.update(extra or {})
        return e

    def key(self, *args):
        subprocess.run(["xdotool", "key", *args], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def xdotool(self, *args):
        """xdotool's answer, or "" when it has none."""
        try:
            r = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            return ""
        return r.stdout if r.returncode == 0 else ""

    def windows(self, pid, name=None):
        args = ["search", "--all", "--pid", str(pid)] + (["--name", name] if name else [])
        return [int(w) for w in self.xdotool(*args).split() if w.isdigit()]

    def client_size(self, window):
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", str(window))
                      .splitlines() if "=" in line)
        try:
            return int(fields["WIDTH"]), int(fields["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            stop(p)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(3)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# ---- the programs -------------------------------------------------------------


def write_short_waves(folder):
    """1 ms of silence under each cue's name: the check passes, costs nothing."""
    for name in WAVES:
        with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(22050)
            w.writeframes(b"\0\0" * 22)


def game_folder(build, work, size, real_waves):
    """The game as installed beside its wave files and its settings file
    (sound off, the given size): where it looks for both."""
    folder = os.path.join(work, f"quorvel-{size}-{'real' if real_waves else 'short'}")
    os.makedirs(folder, exist_ok=True)
    shutil.copy2(os.path.join(build, "quorvel"), folder)
    if real_waves:
        for name in WAVES:
            shutil.copy2(os.path.join(build, name + ".wav"), folder)
    else:
        write_short_waves(folder)
    return folder


def reset_settings(folder, size):
    with open(os.path.join(folder, "quorvel.DAT"), "w") as f:
        # The player's bar hidden: quorvel-cli draws the window design alone,
        # which a window with the bar below it never shows.
        f.write(f"[Form]\nsoundon=0\nhintson=1\nspotson=1\nautoon=1\nshape=0\nnsize={size}\n"
                "[Player]\nbar=hidden\n")


class Goal:
    """The picture the probe compares the window with (raw, four bytes a pixel)."""

    def __init__(self, width, height, path):
        self.width, self.height, self.path = width, height, path

    def probe_text(self):
        return f"{self.width} {self.height} {self.path}"


class Run:
    """One program started under the probe."""

    def __init__(self, display, exe, probe, work, audio=AUDIO_DUMMY, goal=None):
        fd, self.log = tempfile.mkstemp(prefix="frames-", suffix=".log", dir=work)
        os.close(fd)
        extra = dict(audio, QUORVEL_FRAME_LOG=self.log, LD_PRELOAD=probe)
        if goal is not None:
            extra["QUORVEL_FRAME_GOAL"] = goal.probe_text()
        env = display.env(extra)
        self.start = now_ns()
        self.proc = subprocess.Popen([exe], env=env, cwd=os.path.dirname(exe), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.pid = self.proc.pid

    def lines(self):
        with open(self.log) as f:
            return [parts for parts in (line.split() for line in f) if parts]

    def events(self):
        return [(p[0], int(p[1])) for p in self.lines() if len(p) >= 2 and p[1].isdigit()]

    def picture_pixels(self, since):
        """The area of the pictures sent after `since` (monotonic ns)."""
        return sum(int(p[2]) * int(p[3]) for p in self.lines() if len(p) >= 4 and p[0] == "P" and int(p[1]) > since)

    def first(self, kind):
        for k, t in self.events():
            if k == kind:
                return t
        return None

    def wait_for(self, kind, count=1, timeout=STARTUP_TIMEOUT_S):
        deadline = time.time() + timeout
        while time.time() < deadline and self.proc.poll() is None:
            if sum(1 for k, _ in self.events() if k == kind) >= count:
                return True
            time.sleep(0.005)
        return False

    def wait_quiet(self, quiet_s=0.5, timeout=60):
        """Until no picture has been sent for quiet_s."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            frames = [t for k, t in self.events() if k == "P"]
            if not frames or now_ns() - frames[-1] > quiet_s * 1e9:
                return
            time.sleep(0.05)

    def rss_mb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return None

    def switches(self):
        counts = {}
        for tid in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{tid}/status") as f:
                    n = 0
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            n += int(line.split()[1])
                counts[tid] = n
            except OSError:
                pass  # the thread ended meanwhile
        return counts

    def cpu_ns(self, solver=None):
        """CPU time of the process's threads: all of them, or only the live
        solver's worker (solver=True), or all but it (solver=False)."""
        total = 0
        for tid in os.listdir(f"/proc/{self.pid}/task"):
            try:
                if solver is not None:
                    with open(f"/proc/{self.pid}/task/{tid}/comm") as f:
                        if (f.read().strip() == SOLVER_THREAD) != solver:
                            continue
                with open(f"/proc/{self.pid}/task/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
        return total

    def close(self):
        stop(self.proc)
        os.unlink(self.log)


def finished_at(lines):
    """(when the window first showed the goal, less the probe's comparing
    before then; the fewest pixels any picture left differing)."""
    spent, closest = 0, None
    for p in lines:
        if p[0] != "P" or len(p) < 9 or p[7] == "-1":
            continue
        closest = int(p[7]) if closest is None else min(closest, int(p[7]))
        if p[7] == "0":
            return int(p[1]) - spent, 0
        spent += int(p[8])
    return None, closest


def close_warning_box(display, run, lines):
    """When the game's warning box has been mapped: closes it as a player
    would (Return) and gives when it was mapped; else None."""
    maps = [(int(p[1]), int(p[2])) for p in lines if p[0] == "M" and len(p) >= 3]
    if len(maps) < 2:  # the game's own window comes first
        return None
    boxes = set(display.windows(run.pid, WARNING_CAPTION))
    for t, window in maps:
        if window in boxes:
            display.xdotool("windowactivate", "--sync", str(window), "key", "Return")
            return t
    return None


def start_up(display, exe, probe, work, goal=None, audio=AUDIO_DUMMY):
    """One start (ms from exec): to the first picture sent ("first"), the
    first expose ("exposed"); with a goal, to the finished start screen
    ("finished", with "closest" the fewest pixels off while it is not seen);
    without an audio device, to the warning box ("box")."""
    run = Run(display, exe, probe, work, audio, goal)
    want_box = audio is AUDIO_NO_DEVICE
    out = {}
    try:
        deadline = time.time() + STARTUP_TIMEOUT_S
        seen_at = None  # when all but the box had been seen
        while time.time() < deadline and run.proc.poll() is None:
            lines = run.lines()
            if want_box and "box" not in out:
                box = close_warning_box(display, run, lines)
                if box is not None:
                    out["box"] = (box - run.start) / 1e6
            seen = finished_at(lines)[0] is not None if goal else any(p[0] == "P" for p in lines)
            if seen and (not want_box or "box" in out):
                break
            if seen:
                # The box may come after the finished screen, and soon.
                seen_at = seen_at or time.time()
                if time.time() - seen_at > BOX_WAIT_S:
                    break
            time.sleep(0.005)
        lines = run.lines()
        frame, exposed = run.first("P"), run.first("E")
        out["first"] = (frame - run.start) / 1e6 if frame else None
        out["exposed"] = (exposed - run.start) / 1e6 if exposed else None
        if goal is not None:
            finished, closest = finished_at(lines)
            out["finished"] = (finished - run.start) / 1e6 if finished else None
            out["closest"] = closest
        return out
    finally:
        run.close()


def settled_picture(display, exe, probe, work):
    """The program's largest window once it has settled (its blinking over):
    (width, height, its raw pixels as the probe reads them), or None."""
    run = Run(display, exe, probe, work)
    try:
        if not run.wait_for("P"):
            return None
        run.wait_quiet(SETTLED_QUIET_S, timeout=15)
        sizes = [(display.client_size(w), w) for w in display.windows(run.pid)]
        sizes = [(s, w) for s, w in sizes if s]
        if not sizes:
            return None
        (width, height), window = max(sizes, key=lambda sw: sw[0][0] * sw[0][1])
        path = os.path.join(work, f"settled-{window}.bgra")
        try:
            subprocess.run(["import", "-window", str(window), "-depth", "8", f"bgra:{path}"], env=display.env(),
                           capture_output=True, timeout=60, check=True)
            with open(path, "rb") as f:
                pixels = f.read()
        except (OSError, subprocess.SubprocessError):
            return None
        return (width, height, pixels) if len(pixels) == width * height * 4 else None
    finally:
        run.close()


def cli_picture(build, work, folder, size, width, height):
    """The start screen of the game in `folder` (its settings, its waves) in
    a window of that client size, fitted as a player's is, as quorvel-cli
    draws it: raw pixels as the probe reads them, or None."""
    png = os.path.join(work, f"start-{size}-{width}x{height}.png")
    raw = png[:-len(".png")] + ".bgra"
    settings = os.path.join(work, f"start-{size}.DAT")
    shutil.copy2(os.path.join(folder, "quorvel.DAT"), settings)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        subprocess.run([os.path.join(build, "quorvel-cli"), "--settings", settings, "--waves", folder,
                        "--screen", f"{width + FRAME_WIDTH}x{height + FRAME_HEIGHT}", "--zoom", "fit"],
                       input=f"start\npng {png}\n", text=True, env=env, capture_output=True, timeout=60,
                       check=True)
        subprocess.run(["convert", png, "-depth", "8", f"bgra:{raw}"], capture_output=True, timeout=60,
                       check=True)
        with open(png, "rb") as f:
            shown_w, shown_h = struct.unpack(">II", f.read(24)[16:24])  # the PNG header's size
        with open(raw, "rb") as f:
            pixels = f.read()
    except (OSError, subprocess.SubprocessError, struct.error):
        return None
    if shown_w > width or shown_h > height or len(pixels) != shown_w * shown_h * 4:
        return None
    # A zoom that is not whole leaves the window's last pixels to its colour.
    pad = WINDOW_COLOUR * (width - shown_w)
    rows = [pixels[y * shown_w * 4:(y + 1) * shown_w * 4] + pad for y in range(shown_h)]
    return b"".join(rows + [WINDOW_COLOUR * width] * (height - shown_h))


def make_goal(work, size, settled, drawn):
    """The goal from the window's settled picture and quorvel-cli's start
    screen: the pixels where the two disagree (the blinking marks, which the
    settled window shows and the first picture does not, and whatever the
    desktop draws otherwise than the driver) are not compared. Gives the goal
    and how many pixels it leaves out; no goal when they are more than
    MAX_LEFT_OUT of the window."""
    width, height, shown = settled
    row = width * 4
    goal = bytearray(drawn)
    left_out = 0
    for y in range(height):
        at = y * row
        if shown[at:at + row] == drawn[at:at + row]:
            continue
        for x in range(at, at + row, 4):
            if shown[x:x + 3] != drawn[x:x + 3]:
                goal[x + 3] = 0
                left_out += 1
    if left_out > MAX_LEFT_OUT * width * height:
        return None, left_out
    path = os.path.join(work, f"goal-{size}-{width}x{height}.bgra")
    with open(path, "wb") as f:
        f.write(goal)
    return Goal(width, height, path), left_out


def idle_switches(run):
    before = run.switches()
    time.sleep(IDLE_S)
    after = run.switches()
    return sum(n - before.get(tid, 0) for tid, n in after.items())


def answer_times(events, key_times):
    """Per key press, the time to the last picture of its answer: the
    pictures that follow it with no gap longer than BURST_GAP_NS."""
    frames = [t for k, t in events if k == "P"]
    out = []
    for i, k in enumerate(key_times):
        nxt = key_times[i + 1] if i + 1 < len(key_times) else None
        last = None
        for t in frames:
            if t <= k or (nxt is not None and t >= nxt):
                continue
            if last is not None and t - last > BURST_GAP_NS:
                break
            if last is None and t - k > 10 * BURST_GAP_NS:
                break
            last = t
        if last is not None:
            out.append((last - k) / 1e6)
    return out


def session(display, exe, probe, work, play):
    """One long run: memory 5 s after start and the idle wake-ups after it;
    with play, then Space to frame and 1,000 GOs (their CPU and memory)."""
    r = {}
    run = Run(display, exe, probe, work)
    try:
        if not run.wait_for("P"):
            return r
        time.sleep(max(0.0, SETTLE_S - (now_ns() - run.start) / 1e9))
        r["rss_start"] = run.rss_mb()
        r["idle"] = idle_switches(run)
        if play:
            r.update(play_figures(display, run))
    finally:
        run.close()
    return r


def play_figures(display, run):
    r = {}
    keys_before = sum(1 for k, _ in run.events() if k == "K")
    for _ in range(SPACE_SAMPLES):
        display.key("space")
        time.sleep(SPACE_GAP_S)
    run.wait_quiet()
    events = run.events()
    keys = [t for k, t in events if k == "K"][keys_before:]
    answers = answer_times(events, keys)
    if answers:
        r["space"] = statistics.median(answers)
    since = now_ns()
    cpu, solver = [], []
    per_run = GO_COUNT // GO_RUNS
    for _ in range(GO_RUNS):
        keys_before = sum(1 for k, _ in run.events() if k == "K")
        cpu0, solver0 = run.cpu_ns(), run.cpu_ns(solver=True)
        display.key("--delay", str(GO_KEY_DELAY_MS), *(["space"] * per_run))
        run.wait_for("K", keys_before + per_run, timeout=120)
        run.wait_quiet()
        cpu.append((run.cpu_ns() - cpu0) / 1e6 / per_run)
        solver.append((run.cpu_ns(solver=True) - solver0) / 1e6 / per_run)
    r["cpu_go"] = statistics.median(cpu)
    r["cpu_go_solver"] = statistics.median(solver)
    r["cpu_go_game"] = statistics.median(c - v for c, v in zip(cpu, solver))
    r["pixels_go"] = run.picture_pixels(since) / (per_run * GO_RUNS)
    r["rss_1000"] = run.rss_mb()
    return r


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


# The game's start-ups: which wave files beside it, which audio.
START_KINDS = ("short", "real", "nodev")
START_FIGURES = ("first", "exposed", "finished", "box")


def start_goals(build, probe, work, folders, display):
    """Per size, the finished start screen at the real window's size, and a
    note on how it was made."""
    goals, notes = {}, {}
    for n in SIZES:
        reset_settings(folders[n], n)
        settled = settled_picture(display, os.path.join(folders[n], "quorvel"), probe, work)
        drawn = cli_picture(build, work, folders[n], n, settled[0], settled[1]) if settled else None
        if drawn is None:
            goals[n], notes[n] = None, "no picture of the start screen to compare with"
            continue
        goals[n], left_out = make_goal(work, n, settled, drawn)
        notes[n] = (f"{left_out} pixels where the settled window and quorvel-cli's picture disagree "
                    + ("are not compared" if goals[n] else "(too many: no figure)"))
    return goals, notes


def measure_screen(build, probe, work, width, height, runs):
    minimal = os.path.join(build, "bench", "system", "minimal-window")
    short = {n: game_folder(build, work, n, False) for n in SIZES}
    real = {n: game_folder(build, work, n, True) for n in SIZES}
    kinds = {"short": (short, AUDIO_DUMMY), "real": (real, AUDIO_DUMMY), "nodev": (real, AUDIO_NO_DEVICE)}
    res = {"minimal": {}, "game": {n: {} for n in SIZES}, "missed": {}}
    with Display(width, height) as display:
        goals, res["goals"] = start_goals(build, probe, work, short, display)
        samples = {}
        # Paired: every round starts each program once, the order turning.
        for round_ in range(runs):
            order = [("min", None)] + [(kind, n) for n in SIZES for kind in START_KINDS]
            if round_ % 2:
                order.reverse()
            for kind, n in order:
                if kind == "min":
                    got = start_up(display, minimal, probe, work)
                else:
                    folders, audio = kinds[kind]
                    reset_settings(folders[n], n)
                    got = start_up(display, os.path.join(folders[n], "quorvel"), probe, work, goals[n], audio)
                for what, value in got.items():
                    samples.setdefault((kind, n, what), []).append(value)
        res["minimal"]["first"] = median(samples.get(("min", None, "first"), []))
        res["minimal"]["exposed"] = median(samples.get(("min", None, "exposed"), []))
        for n in SIZES:
            for kind in START_KINDS:
                for what in START_FIGURES:
                    res["game"][n][f"{kind}_{what}"] = median(samples.get((kind, n, what), []))
                if goals[n] is None:
                    continue
                finished = samples.get((kind, n, "finished"), [])
                missed = sum(1 for v in finished if v is None)
                if missed:
                    closest = min((v for v in samples.get((kind, n, "closest"), []) if v is not None), default=None)
                    res["missed"][(kind, n)] = (f"not seen in {missed} of {len(finished)} starts" +
                                                (f" (closest: {closest} pixels off)" if closest is not None else ""))
        res["minimal"].update(session(display, minimal, probe, work, play=False))
        for n in SIZES:
            reset_settings(short[n], n)
            res["game"][n].update(session(display, os.path.join(short[n], "quorvel"), probe, work, play=True))
    return res


# ---- the Google Benchmark figures -------------------------------------------


def read_bench(path):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return {}
    out, medians = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        aggregate = b.get("run_type", "iteration") == "aggregate"
        if aggregate and b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        # The name without the run options (min_time:, iterations:, repeats:, manual_time).
        run_name = b.get("run_name", b["name"])
        name = "/".join(p for p in run_name.split("/") if ":" not in p and p != "manual_time")
        (medians if aggregate else out)[name] = dict(b, real_ms=b["real_time"] * scale)
    # A repeated case: the median of its repetitions, not its last one.
    out.update(medians)
    return out


# ---- the table ---------------------------------------------------------------


def fmt(v, unit, digits=1):
    if v is None:
        return "n/a"
    if unit == "MB":
        return f"{v:.1f} MB"
    if unit == "us":
        return f"{v * 1000:.0f} µs" if v < 1 else f"{v:.2f} ms"
    if unit == "n":
        return f"{v:.0f}"
    if unit == "Mpx":
        return f"{v / 1e6:.2f} Mpx"
    return f"{v:.{digits}f} ms"


def difference(figures, a, b):
    return figures[a] - figures[b] if figures.get(a) is not None and figures.get(b) is not None else None


def verdict(value, limit):
    if value is None or limit is None:
        return ""
    return " PASS" if value <= limit else " OVER"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("bench_json")
    ap.add_argument("--runs", type=int, default=int(os.environ.get("QUORVEL_BENCH_RUNS", "5")))
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "system", "frame-probe.so")
    bench = read_bench(args.bench_json)

    screens = {}
    missing = [t for t in ("Xvfb", "openbox", "xdotool") if shutil.which(t) is None]
    if missing:
        print(f"system figures skipped: {', '.join(missing)} not installed (make deps)")
    else:
        with tempfile.TemporaryDirectory(prefix="quorvel-bench-") as work:
            for width, height in SCREENS:
                print(f"measuring the real window at {width} x {height} ...", flush=True)
                try:
                    screens[height] = measure_screen(build, probe, work, width, height, args.runs)
                except (RuntimeError, OSError) as e:
                    print(f"  skipped: {e}")

    rows = []  # (figure, screen, [cells for N=3,4,5], minimal, budget)
    notes = []

    def cell(value, unit, limit=None, digits=1):
        return fmt(value, unit, digits) + verdict(value, limit)

    for height in (1080, 2160):
        s = screens.get(height)
        if s is None:
            continue
        g, m = s["game"], s["minimal"]
        tag = f"{height}p"
        mf = m.get("first")
        limit = mf * FIRST_FRAME_RATIO if mf else None
        rows.append(("exec to first frame, 1 ms cues", tag,
                     [cell(g[n].get("short_first"), "ms", limit) for n in SIZES], fmt(mf, "ms"),
                     f"<= {FIRST_FRAME_RATIO} x minimal"))
        rows.append(("exec to first frame, real cues", tag, [cell(g[n].get("real_first"), "ms") for n in SIZES],
                     fmt(mf, "ms"), "-"))
        rows.append(("  of which the start-up cues", tag,
                     [cell(difference(g[n], "real_first", "short_first"), "ms") for n in SIZES], "-", "-"))
        rows.append(("exec to window exposed, real cues", tag,
                     [cell(g[n].get("real_exposed"), "ms") for n in SIZES], fmt(m.get("exposed"), "ms"), "-"))
        # The minimal window's first picture is its finished one.
        base = screens.get(FINISHED_BUDGET_HEIGHT, {}).get("minimal", {}).get("first")
        flimit = base * FINISHED_RATIO if base and height == FINISHED_BUDGET_HEIGHT else None
        fbudget = f"<= {FINISHED_RATIO} x minimal" if height == FINISHED_BUDGET_HEIGHT else "-"
        for kind, name in (("short", "1 ms cues"), ("real", "real cues"), ("nodev", "no audio device")):
            rows.append((f"exec to finished start screen, {name}", tag,
                         [cell(g[n].get(f"{kind}_finished"), "ms", flimit) for n in SIZES], fmt(mf, "ms"), fbudget))
            if kind == "real":
                rows.append(("  of which the start-up cues", tag,
                             [cell(difference(g[n], "real_finished", "short_finished"), "ms") for n in SIZES],
                             "-", "-"))
        rows.append(("exec to warning box, no audio device", tag,
                     [cell(g[n].get("nodev_box"), "ms") for n in SIZES], "-", "-"))
        for n, how in sorted(s.get("goals", {}).items()):
            notes.append(f"{tag} N={n}, finished start screen: {how}")
        for (kind, n), why in sorted(s.get("missed", {}).items()):
            notes.append(f"{tag} N={n} {kind}: finished start screen {why}")
        mr = m.get("rss_start")
        rlimit = mr + EXTRA_RSS_MB[height] if mr else None
        for key, name in (("rss_start", "resident memory 5 s after start"),
                          ("rss_1000", "resident memory after 1,000 GOs")):
            rows.append((name, tag, [cell(g[n].get(key), "MB", rlimit) for n in SIZES], fmt(mr, "MB"),
                         f"<= minimal + {EXTRA_RSS_MB[height]} MB"))
        # The live solver's tables have a budget of their own (the solver rows).
        solver_mb = {n: (bench.get(f"BM_SolverPositions/{n}/1") or {}).get("memory_mb") for n in SIZES}
        rows.append(("  less the live solver's tables", tag,
                     [cell(g[n]["rss_1000"] - solver_mb[n] if g[n].get("rss_1000") and solver_mb[n] else None, "MB",
                           rlimit) for n in SIZES], fmt(mr, "MB"), f"<= minimal + {EXTRA_RSS_MB[height]} MB"))
        rows.append(("wake-ups in 10 s idle, sound off", tag, [cell(g[n].get("idle"), "n", 0) for n in SIZES],
                     fmt(m.get("idle"), "n"), "0"))
        sl = SPACE_TO_FRAME_MS.get(height)
        rows.append(("Space to frame, sound off", tag, [cell(g[n].get("space"), "ms", sl, 2) for n in SIZES], "-",
                     f"< {sl} ms" if sl else "-"))
        rows.append(("CPU per GO, sound off", tag, [cell(g[n].get("cpu_go"), "ms", CPU_PER_GO_MS, 2) for n in SIZES],
                     "-", f"< {CPU_PER_GO_MS} ms"))
        rows.append(("  of which the live solver's worker", tag,
                     [cell(g[n].get("cpu_go_solver"), "ms", None, 2) for n in SIZES], "-", "-"))
        rows.append(("  of which the game's own threads", tag,
                     [cell(g[n].get("cpu_go_game"), "ms", GAME_CPU_PER_GO_MS, 2) for n in SIZES], "-",
                     f"< {GAME_CPU_PER_GO_MS} ms beyond the minimal window's key (make bench's browser table)"))
        rows.append(("pixels sent per GO, sound off", tag, [cell(g[n].get("pixels_go"), "Mpx") for n in SIZES],
                     "-", f"window {fmt(float(height * height * 16 // 9), 'Mpx')}"))

    go = {n: bench.get(f"BM_GoTenThousandDeals/{n}") for n in SIZES}
    rows.append(("one GO, mean over 10,000 deals", "any",
                 [fmt(go[n]["mean_us"] / 1000 if go[n] else None, "us") for n in SIZES], "-", "-"))
    rows.append(("one GO, worst of 10,000 deals", "any",
                 [fmt(go[n]["max_us"] / 1000 if go[n] else None, "us") + verdict(go[n]["max_us"] / 1000 if go[n] else None,
                                                                                GO_WORST_MS) for n in SIZES],
                 "-", f"< {GO_WORST_MS} ms"))
    for auto, rule in ((1, ""), (0, ", automatic moves off")):
        solver = {n: bench.get(f"BM_SolverPositions/{n}/{auto}") for n in SIZES}
        for key, name in (("verdict_median_ms", "solver verdict, median"), ("verdict_worst_ms", "solver verdict, worst"),
                          ("fewest_median_ms", "solver fewest moves, median"),
                          ("fewest_worst_ms", "solver fewest moves, worst")):
            rows.append((name + " of 3,000 positions" + rule, "any",
                         [cell(solver[n].get(key) if solver[n] else None, "us", SOLVER_MS[key]) for n in SIZES], "-",
                         f"< {SOLVER_MS[key]:g} ms"))
        rows.append(("solver tables' memory" + rule, "any",
                     [cell(solver[n].get("memory_mb") if solver[n] else None, "MB", SOLVER_MEMORY_MB) for n in SIZES],
                     "-", f"< {SOLVER_MEMORY_MB:g} MB"))
        rows.append(("solver positions without an answer" + rule, "any",
                     [cell(solver[n].get("unanswered") if solver[n] else None, "n", 0) for n in SIZES], "-", "0"))
    worst = bench.get("BM_GoWorstOfFirstMillion/5")
    worst_ms = worst["worst_us"] / 1000 if worst else None
    rows.append(("true worst GO, first 1,000,000 deals (re-timed)", "any",
                 ["-", "-", fmt(worst_ms, "us") + verdict(worst_ms, GO_TRUE_WORST_MS)], "-",
                 f"< {GO_TRUE_WORST_MS:g} ms"))
    if worst:
        notes.append(f"true worst GO: deal {worst['worst_deal']:.0f} of size 5 (timed once in the scan: "
                     f"{worst['scan_worst_us'] / 1000:.2f} ms)")
    for fitted, zoom in ((0, ""), (1, ", zoom fit")):
        for height in (1080, 2160):
            for shape, name in ((0, "pyramids"), (1, "blocks"), (2, "cylinders")):
                vals = [bench.get(f"BM_PlayGoDrawing/{n}/{shape}/{height}/{fitted}") for n in SIZES]
                rows.append((f"GO drawing in process, {name}{zoom}", f"{height}p",
                             [cell(v["real_ms"] if v else None, "us", GO_DRAWING_MS) for v in vals], "-",
                             f"< {GO_DRAWING_MS:g} ms"))
                cells = []
                for v in vals:
                    ratio = v["written_px"] / v["changed_px"] if v and v.get("changed_px") else None
                    cells.append("n/a" if ratio is None else
                                 f"{v['written_px'] / 1000:.0f}k / {v['changed_px'] / 1000:.0f}k = {ratio:.1f} x" +
                                 verdict(ratio, GO_WRITTEN_RATIO))
                rows.append((f"GO pixels written / changed, {name}{zoom}", f"{height}p", cells, "-",
                             f"<= {GO_WRITTEN_RATIO:g} x"))
            # The frame's and the slots' pictures the GO copies, the largest of the shapes.
            cells = []
            for n in SIZES:
                kb = [v["picture_kb"] for v in (bench.get(f"BM_PlayGoDrawing/{n}/{s}/{height}/{fitted}")
                                               for s in (0, 1, 2)) if v and "picture_kb" in v]
                cells.append(f"{max(kb) / 1024:.2f} MB" if kb else "n/a")
            rows.append((f"kept pictures' memory{zoom}", f"{height}p", cells, "-", "-"))
    for height in (1080, 2160):
        for shape, name in ((0, "pyramids"), (1, "blocks"), (2, "cylinders")):
            vals = [bench.get(f"BM_PlayFullPaint/{n}/{shape}/{height}") for n in SIZES]
            rows.append((f"full paint, {name}", f"{height}p",
                         [cell(v["real_ms"] if v else None, "ms", FULL_PAINT_MS[height], 2) for v in vals], "-",
                         f"< {FULL_PAINT_MS[height]:g} ms"))
    for shape, name in ((0, "pyramids"), (1, "blocks"), (2, "cylinders")):
        cells = []
        for n in SIZES:
            lo = bench.get(f"BM_PlayFullPaint/{n}/{shape}/1080")
            hi = bench.get(f"BM_PlayFullPaint/{n}/{shape}/2160")
            ratio = hi["real_ms"] / lo["real_ms"] if lo and hi else None
            cells.append(("n/a" if ratio is None else f"{ratio:.2f} x") + verdict(ratio, PAINT_GROWTH))
        rows.append((f"full paint 2160p / 1080p, {name}", "-", cells, "-", f"<= {PAINT_GROWTH:g} x"))
    for case, name in (("BM_PlayStackMove", "one stack move, sound off"),
                       ("BM_PlayMoveUpCascade", "one move-up cascade, sound off")):
        for height in (1080, 2160):
            vals = [bench.get(f"{case}/{n}/{height}") for n in SIZES]
            rows.append((name, f"{height}p", [fmt(v["real_ms"] if v else None, "us") for v in vals], "-", "-"))

    header = ("figure", "screen", "N=3", "N=4", "N=5", "minimal", "budget", "before")
    table = [header] + [(f, s, *c, m, b, BEFORE.get((f, s), "")) for f, s, c, m, b in rows]
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    lines = []
    for i, r in enumerate(table):
        lines.append("| " + " | ".join(v.ljust(widths[j]) for j, v in enumerate(r)) + " |")
        if i == 0:
            lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    text = "\n".join(lines)
    print()
    print(f"Quorvel beside a minimal Qt window (medians of {args.runs} paired start-ups and of the in-process "
          "cases' repetitions; real windows under Xvfb + openbox, SDL dummy audio unless said)")
    print(text)
    for note in notes:
        print(note)
    with open(os.path.join(build, "bench", "system-figures.md"), "w") as f:
        f.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
