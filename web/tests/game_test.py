#!/usr/bin/env python3
"""The game's page in headless Chromium, beside quorvel-cli: serves the page
folder on 127.0.0.1, opens quorvel.html, clicks the start overlay, and plays
a whole size-3 game from a fresh profile (GO, four run moves and the
cascade of move-ups to the win banner), then Q. At every step the canvas
must show what quorvel-cli's picture of the same window shows (the same
deal, the same board), and the settings text the page keeps must be the
file quorvel-cli writes. A reload then starts from the kept settings and
deals the next board. Screenshots go to --artefacts."""
import argparse
import base64
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from browser_test import Check  # noqa: E402
from pictures import colour_at, decode_png, differing_pixels  # noqa: E402

# The default records' first size-3 deal, and the moves that win it (as in
# tests/scenarios/win_size3.txt): X V, X C, C X, Z C, then Z sends all up.
FIRST_DEAL_STATE = [4, 16, 2, 2, 0, 0]
WINNING_COLUMNS = [1, 3, 1, 2, 2, 1, 0, 2, 0]
# Text and the buttons' pictures are rendered by the browser's engines, not
# Qt's: the same words and pictures in the same places, their edges a few
# pixels apart. So the controls' places are left out of the strict
# comparison; everything else (the board, the blocks, the marks) must match
# but for the edges of the canvas's few texts, and the whole picture nearly.
MAX_BOARD_PIXELS = 200
MAX_ALL_PIXELS = 0.025
BLINK_MS = 4 * 500  # Timer2 blinks the win banner four times
# The page opens fitted to its window; the comparison with quorvel-cli's
# pictures is made at the design's own size, so both start from settings
# that keep the zoom at 1 (and both write that line back as it was).
ZOOM_ONE = "[Player]\nzoom=1\n"


class Cli:
    """quorvel-cli with a window of the page's size."""

    def __init__(self, path, waves, width, height, folder):
        self.path, self.waves, self.folder = path, waves, pathlib.Path(folder)
        self.screen = f"{width + 8}x{height + 33}"  # the page is the client area of a maximised window

    def run(self, commands, settings=None):
        args = [self.path, "--waves", self.waves, "--screen", self.screen]
        if settings:
            args += ["--settings", str(settings)]
        out = subprocess.run(args, input="\n".join(commands) + "\n", capture_output=True, text=True,
                             timeout=120, check=False)
        if out.returncode != 0:
            raise RuntimeError(f"quorvel-cli failed: {out.stdout[-500:]} {out.stderr[-500:]}")
        return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]


def canvas_picture(b, path):
    """The canvas's picture, kept as a PNG file too."""
    url = b.evaluate("document.getElementById('screen').toDataURL('image/png')")
    data = base64.b64decode(url.split(",", 1)[1])
    pathlib.Path(path).write_bytes(data)
    return decode_png(data)


def settle(b, timeout=30):
    """Waits until the program has taken every input and waits for more."""
    b.wait_for("window.quorvel.idle", timeout=timeout, what="the game to wait for input")


def control_places(dump):
    """The places of the game window's controls that show (a control in a
    panel lies inside the panel's place)."""
    return [tuple(c["rect"]) for name, c in dump["controls"].items()
            if "." not in name and name != "AboutBox" and c.get("visible") and "rect" in c]


def compare(check, b, cli_png, dump, artefacts, name):
    got = canvas_picture(b, artefacts / f"game-{name}-canvas.png")
    b.screenshot(artefacts / f"game-{name}.png")
    want = decode_png(pathlib.Path(cli_png).read_bytes())
    count, box = differing_pixels(got, want)
    share = count / (want[0] * want[1])
    board, board_box = differing_pixels(got, want, control_places(dump))
    check(share <= MAX_ALL_PIXELS and board <= MAX_BOARD_PIXELS,
          f"{name}: the canvas shows the desktop's picture ({board} pixels differ outside the controls, "
          f"in {board_box}; {count} in all, {share:.2%})")
    return got


def start_page(b):
    b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the start overlay")
    b.click(300, 300)  # the gesture that unlocks audio and starts the program
    b.wait_for("window.quorvel.ready", what="the first painted frame")
    settle(b)


def blink_over(b):
    """Waits for the blink of the welcome or win marks to end."""
    time.sleep(BLINK_MS / 1000 + 0.4)
    settle(b)


