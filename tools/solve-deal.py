#!/usr/bin/env python3
"""Finds key presses that empty a dealt board, with automatic moves on.

    solve-deal.py [DUMP_FILE]
        reads one `dump` line of quorvel-cli (the last line holding "cells",
        from the file or standard input) and prints the keys on one line.
    solve-deal.py --cli PATH [--arg ARG]... COMMAND...
        runs the driver with COMMAND lines and a dump, solves that board, then
        runs the commands again with the keys and checks the board ends empty.
        --script prints the keys as `key X` lines for a scenario script.

The rules are the game's: a press on a column whose top block is next to move
up sends up every free block (passes over the columns by index, top down,
again while anything moved); otherwise two presses move a run from one column
to another where the sizes fit.
"""
import json
import os
import subprocess
import sys

KEYS = "ZXCVBN"


def flagged(cols, size, colour):
    """The next block of a colour to go up is its largest one still down."""
    return size == max(s for col in cols for s, k in col if k == colour)


def move_up_all_free(cols):
    moved = True
    while moved:
        moved = False
        for col in cols:
            while col and flagged(cols, *col[-1]):
                col.pop()
                moved = True


def run_length(cols, c):
    """Blocks under the top that move with it (liftExtra)."""
    col, lift, r = cols[c], 0, len(cols[c]) - 1
    while True:
        if flagged(cols, *col[r]):
            return max(lift - 1, 0)
        if r == 0 or col[r - 1][0] != col[r][0] + 1:
            return lift
        lift, r = lift + 1, r - 1


def actions(cols):
    """(keys, next board) for every choice, move-ups first."""
    ups, moves = [], []
    for s in range(len(cols)):
        if not cols[s]:
            continue
        if flagged(cols, *cols[s][-1]):
            nxt = [list(col) for col in cols]
            move_up_all_free(nxt)
            ups.append((KEYS[s], nxt))
            continue
        top, lift = cols[s][-1][0], run_length(cols, s)
        for t in range(len(cols)):
            if t == s:
                continue
            if not cols[t]:
                count = lift + 1
            elif top < cols[t][-1][0] <= top + lift + 1:
                count = cols[t][-1][0] - top
            else:
                continue
            nxt = [list(col) for col in cols]
            nxt[t] += nxt[s][-count:]
            del nxt[s][-count:]
            moves.append((KEYS[s] + KEYS[t], nxt))
    return ups + moves


def solve(cols):
    """Iterative deepening over the number of choices, so the keys are few;
    a board met again at no smaller depth is not searched again. None once a
    depth limit is never reached: every board has been tried."""
    limit = 0
    while True:
        depth_seen, keys, cut = {}, [], [False]

        def search(board, depth):
            if not any(board):
                return True
            if depth == limit:
                cut[0] = True
                return False
            for step, nxt in actions(board):
                seen = tuple(tuple(map(tuple, col)) for col in nxt)
                if depth_seen.get(seen, limit + 1) <= depth + 1:
                    continue
                depth_seen[seen] = depth + 1
                keys.append(step)
                if search(nxt, depth + 1):
                    return True
                keys.pop()
            return False

        if search(cols, 0):
            return "".join(keys)
        if not cut[0]:
            return None
        limit += 1


def board_of(dump):
    return [[(size, colour) for size, colour, _ in col] for col in dump["cells"]]


def last_dump(text):
    lines = [l for l in text.splitlines() if '"cells"' in l]
    if not lines:
        sys.exit("no dump line found")
    return json.loads(lines[-1])


def run_cli(cli, args, commands):
    run = subprocess.run([cli] + args, input="\n".join(commands + ["dump"]) + "\n",
                         capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return last_dump(run.stdout)


def main(argv):
    script = "--script" in argv
    argv = [a for a in argv if a != "--script"]
    if argv[:1] != ["--cli"]:
        with open(argv[0]) if argv else sys.stdin as f:
            keys = solve(board_of(last_dump(f.read())))
    else:
        cli, args, commands = argv[1], [], argv[2:]
        while commands[:1] == ["--arg"]:
            args.append(commands[1])
            commands = commands[2:]
        keys = solve(board_of(run_cli(cli, args, commands)))
        if keys is not None:
            after = run_cli(cli, args, commands + [f"key {k}" for k in keys])
            if any(after["cells"]):
                sys.exit(f"the driver does not end empty after {' '.join(keys)}: {after['cells']}")
    if keys is None:
        sys.exit("no solution")
    print("\n".join(f"key {k}" for k in keys) if script else " ".join(keys))


if __name__ == "__main__":
    main(sys.argv[1:])
