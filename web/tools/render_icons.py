#!/usr/bin/env python3
"""Renders the game's icon (an SVG) to PNG files of the sizes an installed
web app asks for, with headless Chromium (the browser the tests use too).
Usage: render_icons.py --chromium PATH --svg icon.svg --out FOLDER SIZE..."""
import argparse
import os
import pathlib
import shutil
import subprocess
import tempfile


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--chromium", required=True)
    p.add_argument("--svg", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("sizes", nargs="+", type=int)
    a = p.parse_args()
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="quorvel-icons-"))
    try:
        svg = work / "icon.svg"
        shutil.copyfile(a.svg, svg)
        for size in a.sizes:
            page = work / f"icon-{size}.html"
            page.write_text("<!doctype html><html><body style='margin:0;background:transparent'>"
                            f"<img src='icon.svg' style='display:block;width:{size}px;height:{size}px'>"
                            "</body></html>")
            target = out / f"icon-{size}.png"
            args = [a.chromium, "--headless", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                    "--default-background-color=00000000", f"--user-data-dir={work / 'profile'}",
                    f"--window-size={size},{size}", f"--screenshot={target}", page.as_uri()]
            if os.geteuid() == 0:
                args.insert(1, "--no-sandbox")
            subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
            if not target.exists() or target.read_bytes()[:8] != b"\x89PNG\r\n\x1a\n":
                raise SystemExit(f"no icon rendered for size {size}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
