#!/usr/bin/env python3
"""The game's page as an app, in headless Chromium: on a phone's screen
(portrait and landscape, fingers, three device pixels a CSS pixel), served
from a sub-path by a server that calls SVG files plain text, offline after a
first visit, with the page bar's Export and Import, the keyboard's way
around the page, storage that the browser refuses, and pages that cannot
start. Screenshots go to --artefacts."""
import argparse
import os
import pathlib
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from browser_test import Check  # noqa: E402

# The zoom of the front end (the window scaled to fit the page) is not in
# this build yet: until it is, a design that overflows a phone's viewport is
# reported, not failed. Set to True once the zoom has landed.
ZOOM_LANDED = True
PHONES = [("portrait", 390, 844), ("landscape", 844, 390)]
DESIGN = (640, 480)  # the game window's design size, which its layout needs at least
FINGER = 40  # CSS pixels: the least height of a page-bar button under a finger


def rect(b, selector):
    return b.evaluate(f"(() => {{ const r = document.querySelector({selector!r}).getBoundingClientRect();"
                      " return [r.left, r.top, r.right, r.bottom]; })()")


def inside(r, width, height):
    return r[0] >= 0 and r[1] >= 0 and r[2] <= width + 0.5 and r[3] <= height + 0.5


def settle(b, timeout=30):
    b.wait_for("window.quorvel.idle", timeout=timeout, what="the game to wait for input")


def start(b, how="Enter"):
    b.wait_for("window.quorvel && (window.quorvel.overlay || window.quorvel.failed)", timeout=60,
               what="the start overlay")
    if how == "Enter":
        b.key("Enter")
    elif how == "tap":
        b.tap(200, 200)
    else:
        b.click(200, 200)
    b.wait_for("window.quorvel.ready", what="the first painted frame")
    settle(b)


def board(b):
    return b.evaluate("window.quorvel.board()")


def dealt(b):
    """Whether the board shows a deal: the moves counter at 0 and the
    'blocks to go' counter showing."""
    labels = board(b)["labels"]
    return labels["movesnumLabel"]["showing"] and labels["movesnumLabel"]["caption"].strip() == "0" \
        and labels["togoLabel"]["showing"]


# The first size-3 deal of a fresh profile and the columns that win it (as
# in tests/scenarios/win_size3.txt).
WINNING_COLUMNS = [1, 3, 1, 2, 2, 1, 0, 2, 0]


def tap_place(b, rect):
    """A finger on the middle of a place given in the window's pixels."""
    z = board(b)["window"].get("zoom", 1)
    x, y, w, h = rect
    b.tap(int((x + w / 2) * z), int((y + h / 2) * z))
    settle(b)


def play_by_taps(check, b, name):
    """A whole size-3 game won by taps, then a size-5 deal and a tap on
    column Z, which selects its run."""
    tap_place(b, board(b)["buttons"]["GoButton"]["rect"])
    for c in WINNING_COLUMNS:
        tap_place(b, board(b)["columns"][c])
    reward = board(b)["labels"]["rewardLabel"]
    check(reward["showing"] and reward["caption"] == "YOU DID IT!",
          f"{name}: a size-3 game is won by taps: {reward}")
    tap_place(b, board(b)["buttons"]["OptionsButton"]["rect"])
    tap_place(b, board(b)["buttons"]["game5Button"]["rect"])
    tap_place(b, board(b)["buttons"]["GoButton"]["rect"])
    report = board(b)
    check(len(report["columns"]) == 6 and dealt(b), f"{name}: a size-5 game is dealt: {report['columns']}")
    tap_place(b, report["columns"][0])
    check(board(b)["selectedColumn"] == 0, f"{name}: a tap on column Z selects it: {board(b)['selectedColumn']}")


