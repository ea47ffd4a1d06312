#!/usr/bin/env python3
"""Feeds the same random command scripts to two quorvel-cli binaries and
compares what they answer, line for line, the PNGs they write, byte for
byte, and the settings files they leave behind.

    tools/compare-cli.py OLD_CLI NEW_CLI WAVES_DIR [--scripts N] [--seed S]

Each script runs twice per binary: with --waves WAVES_DIR and without. A
refactoring that must change nothing visible passes when every pair agrees.
A binary that adds to the answers is compared without what it adds:
--ignore-keys drops those keys from every answer of both, --ignore-files
the files of those extensions that only it writes. --cli-arg passes an
argument to both, such as a screen size and zoom for the fitted pictures.
"""
import argparse
import concurrent.futures
import filecmp
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

CONTROLS = ["GoButton", "AgainButton", "SweepButton", "sweepLabel", "quickButton", "hintontopLabel",
            "AboutButton", "modeButton", "OptionsButton", "CancelBitBtn", "game3Button", "game4Button",
            "game5Button", "HintsButton", "HintsOffButton", "SpotsButton", "SpotsOffButton", "AutoButton",
            "AutoOffButton", "SoundButton", "SndOffButton", "TriButton", "SquButton", "CylButton",
            "AboutBox.GoButton", "AboutBox.OKLabel", "AboutBox.Label19", "AboutBox.KeysLabel",
            "AboutBox.Panel5", "AboutBox.Panel7", "AboutBox.Panel3"]
KEYS = ["Space", "A", "W", "S", "H", "Z", "X", "C", "V", "B", "N", "F", "Escape", "D", "K"]


