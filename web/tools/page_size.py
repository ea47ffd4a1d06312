#!/usr/bin/env python3
"""Prints what a player downloads for each page in the folder: the page's
.html, .js (the pictures inside) and .wasm, its style sheet, first script,
manifest and service worker, and every font and wave file, each compressed
with gzip -9 as a server would send it. The installed app's icons are left
out: only a launcher fetches them."""
import gzip
import pathlib
import sys


def gz(path):
    return len(gzip.compress(path.read_bytes(), 9))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/web/web")
    shared = [p for d in ("fonts", "waves") for p in sorted((root / d).glob("*"))]
    groups = {d: sum(gz(p) for p in shared if p.parent.name == d) for d in ("fonts", "waves")}
    groups["app"] = sum(gz(root / n) for n in ("quorvel.css", "boot.js", "manifest.webmanifest", "sw.js")
                        if (root / n).exists())
    assets = sum(groups.values())
    # index.html is the game's page again under the name a host opens.
    for html in sorted(h for h in root.glob("*.html") if h.with_suffix(".js").exists()):
        own = {ext: gz(html.with_suffix(ext)) for ext in (".html", ".js", ".wasm")
               if html.with_suffix(ext).exists()}
        total = sum(own.values()) + assets
        parts = ", ".join(f"{k.lstrip('.')} {v / 1024:.0f} KiB" for k, v in {**own, **groups}.items())
        print(f"{html.name}: {total / 1024:.0f} KiB gzip -9 ({parts})")


if __name__ == "__main__":
    main()
