#!/usr/bin/env python3
"""The page's player's bar in headless Chromium, with a stand-in for the game
behind it (players-bar.html): the address's #CODE is played at the start and
when the player changes it, the bar shows what the game pushed, each button
reaches the game through the input queue, a refused code is asked for again
with the reason, the statistics show in a box, and hiding the bar gives its
room to the game.
Screenshots go to --artefacts."""
import argparse
import os
import pathlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from browser_test import Check  # noqa: E402

REFUSAL = "A code has 9 letters and digits; BAD has 3."  # tests/support/StubPlayersBar.h


def settle(b):
    b.wait_for("window.quorvel.idle", what="the game to wait for input")


def calls(b):
    return b.evaluate("window.quorvelBarCalls || []")


def text(b, element_id):
    return b.evaluate(f"document.getElementById({element_id!r}).textContent")


def shown(b, element_id):
    return b.evaluate(f"(() => {{ const e = document.getElementById({element_id!r});"
                      " return !!e && e.offsetParent !== null; })()")


def press(b, element_id):
    b.evaluate(f"document.getElementById({element_id!r}).click()")


def wait_calls(b, count, what):
    b.wait_for(f"(window.quorvelBarCalls || []).length >= {count}", what=what)
    return calls(b)


def run(root, artefacts, chromium):
    check = Check()
    with cdp.serve(root) as base:
        b = cdp.Browser(chromium, width=900, height=620)
        try:
            b.navigate(f"{base}/players-bar.html#5klmnpqrs")
            b.wait_for("window.quorvel && window.quorvel.overlay", timeout=60, what="the start overlay")
            b.key("Enter")
            b.wait_for("window.quorvel.ready", what="the first painted frame")
            got = wait_calls(b, 1, "the address's code to be played")
            check(got == ["playCode 5klmnpqrs"], f"quorvel.html#CODE plays the code at the start: {got}")
            b.wait_for("document.getElementById('bar-code').textContent === '5klmnpqrs'", what="the new code")
            check(b.evaluate("location.hash") == "#5klmnpqrs", "the address names the deal")
            check(shown(b, "players-bar") and not shown(b, "bar-bring-back"), "the bar shows")
            check(text(b, "bar-light-text") == "winnable in 7", f"the light: {text(b, 'bar-light-text')!r}")
            check(b.evaluate("document.getElementById('bar-light').className") == "winnable", "a winnable light")
            check(not b.evaluate("document.getElementById('bar-undo').disabled")
                  and b.evaluate("document.getElementById('bar-redo').disabled"), "Undo on, Redo off")
            check(shown(b, "bar-continue"), "Continue offered for a kept game")
            b.screenshot(artefacts / "players-bar.png")

            for button, call in (("bar-undo", "undo"), ("bar-show-move", "showMove"), ("bar-continue", "continue")):
                before = len(calls(b))
                press(b, button)
                got = wait_calls(b, before + 1, f"{button} to reach the game")
                check(got[-1] == call, f"{button} reaches the game as {call}")
                check(b.evaluate("document.activeElement.id") == "screen", f"after {button} the keys go to the game")
            before = len(calls(b))
            press(b, "bar-redo")  # disabled: nothing
            settle(b)
            check(len(calls(b)) == before, "a disabled Redo asks nothing")

            # A refused code: asked again with the reason, what was typed kept.
            press(b, "bar-play-code")
            b.wait_for("!!document.getElementById('code-field')", what="the code box")
            b.evaluate("document.getElementById('code-field').value = ' BAD '")
            b.key("Enter")
            b.wait_for("!!document.querySelector('.code-box .reason')", what="the code box with the reason")
            reason = b.evaluate("document.querySelector('.code-box .reason').textContent")
            check(reason == REFUSAL, f"the refusal's reason is shown: {reason!r}")
            check(b.evaluate("document.getElementById('code-field').value") == "BAD", "the typed code is kept")
            b.screenshot(artefacts / "players-bar-refused.png")
            b.evaluate("document.getElementById('code-field').value = '4ABCDEFGH'")
            b.evaluate("document.querySelector('.modal-buttons button').click()")
            b.wait_for("document.getElementById('bar-code').textContent === '4ABCDEFGH'", what="the played code")
            check(calls(b)[-2:] == ["playCode BAD", "playCode 4ABCDEFGH"], f"both codes reach the game: {calls(b)}")
            check(b.evaluate("location.hash") == "#4ABCDEFGH", "the address follows the deal")

            # A code put into the address of the open page is played too.
            b.evaluate("location.hash = '#3QRSTUVWX'")
            b.wait_for("document.getElementById('bar-code').textContent === '3QRSTUVWX'",
                       what="the address's new code to be played")
            check(calls(b)[-1] == "playCode 3QRSTUVWX", "a new #CODE in the address is played")

            press(b, "bar-statistics")
            b.wait_for("!!document.querySelector('.stats-table')", what="the statistics box")
            cells = b.evaluate("[...document.querySelectorAll('.stats-table tbody tr')]"
                               ".map(r => [...r.children].map(c => c.textContent))")
            check(len(cells) == 3 and cells[1][6] == "31" and cells[2][6] == "\u2013",
                  f"the statistics per size: {cells}")
            b.screenshot(artefacts / "players-bar-statistics.png")
            b.key("Escape")
            b.wait_for("!document.querySelector('.modal')", what="the box to close")

            press(b, "bar-code")
            b.wait_for("document.getElementById('status').textContent.includes('3QRSTUVWX')",
                       what="the copy to be told")
            check(True, f"the code's copy is told: {text(b, 'status')!r}")

            stage = b.evaluate("document.getElementById('stage').clientHeight")
            press(b, "bar-hide")
            b.wait_for("(window.quorvelBarCalls || []).slice(-1)[0] === 'hide'", what="the hide to reach the game")
            check(not shown(b, "players-bar") and shown(b, "bar-bring-back"), "hidden, a button brings it back")
            check(b.evaluate("document.getElementById('stage').clientHeight") >= stage,
                  "hidden, the bar leaves the game at least its room")
            b.screenshot(artefacts / "players-bar-hidden.png")
            press(b, "bar-bring-back")
            b.wait_for("(window.quorvelBarCalls || []).slice(-1)[0] === 'show'", what="the show to reach the game")
            check(shown(b, "players-bar"), "the bar is back")
            check(b.evaluate("document.getElementById('stage').clientHeight") == stage, "the stage as before")
        finally:
            b.close()
    if check.failures:
        print(f"{len(check.failures)} check(s) failed")
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--artefacts", required=True)
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()
    artefacts = pathlib.Path(args.artefacts)
    artefacts.mkdir(parents=True, exist_ok=True)
    return run(args.root, artefacts, args.chromium)


if __name__ == "__main__":
    sys.exit(main())
