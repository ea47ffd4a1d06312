#!/usr/bin/env python3
"""Serves the page folder on 127.0.0.1 and prints its address (make web-play)."""
import argparse
import os
import pathlib
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))
import cdp  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default="build/web/web")
    p.add_argument("--port", type=int, default=0, help="0: any free port")
    a = p.parse_args()
    root = pathlib.Path(a.root)
    pages = sorted(x.name for x in root.glob("*.html"))
    if not pages:
        sys.exit(f"no page in {root}: run make web first")
    page = "quorvel.html" if "quorvel.html" in pages else pages[0]
    with cdp.serve(root, a.port) as base:
        print(f"Serving {root} on {base}/  -  open {base}/{page}  (Ctrl-C to stop)", flush=True)
        try:
            while True:
                time.sleep(3600)
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
