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
- Resident memory: VmRSS 5 s after start, and again after 1,000 GOs.
- Idle wake-ups: context switches (voluntary and not) of all the process's
  threads over 10 s, from 5 s after start, sound option off.
- Space to frame: from the program reading the key press to the last picture
  it sends in answer; CPU per GO: the process's CPU time over 1,000 GOs.
- Pixels sent per GO: the area of the pictures sent over the 1,000 GOs, per
  GO, beside the window's area: a GO redraws the board, not the window.
- Medians over paired runs: the machine is shared.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import wave

SIZES = (3, 4, 5)
SCREENS = ((1920, 1080), (3840, 2160))
WAVES = ("lifeis", "snapto", "select", "unselect", "move", "missbase", "solved", "sweep", "next")
MB = 1024 * 1024

# Budgets: extra memory over the minimal program's, per screen height.
EXTRA_RSS_MB = {1080: 15, 2160: 35}
FIRST_FRAME_RATIO = 1.3
SPACE_TO_FRAME_MS = {1080: 5.0}
CPU_PER_GO_MS = 3.0
GO_WORST_MS = 1.0
FULL_PAINT_MS = {1080: 2.0, 2160: 6.0}
PAINT_GROWTH = 4.0

STARTUP_TIMEOUT_S = 20
SETTLE_S = 5
IDLE_S = 10
SPACE_SAMPLES = 20
SPACE_GAP_S = 0.25
GO_COUNT = 1000
GO_KEY_DELAY_MS = 15
BURST_GAP_NS = 100_000_000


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
        f.write(f"[Form]\nsoundon=0\nhintson=1\nspotson=1\nautoon=1\nshape=0\nnsize={size}\n")