def phones(check, a, base, artefacts):
    for name, width, height in PHONES:
        b = cdp.Browser(a.chromium)
        try:
            b.emulate(width, height, 3, True)
            b.navigate(f"{base}/")
            start(b, "tap")
            time.sleep(2.2)  # the welcome's blink
            settle(b)
            b.screenshot(artefacts / f"app-phone-{name}.png")
            bar, canvas = rect(b, "#bar"), rect(b, "#screen")
            # The buttons the page shows (not those of a hidden group, such as a
            # player's bar that no game offers).
            buttons = b.evaluate("[...document.querySelectorAll('#bar button')]"
                                 ".filter(e => e.getClientRects().length)"
                                 ".map(e => { const r = e.getBoundingClientRect(); return [r.left, r.top,"
                                 " r.right, r.bottom]; })")
            check(inside(bar, width, height) and inside(canvas, width, height) and canvas[3] <= bar[1] + 0.5,
                  f"{name}: the page bar {bar} and the canvas {canvas} share the {width}x{height} viewport")
            check(all(inside(r, width, height) and r[3] - r[1] >= FINGER for r in buttons) and buttons,
                  f"{name}: the page bar's buttons are inside and finger-sized: {buttons}")
            check(canvas[2] - canvas[0] >= width - 1 and canvas[3] - canvas[1] >= height - bar[3] + bar[1] - 1,
                  f"{name}: the canvas fills what the bar leaves")
            report = board(b)
            w, s = report["window"], report["screen"]
            # The window, in its own pixels, holds the whole design (the
            # maximised window: the board with its panel); shown at its zoom
            # it lies in the page's screen (CSS pixels).
            z = w.get("zoom", 1)
            need = w["fit"] if w["maximized"] else DESIGN
            fits = w["left"] >= 0 and w["top"] >= 0 and (w["left"] + w["width"]) * z <= s["width"] + 0.5 \
                and (w["top"] + w["height"]) * z <= s["height"] + 0.5 \
                and w["width"] >= need[0] and w["height"] >= need[1]
            what = f"{name}: the whole {need[0]}x{need[1]} design, in the window {w}, lies in the page's screen {s}"
            if fits or ZOOM_LANDED:
                check(fits, what)
            else:
                print(f"WAIT {what} (not yet: this waits for the front end's zoom)")
            play_by_taps(check, b, name)
            b.screenshot(artefacts / f"app-phone-{name}-size5.png")
        finally:
            b.close()

    # A tap is a click, and leaves no tool tip behind; a mouse still shows it.
    b = cdp.Browser(a.chromium)
    try:
        b.emulate(1024, 700, 1, True)
        b.navigate(f"{base}/")
        start(b, "tap")
        report = board(b)
        if not report["window"]["maximized"]:
            check(False, f"the game window fills a 1024x700 page: {report['window']}")
            return
        # The label's middle, from the window's pixels to the page's.
        x, y, w, h = report["labels"]["movesnumLabel"]["rect"]
        z = report["window"].get("zoom", 1)
        x, y = int((x + w / 2) * z), int((y + h / 2) * z)
        b.tap(x, y)
        settle(b)
        time.sleep(0.3)
        check(b.evaluate("document.getElementById('hint').hidden"), "no tool tip after a tap")
        b.emulate(1024, 700, 1, False)
        b.move(x + 1, y)
        shown = b.wait_for("(() => { const h = document.getElementById('hint');"
                           " return !h.hidden && h.textContent; })()", what="the tool tip under a mouse")
        check(shown == "Moves made.", f"the mouse shows the tool tip there: {shown!r}")
    finally:
        b.close()


def offline(check, a, artefacts):
    """A sub-path of a server that gives SVG files no image type; then the
    same page with the server gone."""
    parent = pathlib.Path(a.root).resolve().parent
    server = cdp.Server(parent, types={".svg": "text/plain", ".png": "application/octet-stream"})
    b = cdp.Browser(a.chromium)
    try:
        path = pathlib.Path(a.root).resolve().name
        b.navigate(f"{server.url}/{path}/")
        start(b, "Enter")
        check(b.evaluate("Object.keys(QuorvelPage.pictures).length === Object.keys(QuorvelPictures).length"),
              "every picture shows, whatever type the server gives SVG files")
        b.key("Space")
        settle(b)
        check(dealt(b), "index.html of a sub-path: the game starts and deals")
        b.wait_for("navigator.serviceWorker.ready.then(r => !!r.active && !!navigator.serviceWorker.controller)",
                   what="the service worker in charge")
        files = b.evaluate("caches.keys().then(k => Promise.all(k.map(n => caches.open(n)"
                           ".then(c => c.keys())))).then(l => [].concat(...l).length)")
        check(files >= 20, f"the service worker keeps the game's files ({files})")
        manifest = b.evaluate("fetch('manifest.webmanifest').then(r => r.json())")
        check(manifest["display"] == "standalone" and manifest["theme_color"].lower() == "#6262ff"
              and any(i["sizes"] == "512x512" for i in manifest["icons"]),
              f"the manifest: standalone, the window's blue, icons {[i['sizes'] for i in manifest['icons']]}")
        server.stop()
        b.reload(ignore_cache=False)
        start(b, "Enter")
        b.key("Space")
        settle(b)
        check(dealt(b), "with the server gone, a reload starts the game and deals")
        b.screenshot(artefacts / "app-offline.png")
    finally:
        b.close()
        server.stop()