def column_centres(cli):
    """The centres of the columns of each size in the maximised window."""
    script = "start\nclick OptionsButton\nclick game3Button\ndump\nclick OptionsButton\nclick game4Button\ndump\n" \
             "click OptionsButton\nclick game5Button\ndump\n"
    out = subprocess.run([cli] + CLI_ARGS, input=script, capture_output=True, text=True).stdout.splitlines()
    centres = []
    for line in out:
        for left, top, right, bottom in json.loads(line)["layout"]["columnRect"]:
            centres.append(((left + right) // 2, (top + bottom) // 2))
    return centres


def make_script(rng, centres, index, with_quit):
    lines = ["start"]
    pngs = 0
    for _ in range(rng.randint(20, 160)):
        r = rng.random()
        if r < 0.28:
            x, y = rng.choice(centres)
            lines.append(f"mouse {x} {y}")
        elif r < 0.48:
            lines.append("key " + rng.choice(KEYS[:8] if rng.random() < 0.7 else KEYS))
        elif r < 0.62:
            lines.append("click " + rng.choice(CONTROLS))
        elif r < 0.64:
            lines.append("click OptionsButton")
            lines.append("click " + rng.choice(["game3Button", "game4Button", "game5Button", "CancelBitBtn"]))
        elif r < 0.76:
            lines.extend(["tick Timer1"] * rng.randint(1, 12))
        elif r < 0.80:
            lines.extend(["tick Timer2"] * rng.randint(1, 5))
        elif r < 0.83:
            lines.append("paint")
        elif r < 0.85:
            w, h = rng.choice([(640, 480), (800, 600), (1024, 700), (1920, 1050), (300, 200), (0, 0)])
            lines.append(f"resize {w} {h} " + rng.choice(["normal", "maximized", "minimized"]))
        elif r < 0.87:
            lines.append(f"mouse {rng.randint(0, 1900)} {rng.randint(0, 1050)}")
        elif r < 0.88:
            lines.append(f"move {rng.randint(0, 1900)} {rng.randint(0, 1050)}")
        elif r < 0.97:
            lines.append("dump")
        else:
            lines.append(f"png {{dir}}/shot{pngs}.png")
            pngs += 1
    lines.append("dump")
    lines.append(f"png {{dir}}/shot{pngs}.png")
    if with_quit:
        lines.append(rng.choice(["quit", "key Q", "click QuitButton"]))
    return "\n".join(lines) + "\n"


class Player:
    """Plays a game on the old binary as a person would (legal moves mostly,
    the hint bar, the sweep when offered), writing down every command, so
    that the scripts reach late games, sweeps and wins."""

    def __init__(self, cli, rng, waves):
        args = [cli] + CLI_ARGS + (["--waves", waves] if waves else [])
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        self.rng = rng
        self.lines = []
        self.unread = 0

    def send(self, line):
        self.lines.append(line)
        self.unread += line == "dump"
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    # The answer to this dump, after those of the dumps sent without waiting.
    def dump(self):
        self.send("dump")
        answer = None
        while self.unread:
            line = self.proc.stdout.readline()
            if not line:
                return None
            if '"gameSize"' in line:
                self.unread -= 1
                answer = line
        return json.loads(answer)

    def column(self, d, c):
        if self.rng.random() < 0.5:
            self.send("key " + "ZXCVBN"[c])
        else:
            left, top, right, bottom = d["layout"]["columnRect"][c]
            self.send(f"mouse {(left + right) // 2} {(top + bottom) // 2}")

    def legal_moves(self, d):
        cells, lift = d["cells"], d["liftExtra"]
        moves = []
        for s, source in enumerate(cells):
            if not source or source[-1][2]:
                continue
            run = [b[0] for b in source[len(source) - 1 - lift[s]:]]
            for t, target in enumerate(cells):
                if t == s:
                    continue
                if not target:
                    moves.append((s, t, 0))
                elif target[-1][0] - 1 in run:
                    moves.append((s, t, 1))
        return moves

    def play(self, steps):
        self.send("start")
        for _ in range(steps):
            d = self.dump()
            if d is None:
                break
            r = self.rng.random()
            controls = d["controls"]
            if d["timers"]["Timer1"]["enabled"]:
                if r < 0.7:
                    self.lines.pop()  # most dumps that found the clock running stay out
                self.send("tick Timer1" if r < 0.9 else self.rng.choice(["key Z", "mouse 700 600", "paint", "dump"]))
                continue
            if d["selectedColumn"] >= 0:
                self.send("key Space" if r < 0.01 else "dump")
                self.column(d, self.rng.randrange(d["columnCount"]))
                continue
            if r < 0.03 or not any(d["cells"]):
                self.send(self.rng.choice(["key Space", "click GoButton", "key A", "click AgainButton"]))
                continue
            if r < 0.06 and controls["quickButton"]["enabled"]:
                self.send(self.rng.choice(["key W", "click quickButton"]))
                continue
            if r < 0.5 and controls["SweepButton"]["enabled"]:
                self.send(self.rng.choice(["key S", "click SweepButton"]))
                continue
            if r < 0.10:
                self.send("click " + self.rng.choice(["SoundButton", "SndOffButton", "AutoButton", "AutoOffButton",
                                                      "HintsButton", "HintsOffButton", "TriButton", "SquButton",
                                                      "CylButton", "SpotsButton", "SpotsOffButton"]))
                continue
            if r < 0.12:
                self.send("click OptionsButton")
                self.send("click " + self.rng.choice(["game3Button", "game4Button", "game5Button"]))
                continue
            if r < 0.14:
                self.send(self.rng.choice(["tick Timer2", "paint", f"png {{dir}}/p{len(self.lines)}.png"]))
                continue
            if r < 0.20 and controls["hintontopLabel"]["enabled"]:
                self.send(self.rng.choice(["key H", "click hintontopLabel"]))
                continue
            ups = [c for c, col in enumerate(d["cells"]) if col and col[-1][2]]
            if ups and r < 0.8:
                self.column(d, self.rng.choice(ups))
                continue
            moves = self.legal_moves(d)
            progress = [m for m in moves if m[2]] or moves
            if not progress or r > 0.97:
                self.column(d, self.rng.randrange(d["columnCount"]))
                continue
            s, t, _ = self.rng.choice(progress)
            self.column(d, s)
            self.column(d, t)
        self.send("dump")
        self.send("png {dir}/last.png")
        self.proc.communicate()
        return "\n".join(line for line in self.lines) + "\n"


IGNORED_KEYS = []
IGNORED_FILES = []
CLI_ARGS = []


def without_ignored_keys(stdout):
    if not IGNORED_KEYS:
        return stdout
    out = []
    for line in stdout.splitlines():
        try:
            answer = json.loads(line)
        except json.JSONDecodeError:
            out.append(line)
            continue
        if isinstance(answer, dict):
            for key in IGNORED_KEYS:
                answer.pop(key, None)
        out.append(json.dumps(answer))
    return "\n".join(out) + "\n"


def run(cli, script, waves, workdir, settings):
    os.makedirs(workdir, exist_ok=True)
    args = [cli] + CLI_ARGS
    if waves:
        args += ["--waves", waves]
    if settings:
        path = os.path.join(workdir, "quorvel.DAT")
        shutil.copy(settings, path)
        args += ["--settings", path]
    done = subprocess.run(args, input=script.replace("{dir}", workdir), capture_output=True, text=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), timeout=600)
    for name in os.listdir(workdir):
        if any(name.endswith(ext) for ext in IGNORED_FILES):
            os.remove(os.path.join(workdir, name))
    return done.returncode, without_ignored_keys(done.stdout)


def compare(job):
    index, script, old, new, waves, root, settings = job
    results = []
    for label, w in (("waves", waves), ("silent", None)):
        # Both run in the same folder, so paths in the answers agree.
        work = os.path.join(root, f"{index}-{label}")
        a_dir, b_dir = work + "-old", work + "-new"
        a = run(old, script, w, work, settings)
        os.rename(work, a_dir)
        b = run(new, script, w, work, settings)
        os.rename(work, b_dir)
        problems = []
        if a != b:
            problems.append("output differs")
        names = sorted(set(os.listdir(a_dir)) | set(os.listdir(b_dir)))
        pngs = [n for n in names if n.endswith(".png")]
        for name in names:
            pa, pb = os.path.join(a_dir, name), os.path.join(b_dir, name)
            if not (os.path.exists(pa) and os.path.exists(pb) and filecmp.cmp(pa, pb, shallow=False)):
                problems.append(f"{name} differs")
        results.append((index, label, len(a[1].splitlines()), len(pngs), problems))
        if not problems:
            shutil.rmtree(a_dir)
            shutil.rmtree(b_dir)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("waves")
    parser.add_argument("--scripts", type=int, default=150)
    parser.add_argument("--seed", type=int, default=17)
    parser.add_argument("--keep", default=None, help="folder for the runs that differ")
    parser.add_argument("--ignore-keys", default="", help="answer keys left out, comma-separated")
    parser.add_argument("--ignore-files", default="", help="file extensions left out, comma-separated")
    parser.add_argument("--cli-arg", action="append", default=[],
                        help="an argument given to both binaries (repeat it: --cli-arg=--zoom --cli-arg=fit)")
    args = parser.parse_args()
    CLI_ARGS.extend(args.cli_arg)
    IGNORED_KEYS.extend(k for k in args.ignore_keys.split(",") if k)
    IGNORED_FILES.extend(e for e in args.ignore_files.split(",") if e)
    rng = random.Random(args.seed)
    centres = column_centres(args.old)
    root = args.keep or tempfile.mkdtemp(prefix="compare-cli-")
    os.makedirs(root, exist_ok=True)
    settings = os.path.join(root, "played.settings")
    with open(settings, "w") as f:
        f.write("[Form]\nsoundon=0\nautoon=1\nnsize=4\nshape=2\n")
    jobs = []
    for i in range(args.scripts):
        if i % 2:
            script = Player(args.old, random.Random(rng.random()), args.waves if i % 4 == 1 else None).play(
                rng.randint(100, 400))
            if i % 3 == 0:
                script += "quit\n"
        else:
            script = make_script(rng, centres, i, with_quit=i % 3 == 0)
        with open(os.path.join(root, f"{i}.txt"), "w") as f:
            f.write(script)
        jobs.append((i, script, args.old, args.new, args.waves, root, settings if i % 4 == 1 else None))
    runs = lines = pngs = failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for results in pool.map(compare, jobs):
            for index, label, n_lines, n_pngs, problems in results:
                runs += 1
                lines += n_lines
                pngs += n_pngs
                if problems:
                    failures += 1
                    print(f"script {index} ({label}): " + "; ".join(problems))
    print(f"{runs} runs of {args.scripts} scripts, {lines} output lines, {pngs} PNGs compared: "
          f"{failures} differ (scripts in {root})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
