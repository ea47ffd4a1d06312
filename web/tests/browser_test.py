#!/usr/bin/env python3
"""The page in headless Chromium: serves the page folder on 127.0.0.1, opens
the library demonstration (demo.html) and checks what a player would see
and hear: the start overlay, the start-up cues waited for (a missing one
failing at once, reported in the in-page box), the picture on the canvas at
the device's pixel ratio, input taken in order while a cue plays, the timer,
tool tips, and the settings kept across a quit and across a reload.
Screenshots go to --artefacts."""
import argparse
import os
import pathlib
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SCALE = 2  # device pixels per CSS pixel, to check the canvas at that ratio


def wave_ms(path):
    """The length of a PCM wave file in milliseconds."""
    data = pathlib.Path(path).read_bytes()
    byte_rate = struct.unpack_from("<I", data, 28)[0]
    at = 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if tag == b"data":
            return 1000.0 * size / byte_rate
        at += 8 + size + (size & 1)
    raise ValueError(f"{path}: no data chunk")


class Check:
    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def pixel(b, x, y):
    """The canvas's colour at CSS point (x, y), read from its device pixels."""
    return b.evaluate(f"""(() => {{
        const c = document.getElementById('screen'), r = devicePixelRatio;
        const d = c.getContext('2d').getImageData(Math.floor({x} * r), Math.floor({y} * r), 1, 1).data;
        return [d[0], d[1], d[2]]; }})()""")


def start(b, check, artefacts, shot):
    b.wait_for("window.quorvel && window.quorvel.overlay", what="the start overlay")
    if shot:
        b.screenshot(artefacts / "demo-overlay.png")
    b.click(300, 300)  # the gesture that unlocks audio and starts the program
    b.wait_for("!!document.querySelector('.modal')", what="the missing-cue box")