class Run:
    """One program started under the probe."""

    def __init__(self, display, exe, probe, work):
        fd, self.log = tempfile.mkstemp(prefix="frames-", suffix=".log", dir=work)
        os.close(fd)
        env = display.env({"QUORVEL_FRAME_LOG": self.log, "LD_PRELOAD": probe, "SDL_AUDIODRIVER": "dummy"})
        self.start = now_ns()
        self.proc = subprocess.Popen([exe], env=env, cwd=os.path.dirname(exe), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.pid = self.proc.pid

    def events(self):
        out = []
        with open(self.log) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2 and parts[1].isdigit():
                    out.append((parts[0], int(parts[1])))
        return out

    def picture_pixels(self, since):
        """The area of the pictures sent after `since` (monotonic ns)."""
        total = 0
        with open(self.log) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 4 and parts[0] == "P" and int(parts[1]) > since:
                    total += int(parts[2]) * int(parts[3])
        return total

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

    def cpu_ns(self):
        total = 0
        for tid in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
        return total

    def close(self):
        stop(self.proc)
        os.unlink(self.log)


def first_frame(display, exe, probe, work):
    """Exec to first picture sent, and to the window's first expose (ms)."""
    run = Run(display, exe, probe, work)
    try:
        if not run.wait_for("P"):
            return None, None
        frame, exposed = run.first("P"), run.first("E")
        return ((frame - run.start) / 1e6, (exposed - run.start) / 1e6 if exposed else None)
    finally:
        run.close()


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
    keys_before = sum(1 for k, _ in run.events() if k == "K")
    cpu0 = run.cpu_ns()
    since = now_ns()
    display.key("--delay", str(GO_KEY_DELAY_MS), *(["space"] * GO_COUNT))
    run.wait_for("K", keys_before + GO_COUNT, timeout=120)
    run.wait_quiet()
    r["cpu_go"] = (run.cpu_ns() - cpu0) / 1e6 / GO_COUNT
    r["pixels_go"] = run.picture_pixels(since) / GO_COUNT
    r["rss_1000"] = run.rss_mb()
    return r


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def measure_screen(build, probe, work, width, height, runs):
    minimal = os.path.join(build, "bench", "system", "minimal-window")
    short = {n: game_folder(build, work, n, False) for n in SIZES}
    real = {n: game_folder(build, work, n, True) for n in SIZES}
    res = {"minimal": {}, "game": {n: {} for n in SIZES}}
    with Display(width, height) as display:
        samples = {"min": [], "min_exp": []}
        for n in SIZES:
            for key in ("short", "real", "short_exp", "real_exp"):
                samples[(n, key)] = []
        # Paired: every round starts each program once, the order turning.
        for round_ in range(runs):
            order = [("min", None)] + [(kind, n) for n in SIZES for kind in ("short", "real")]
            if round_ % 2:
                order.reverse()
            for kind, n in order:
                if kind == "min":
                    f, e = first_frame(display, minimal, probe, work)
                    samples["min"].append(f)
                    samples["min_exp"].append(e)
                else:
                    folder = short[n] if kind == "short" else real[n]
                    reset_settings(folder, n)
                    f, e = first_frame(display, os.path.join(folder, "quorvel"), probe, work)
                    samples[(n, kind)].append(f)
                    samples[(n, kind + "_exp")].append(e)
        res["minimal"]["first"] = median(samples["min"])
        res["minimal"]["exposed"] = median(samples["min_exp"])
        for n in SIZES:
            for key in ("short", "real", "short_exp", "real_exp"):
                res["game"][n][key] = median(samples[(n, key)])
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
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        # The name without the run options (min_time:, iterations:, manual_time).
        name = "/".join(p for p in b["name"].split("/") if ":" not in p and p != "manual_time")
        out[name] = dict(b, real_ms=b["real_time"] * scale)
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
                     [cell(g[n].get("short"), "ms", limit) for n in SIZES], fmt(mf, "ms"),
                     f"<= {FIRST_FRAME_RATIO} x minimal"))
        rows.append(("exec to first frame, real cues", tag, [cell(g[n].get("real"), "ms") for n in SIZES],
                     fmt(mf, "ms"), "-"))
        rows.append(("  of which the start-up cues", tag,
                     [cell(g[n]["real"] - g[n]["short"] if g[n].get("real") and g[n].get("short") else None,
                           "ms") for n in SIZES], "-", "-"))
        rows.append(("exec to window exposed, real cues", tag,
                     [cell(g[n].get("real_exp"), "ms") for n in SIZES], fmt(m.get("exposed"), "ms"), "-"))
        mr = m.get("rss_start")
        rlimit = mr + EXTRA_RSS_MB[height] if mr else None
        for key, name in (("rss_start", "resident memory 5 s after start"),
                          ("rss_1000", "resident memory after 1,000 GOs")):
            rows.append((name, tag, [cell(g[n].get(key), "MB", rlimit) for n in SIZES], fmt(mr, "MB"),
                         f"<= minimal + {EXTRA_RSS_MB[height]} MB"))
        rows.append(("wake-ups in 10 s idle, sound off", tag, [cell(g[n].get("idle"), "n", 0) for n in SIZES],
                     fmt(m.get("idle"), "n"), "0"))
        sl = SPACE_TO_FRAME_MS.get(height)
        rows.append(("Space to frame, sound off", tag, [cell(g[n].get("space"), "ms", sl, 2) for n in SIZES], "-",
                     f"< {sl} ms" if sl else "-"))
        rows.append(("CPU per GO, sound off", tag, [cell(g[n].get("cpu_go"), "ms", CPU_PER_GO_MS, 2) for n in SIZES],
                     "-", f"< {CPU_PER_GO_MS} ms"))
        rows.append(("pixels sent per GO, sound off", tag, [cell(g[n].get("pixels_go"), "Mpx") for n in SIZES],
                     "-", f"window {fmt(float(height * height * 16 // 9), 'Mpx')}"))

    go = {n: bench.get(f"BM_GoTenThousandDeals/{n}") for n in SIZES}
    rows.append(("one GO, mean over 10,000 deals", "any",
                 [fmt(go[n]["mean_us"] / 1000 if go[n] else None, "us") for n in SIZES], "-", "-"))
    rows.append(("one GO, worst of 10,000 deals", "any",
                 [fmt(go[n]["max_us"] / 1000 if go[n] else None, "us") + verdict(go[n]["max_us"] / 1000 if go[n] else None,
                                                                                GO_WORST_MS) for n in SIZES],
                 "-", f"< {GO_WORST_MS} ms"))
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

    header = ("figure", "screen", "N=3", "N=4", "N=5", "minimal", "budget")
    table = [header] + [(f, s, *c, m, b) for f, s, c, m, b in rows]
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    lines = []
    for i, r in enumerate(table):
        lines.append("| " + " | ".join(v.ljust(widths[j]) for j, v in enumerate(r)) + " |")
        if i == 0:
            lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    text = "\n".join(lines)
    print()
    print(f"Quorvel beside a minimal Qt window (medians of {args.runs} paired start-ups; "
          "real windows under Xvfb + openbox, SDL dummy audio)")
    print(text)
    with open(os.path.join(build, "bench", "system-figures.md"), "w") as f:
        f.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
