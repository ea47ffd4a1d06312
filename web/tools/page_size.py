#!/usr/bin/env python3
"""Prints what a player downloads for each page in the folder: the page's
.html, .js and .wasm and every font, picture and wave file, each compressed
with gzip -9 as a server would send it."""
import gzip
import pathlib
import sys


def gz(path):
    return len(gzip.compress(path.read_bytes(), 9))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/web/web")
    shared = [p for d in ("fonts", "pictures", "waves") for p in sorted((root / d).glob("*"))]
    groups = {d: sum(gz(p) for p in shared if p.parent.name == d) for d in ("fonts", "pictures", "waves")}
    assets = sum(groups.values())
    for html in sorted(root.glob("*.html")):
        own = {ext: gz(html.with_suffix(ext)) for ext in (".html", ".js", ".wasm")
               if html.with_suffix(ext).exists()}
        total = sum(own.values()) + assets
        parts = ", ".join(f"{k.lstrip('.')} {v / 1024:.0f} KiB" for k, v in {**own, **groups}.items())
        print(f"{html.name}: {total / 1024:.0f} KiB gzip -9 ({parts})")


if __name__ == "__main__":
    main()