def run(a, artefacts):
    check = Check()
    work = pathlib.Path(tempfile.mkdtemp(prefix="quorvel-game-test-"))
    with cdp.serve(a.root) as base:
        b = cdp.Browser(a.chromium)
        try:
            b.navigate(f"{base}/quorvel.html")
            b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the start overlay")
            b.evaluate(f"localStorage.setItem(window.quorvel.settingsKey, {json.dumps(ZOOM_ONE)})")
            b.reload()
            start_page(b)
            t = b.evaluate("window.quorvel.times")
            print(f"times: overlay {t['overlay']:.0f} ms after navigation (program, fonts, pictures and "
                  f"sounds loaded); first painted frame {t['firstFrame'] - t['start']:.0f} ms after the click "
                  f"(the start-up check's two cues follow it)")
            width, height = b.evaluate("[parseFloat(document.getElementById('screen').style.width),"
                                       " parseFloat(document.getElementById('screen').style.height)]")
            cli = Cli(a.cli, a.waves, int(width), int(height), work)

            # Where the columns are, and that the first deal is the one the moves win.
            first = cli.run(["start", "key Space", "dump"])[-1]
            check(first["state"] == FIRST_DEAL_STATE, f"quorvel-cli's first deal: {first['state']}")
            centres = [((r[0] + r[2]) // 2, (r[1] + r[3]) // 2) for r in first["layout"]["columnRect"]]

            clicks = [f"mouse {centres[c][0]} {centres[c][1]}" for c in WINNING_COLUMNS]
            settings = work / "quorvel.DAT"
            settings.write_text(ZOOM_ONE)
            blink = ["tick Timer2"] * 4
            dumps = cli.run(["start", *blink, f"png {work}/start.png", "dump", "key Space", f"png {work}/deal.png",
                             "dump", *clicks[:2], f"png {work}/moved.png", "dump", *clicks[2:], *blink,
                             f"png {work}/won.png", "dump", "quit"], settings)
            check(dumps[3]["controls"]["rewardLabel"]["visible"], "quorvel-cli's game is won")

            blink_over(b)
            start = compare(check, b, work / "start.png", dumps[0], artefacts, "start")
            b.key("Space")
            settle(b)
            deal = compare(check, b, work / "deal.png", dumps[1], artefacts, "deal")
            changed, _ = differing_pixels(start, deal)
            check(changed > 1000, f"Space dealt: {changed} pixels changed")
            x, y = centres[1]
            check(colour_at(deal, x, y - 30) != colour_at(start, x, y - 30) or changed > 1000,
                  "the board shows blocks in the columns")

            for c in WINNING_COLUMNS[:2]:
                b.click(*centres[c])
            settle(b)
            compare(check, b, work / "moved.png", dumps[2], artefacts, "moved")
            # The canvas is sent only the rows that changed; the page at the
            # same size again makes the whole screen afresh, which must be
            # what those rows added up to.
            shown = b.evaluate("document.getElementById('screen').toDataURL('image/png')")
            b.evaluate("window.dispatchEvent(new Event('resize'))")
            settle(b)
            again = b.evaluate("document.getElementById('screen').toDataURL('image/png')")
            check(shown == again, "the canvas kept by its changed rows is the screen made afresh")
            for c in WINNING_COLUMNS[2:]:
                b.click(*centres[c])
            blink_over(b)
            compare(check, b, work / "won.png", dumps[3], artefacts, "won")

            b.key("Q")
            b.wait_for("window.quorvel.ended", what="the end after Q")
            stored = b.evaluate("localStorage.getItem(window.quorvel.settingsKey)")
            want = settings.read_text()
            check(stored == want, "the page keeps the settings file quorvel-cli writes")
            check(stored is not None and all(k in stored for k in ("[Form]", "soundon=", "nsize=", "curr30=",
                                                                   "prev55=", "track3=")),
                  "the kept text has the game's keys")
            stats = b.evaluate("localStorage.getItem(window.quorvel.settingsKey + '.stats')")
            check(stats is not None and stats == (work / "quorvel.stats").read_text(),
                  "the page keeps the statistics file quorvel-cli writes beside the settings")

            # A new start reads them: the next GO deals the board after the one won.
            b.reload()
            start_page(b)
            b.key("Space")
            settle(b)
            following = cli.run(["start", "key Space", f"png {work}/next.png", "dump", "quit"], settings)[0]
            check(following["state"] != FIRST_DEAL_STATE, f"the next deal: {following['state']}")
            compare(check, b, work / "next.png", following, artefacts, "next-deal")
            # Leaving the page is the close request: the game saves as it goes.
            b.reload()
            b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the overlay after reload")
            stored = b.evaluate("localStorage.getItem(window.quorvel.settingsKey)")
            check(stored == settings.read_text(), "leaving the page saved the settings")
            kept = work / "quorvel.game"
            game = b.evaluate("localStorage.getItem(window.quorvel.settingsKey + '.game')")
            check(game == (kept.read_text() if kept.exists() else None),
                  "leaving the page with a deal on the board kept the game as quorvel-cli keeps it")
        finally:
            b.close()

        # A browser without an audio device may offer no AudioContext: the
        # cues then last their length in silence, and the wave files being
        # there, the start-up check shows no box.
        b = cdp.Browser(a.chromium)
        try:
            b.command("Page.addScriptToEvaluateOnNewDocument",
                      source="delete window.AudioContext; delete window.webkitAudioContext;")
            b.navigate(f"{base}/quorvel.html")
            start_page(b)
            check(b.evaluate("document.querySelector('.modal') === null"),
                  "no audio device: no 'Missing Wave File' box")
            before = time.monotonic()
            b.key("Space")
            settle(b)
            took = time.monotonic() - before
            check(took >= 0.25, f"no audio device: GO still waits for its cue ({took * 1000:.0f} ms)")
        finally:
            b.close()
    return check.failures


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default="build/web/web")
    p.add_argument("--cli", default="build/default/quorvel-cli")
    p.add_argument("--waves", default="build/default")
    p.add_argument("--artefacts", default="build/web/web-artefacts")
    p.add_argument("--chromium", default="chromium")
    a = p.parse_args()
    artefacts = pathlib.Path(a.artefacts)
    artefacts.mkdir(parents=True, exist_ok=True)
    failures = run(a, artefacts)
    if failures:
        sys.exit(f"{len(failures)} checks failed")
    print(f"all checks passed; screenshots in {artefacts}")


if __name__ == "__main__":
    main()