def page_bar(check, a, base, artefacts):
    downloads = pathlib.Path(tempfile.mkdtemp(prefix="quorvel-downloads-"))
    b = cdp.Browser(a.chromium)
    try:
        b.command("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads))
        b.navigate(f"{base}/quorvel.html")
        b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the start overlay")
        # Input right after the start is queued, not dropped.
        b.key("Enter")
        b.key("Space")
        b.wait_for("window.quorvel.ready", what="the first frame")
        settle(b)
        time.sleep(0.3)
        settle(b)
        check(dealt(b), "Space pressed during the start-up cues deals once the game is up")
        announced = b.evaluate("window.quorvel.announced")
        check(any(t.startswith("Dealt.") and "Left to be moved: " in t for t in announced),
              f"the live region tells of the deal: {announced[-2:]}")

        def export():
            x0, y0, x1, y1 = rect(b, "#export")
            b.click((x0 + x1) / 2, (y0 + y1) / 2)
            deadline = time.monotonic() + 10
            while not any(p.suffix == ".DAT" for p in downloads.iterdir()) and time.monotonic() < deadline:
                time.sleep(0.1)
            files = sorted(downloads.iterdir())
            text = files[-1].read_text() if files else ""
            for f in files:
                f.unlink()
            return text, len(files)

        first, count = export()
        check("[Form]" in first and "curr30=" in first and count == 1,
              "Export hands out the game's settings before it ever quit")
        check(b.evaluate("document.activeElement === document.getElementById('screen')"),
              "after Export the keys go to the game")
        b.key("Space")
        settle(b)
        time.sleep(1.0)
        check(not list(downloads.iterdir()), "Space after Export is no second download")
        second, _ = export()
        check(second != first and second == b.evaluate("localStorage.getItem(window.quorvel.settingsKey)"),
              "Export after a deal has the deal's records, and the page keeps them")

        # Tab goes to the page bar and back to the game.
        b.evaluate("document.getElementById('screen').focus()")
        b.key("Tab")
        on_bar = b.evaluate("document.activeElement.closest('#bar') !== null")
        b.key("Tab", shift=True)
        check(on_bar and b.evaluate("document.activeElement.id") == "screen",
              "Tab reaches the page bar from the game, Shift+Tab goes back")
        check(b.evaluate("(() => { const c = document.getElementById('screen');"
                         " return c.getAttribute('role') && c.getAttribute('aria-label'); })()"),
              "the canvas has a role and a label")

        # Import: refused files change nothing; an accepted one asks first.
        kept = b.evaluate("localStorage.getItem(window.quorvel.settingsKey)")
        work = pathlib.Path(tempfile.mkdtemp(prefix="quorvel-import-"))
        doc = b.command("DOM.getDocument")["root"]["nodeId"]
        chooser = b.command("DOM.querySelector", nodeId=doc, selector="#import-file")["nodeId"]

        def choose(name, data):
            (work / name).write_bytes(data)
            b.evaluate("document.getElementById('status').textContent = ''")
            b.command("DOM.setFileInputFiles", files=[str(work / name)], nodeId=chooser)

        for name, data, why in (("hello.txt", b"hello", "not a settings file"),
                                ("empty.DAT", b"", "not a settings file"),
                                ("picture.DAT", b"\x89PNG\r\n\x1a\n\0\0", "not a text file")):
            choose(name, data)
            status = b.wait_for("document.getElementById('status').textContent", what=f"the word on {name}")
            check(status.startswith(f"Not imported: {name} is {why}") and b.evaluate(
                "localStorage.getItem(window.quorvel.settingsKey)") == kept,
                f"{name} is refused and the settings stay: {status!r}")
        mine = "; réglages\r\n[FORM]\r\nSoundOn=1\r\nnsize=4\r\n".encode()
        choose("mine.DAT", mine)
        b.wait_for("!!document.querySelector('.modal')", what="the question before replacing")
        b.key("Escape")
        check(b.evaluate("!document.querySelector('.modal') && localStorage.getItem(window.quorvel.settingsKey)")
              == kept, "Cancel leaves the settings as they were")
        choose("mine.DAT", mine)
        b.wait_for("!!document.querySelector('.modal')", what="the question before replacing")
        b.key("Enter")
        b.wait_for("window.quorvel && window.quorvel.overlay && !document.getElementById('undo-import').hidden",
                   timeout=60, what="the page started again with the import")
        stored = b.evaluate("localStorage.getItem(window.quorvel.settingsKey)")
        replaced = b.evaluate("localStorage.getItem(window.quorvel.settingsKey + '.replaced')")
        check(stored == mine.decode(), "a UTF-8 settings file with a non-ASCII letter is imported as it is")
        check(replaced is not None and "[Form]" in replaced and replaced != stored,
              "what the import replaced is kept")
        start(b, "Enter")
        check(b.evaluate("document.getElementById('status').textContent").startswith("Imported"),
              "the page says what it imported")
        shutil.rmtree(work, ignore_errors=True)

        # After quiet, the audio context sleeps; the next cue wakes it.
        time.sleep(1.0)
        state = b.evaluate("window.quorvel.audioState()")
        if state != "none":
            check(state == "suspended", f"the audio context sleeps while the game is quiet ({state})")
            took = time.monotonic()
            b.key("Space")
            settle(b)
            took = time.monotonic() - took
            check(took >= 0.25, f"a cue after the quiet is still waited for ({took * 1000:.0f} ms)")
    finally:
        b.close()
        shutil.rmtree(downloads, ignore_errors=True)


# A size-4 deal whose way is from column 2 to column 0 (5 moves), and a
# move (X, then Z) after which it can no longer be won.
LIGHT_DEAL = "424CSCGPE"


def live_light(check, a, base, artefacts):
    """The solver's light on the game's clock: the verdict of a deal, the
    warning right after the move that lost it, gone again with the undo,
    and I selecting the first run of the way."""
    b = cdp.Browser(a.chromium)
    try:
        b.navigate(f"{base}/quorvel.html#{LIGHT_DEAL}")
        start(b, "Enter")
        text = "document.getElementById('bar-light-text').textContent"
        light = b.wait_for(f"{text} === 'winnable in 5' && {text}", what="the light of the deal")
        check(light == "winnable in 5", f"the light says how few moves win the deal: {light!r}")
        b.key("x")
        b.key("z")
        settle(b)
        warning = b.wait_for(f"{text}.startsWith('That move') && {text}", what="the warning")
        check(warning == "That move lost the game: U undoes it." and b.evaluate(
            "document.getElementById('bar-light').className") == "warning",
            f"the bar warns right after the losing move: {warning!r}")
        b.screenshot(artefacts / "app-live-light-warning.png")
        b.key("u")
        settle(b)
        again = b.wait_for(f"{text} === 'winnable in 5' && {text}", what="the light after the undo")
        check(again == "winnable in 5", "the undo takes the warning away")
        b.key("i")
        settle(b)
        check(board(b)["selectedColumn"] == 2, "I selects the first run of the way")
    finally:
        b.close()


def failures(check, a, artefacts):
    """Pages that cannot start say what failed."""
    broken = pathlib.Path(tempfile.mkdtemp(prefix="quorvel-broken-"))
    try:
        shutil.copytree(a.root, broken / "web")
        (broken / "web" / "quorvel.wasm").unlink()
        cases = [("missing program", broken / "web", {}, "quorvel.html", "quorvel.wasm"),
                 ("content policy", a.root, {"Content-Security-Policy": "script-src 'self'"}, "quorvel.html",
                  "content policy"),
                 ("file page", None, {}, pathlib.Path(a.root).resolve().joinpath("quorvel.html").as_uri(),
                  "from a file")]
        for what, root, headers, page, words in cases:
            b = cdp.Browser(a.chromium)
            try:
                if root is None:
                    b.navigate(page)
                    failed = b.wait_for("window.quorvel && window.quorvel.failed", what=what)
                else:
                    with cdp.serve(root, headers=headers) as base:
                        b.navigate(f"{base}/{page}")
                        failed = b.wait_for("window.quorvel && window.quorvel.failed", what=what)
                shown = b.evaluate("document.getElementById('start-text').textContent")
                check(words in failed and not b.evaluate("document.getElementById('start').hidden"),
                      f"{what}: the page says {shown!r}")
                b.screenshot(artefacts / f"app-failed-{what.replace(' ', '-')}.png")
            finally:
                b.close()
    finally:
        shutil.rmtree(broken, ignore_errors=True)

    # Storage the browser refuses: the game plays, and the page says so once.
    with cdp.serve(a.root) as base:
        b = cdp.Browser(a.chromium)
        try:
            b.command("Page.addScriptToEvaluateOnNewDocument", source=(
                "Object.defineProperty(window, 'localStorage', { get() {"
                " throw new DOMException('blocked', 'SecurityError'); } });"))
            b.navigate(f"{base}/quorvel.html")
            start(b, "Enter")
            b.key("Space")
            settle(b)
            status = b.evaluate("document.getElementById('status').textContent")
            check(dealt(b) and "keeps no data" in status, f"storage refused: the game deals; {status!r}")
        finally:
            b.close()


def run(a, artefacts):
    check = Check()
    with cdp.serve(a.root) as base:
        phones(check, a, base, artefacts)
        page_bar(check, a, base, artefacts)
        live_light(check, a, base, artefacts)
    offline(check, a, artefacts)
    failures(check, a, artefacts)
    return check.failures


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default="build/web/web")
    p.add_argument("--artefacts", default="build/web/web-artefacts")
    p.add_argument("--chromium", default="chromium")
    a = p.parse_args()
    artefacts = pathlib.Path(a.artefacts)
    artefacts.mkdir(parents=True, exist_ok=True)
    failed = run(a, artefacts)
    if failed:
        sys.exit(f"{len(failed)} checks failed")
    print(f"all checks passed; screenshots in {artefacts}")


if __name__ == "__main__":
    main()
