#!/usr/bin/env python3
"""The files that make the game's folder an installable app that also works
offline: index.html (the game's page under the name a static host opens),
the web app manifest, and the service worker that keeps every file of the
folder, in a cache whose name carries a hash of those files, so that a new
build replaces the cache.
Usage: offline_files.py FOLDER SERVICE-WORKER-TEMPLATE"""
import hashlib
import json
import pathlib
import shutil
import sys

PAGE = "quorvel.html"
WORKER = "sw.js"
WINDOW_BLUE = "#6262ff"  # the game window's colour, rgb(98, 98, 255)


def manifest(folder):
    icons = [{"src": f"icons/{p.name}", "sizes": f"{p.stem.split('-')[-1]}x{p.stem.split('-')[-1]}",
              "type": "image/png", "purpose": "any"} for p in sorted((folder / "icons").glob("icon-*.png"))]
    return {
        "name": "Quorvel", "short_name": "Quorvel",
        "description": "Put the shapes back in their columns: a puzzle of stacking and sorting.",
        "start_url": "./index.html", "scope": "./", "display": "standalone",
        "background_color": WINDOW_BLUE, "theme_color": WINDOW_BLUE, "icons": icons,
    }


def main():
    folder, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    shutil.copyfile(folder / PAGE, folder / "index.html")
    (folder / "manifest.webmanifest").write_text(json.dumps(manifest(folder), indent=2) + "\n")
    files = sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*")
                   if p.is_file() and p.name != WORKER and not p.name.startswith("."))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (folder / name).read_bytes() + b"\0")
    text = template.read_text()
    text = text.replace("@CACHE_NAME@", "quorvel-" + digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./", *files], indent=2))
    (folder / WORKER).write_text(text)


if __name__ == "__main__":
    main()
