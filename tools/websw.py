#!/usr/bin/python3
"""Writes the web app's service worker: the list of the site's files with the SHA-256 of each,
and a version named after them, so that the same files always give the same worker.

    websw.py TEMPLATE SITE_DIR

TEMPLATE is web/sw.js; the worker is written to SITE_DIR/sw.js. Every file of the site is
listed but the worker itself, serve.py, hidden files and the compressed copies (.br, .gz: the
browser asks for the plain names).
"""
import hashlib
import json
import pathlib
import sys


def files(site: pathlib.Path):
    for path in sorted(site.rglob("*")):
        name = path.relative_to(site).as_posix()
        if not path.is_file() or name in ("sw.js", "serve.py"):
            continue
        if any(part.startswith(".") for part in name.split("/")):
            continue
        if name.endswith((".br", ".gz")):
            continue
        yield name, hashlib.sha256(path.read_bytes()).hexdigest()


def main() -> int:
    template, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = template.read_text(encoding="utf-8")
    listed = list(files(site))
    version = hashlib.sha256(
        (json.dumps(listed) + text).encode("utf-8")).hexdigest()[:12]
    out = text.replace("@VERSION@", version).replace(
        "@FILES@", json.dumps(listed, separators=(",", ":")))
    (site / "sw.js").write_text(out, encoding="utf-8")
    print(f"sw.js: version {version}, {len(listed)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