def run(root, page, artefacts, chromium):
    check = Check()
    waves = pathlib.Path(root) / "waves"
    with cdp.serve(root) as base:
        b = cdp.Browser(chromium, scale=SCALE)
        try:
            b.navigate(f"{base}/{page}")
            start(b, check, artefacts, True)
            d = b.evaluate("window.quorvelDemo")
            for cue in ("lifeis", "snapto"):
                want = wave_ms(waves / f"{cue}.wav")
                got = d[f"{cue}Ms"]
                check(d[cue] == 1 and want - 30 <= got <= want + 400,
                      f"{cue}.wav plays and is waited for: {got:.0f} ms for a {want:.0f} ms cue")
            check(d["missing"] == 0 and d["missingMs"] < 100,
                  f"a missing cue fails at once ({d['missingMs']:.0f} ms)")
            check(d["framesDuringCues"] >= 5,
                  f"the page went on drawing during the cues ({d['framesDuringCues']} frames)")
            box = b.evaluate("""(() => { const m = document.querySelector('.modal');
                return { caption: m.querySelector('.modal-caption').textContent,
                         lines: [...m.querySelectorAll('.modal-text div')].map(e => e.textContent),
                         warning: !!m.querySelector('.modal-icon.warning'),
                         buttons: [...m.querySelectorAll('button')].map(e => e.textContent) }; })()""")
            check(box == {"caption": "Missing Wave File: 'nosuch.wav' ",
                          "lines": ["The game will work but may be too fast.", "Try sound off."],
                          "warning": True, "buttons": ["OK"]}, f"the message box: {box}")
            b.screenshot(artefacts / "demo-message-box.png")
            b.key("A")  # dropped: the box is modal
            b.key("Enter")
            b.wait_for("window.quorvel.ready", what="the first frame")
            check(b.evaluate("window.quorvelDemo.log.includes('box 0')"), "Enter chose OK")
            t = b.evaluate("window.quorvel.times")
            print(f"times: start overlay {t['overlay']:.0f} ms after navigation; first frame "
                  f"{t['firstFrame'] - t['start']:.0f} ms after the start click (cues and box included)")

            size = b.evaluate("""(() => { const c = document.getElementById('screen');
                return [c.width, c.height, parseFloat(c.style.width), parseFloat(c.style.height)]; })()""")
            check(size[0] == size[2] * SCALE and size[1] == size[3] * SCALE,
                  f"canvas at the device's pixel ratio: {size[0]}x{size[1]} for {size[2]}x{size[3]}")
            for (x, y), want, what in (((5, 5), [98, 98, 255], "window colour"),
                                       ((30, 30), [192, 192, 192], "silver table"),
                                       ((60, 230), [255, 0, 0], "red block"),
                                       ((500, 230), [0, 0, 255], "blue block")):
                got = pixel(b, x, y)
                check(got == want, f"{what} at ({x}, {y}): {got}")
            text = b.evaluate("""(() => { const c = document.getElementById('screen'), r = devicePixelRatio;
                const d = c.getContext('2d').getImageData(200 * r, 50 * r, 220 * r, 26 * r).data;
                let red = 0, other = 0;
                for (let i = 0; i < d.length; i += 4) {
                  if (d[i] === 255 && d[i+1] === 0 && d[i+2] === 0) red++;
                  else if (!(d[i] === 192 && d[i+1] === 192 && d[i+2] === 192)) other++; }
                return [red, other]; })()""")
            check(text[0] > 200 and text[1] == 0, f"hard-edged red text, no blended pixels: {text}")
            b.screenshot(artefacts / "demo-ready.png")

            # A press plays a cue inside its handler; keys typed meanwhile wait.
            b.click(300, 150)
            for k in "XYZ":
                b.key(k)
            b.wait_for("window.quorvelDemo.log.includes('key 90')", what="the queued keys")
            log = b.evaluate("window.quorvelDemo.log")
            tail = log[log.index("down 300 150 0"):] if "down 300 150 0" in log else log
            check(tail[:5] == ["down 300 150 0", "down-done", "key 88", "key 89", "key 90"],
                  f"input in order, after the cue: {tail[:5]}")
            check("key 65" not in log, "the key pressed under the box never reached the program")

            ticks = b.evaluate("window.quorvelDemo.ticks")
            time.sleep(0.8)
            later = b.evaluate("window.quorvelDemo.ticks")
            check(3 <= later - ticks <= 7, f"150 ms timer on the browser's clock: {later - ticks} ticks in 0.8 s")

            b.move(70, 70)
            hint = b.wait_for("(() => { const h = document.getElementById('hint');"
                              " return !h.hidden && h.textContent; })()", what="the tool tip")
            check(hint == "Can use spacebar", f"tool tip: {hint!r}")
            arrow = b.evaluate("""(() => { const c = document.getElementById('screen').style.cursor;
                const m = /^url\\("data:image\\/svg\\+xml;charset=utf-8,([^"]*)"\\)/.exec(c);
                return m && decodeURIComponent(m[1]) === QuorvelPictures['silverarrow.svg']; })()""")
            check(arrow, "the game's cursor over the table is its arrow picture")

            b.key("Q")
            b.wait_for("window.quorvel.ended", what="the end after Q")
            stored = b.evaluate("localStorage.getItem(window.quorvel.settingsKey)")
            check(stored == "[Demo]\nstarts=1\n", f"settings written at quit: {stored!r}")

            # A reload starts again from the stored settings; leaving the page
            # (the close request) saves them too.
            b.reload()
            start(b, check, artefacts, False)
            check(b.evaluate("window.quorvelDemo.starts") == 2, "the reloaded page read the saved count")
            b.key("Escape")
            b.wait_for("window.quorvel.ready", what="the first frame after reload")
            b.reload()
            b.wait_for("window.quorvel && window.quorvel.overlay", what="the overlay after reload")
            stored = b.evaluate("localStorage.getItem(window.quorvel.settingsKey)")
            check(stored == "[Demo]\nstarts=2\n", f"leaving the page saved the settings: {stored!r}")
        finally:
            b.close()
    return check.failures


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default="build/web/web")
    p.add_argument("--page", default="demo.html")
    p.add_argument("--artefacts", default="build/web/web-artefacts")
    p.add_argument("--chromium", default="chromium")
    a = p.parse_args()
    artefacts = pathlib.Path(a.artefacts)
    artefacts.mkdir(parents=True, exist_ok=True)
    failures = run(a.root, a.page, artefacts, a.chromium)
    if failures:
        sys.exit(f"{len(failures)} checks failed")
    print(f"all checks passed; screenshots in {artefacts}")


if __name__ == "__main__":
    main()
