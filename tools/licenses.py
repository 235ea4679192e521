#!/usr/bin/env python3
"""Writes the licence notices of a cross-built kurun from what its link actually took in.

The linker's map (GNU ld's -Map) or trace (--trace), or failing those the link command itself,
names the archives and the members of them that went into the program. Qt's members are traced
back to their sources through the compile lines of Qt's own build log (kept beside the installed
Qt), and every part of Qt that carries a qt_attribution.json is taken in when one of those
sources lies in it or #includes a file of it. Anything else the link took in (the compiler's
runtime, the C library, winpthreads) is named by the Debian package that owns the file, whose
copyright file is its notice.

    licenses.py --out DIR --qt-prefix P --qt-source S --link FILE [--link-kind map|trace|command]
                [--program-copyright F] [--font-license F] [--package-path PREFIX=PACKAGE]
                [--platform NAME] [--combined FILE]

DIR gets one file per notice and a README.txt that lists them, with how to relink with another
Qt; --combined gets all of them in one text (shown by the program's About box).
"""
import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

QT_LIB_RE = re.compile(r"\bQt6::(\w+)\b")


def read_text(path):
    return Path(path).read_text(encoding="utf-8", errors="replace")


def linked_inputs(link_file, kind):
    """{archive or object path: set of member names (empty for a whole object or archive)}."""
    text = read_text(link_file)
    inputs = {}
    if kind == "map":
        # GNU ld: "Archive member included ..." lines and the LOAD lines of the memory map;
        # wasm-ld: the input column of each section's line.
        for m in re.finditer(r"(?:^|\s)(\S+\.a)\(([^)\s]+)\)", text, re.M):
            inputs.setdefault(os.path.normpath(m.group(1)), set()).add(m.group(2))
        for m in re.finditer(r"^LOAD (\S+)", text, re.M):
            p = os.path.normpath(m.group(1))
            if not p.endswith(".a"):
                inputs.setdefault(p, set())
    elif kind == "trace":
        for line in text.splitlines():
            line = line.strip()
            m = re.match(r"^\((\S+\.a)\)(\S+)$", line) or re.match(r"^(\S+\.a)\((\S+)\)$", line)
            if m:
                inputs.setdefault(os.path.normpath(m.group(1)), set()).add(m.group(2))
            elif line and not line.startswith(("ld", "wasm-ld", "warning")) and os.sep in line:
                inputs.setdefault(os.path.normpath(line.split()[0]), set())
    else:
        # A link command: every archive on it, whole, since which members went in is unknown.
        for word in text.split():
            if word.endswith(".a") or word.endswith(".o") or word.endswith(".obj"):
                inputs.setdefault(os.path.normpath(word), set())
    return inputs


def qt_archives(prefix):
    """{archive path: Qt target name} from the installed Qt's CMake target files."""
    found = {}
    for f in Path(prefix, "lib", "cmake").rglob("*Targets-*.cmake"):
        text = read_text(f)
        for m in re.finditer(
            r'set_target_properties\(Qt6::(\w+) PROPERTIES(.*?)\)\s*$', text, re.M | re.S
        ):
            loc = re.search(r'IMPORTED_LOCATION_\w+ "\$\{_IMPORT_PREFIX\}/([^"]+)"', m.group(2))
            if loc:
                found[os.path.normpath(os.path.join(prefix, loc.group(1)))] = m.group(1)
    return found


def qt_compiled_sources(prefix):
    """{target: {object file name: [source paths relative to the Qt source]}} from the build log."""
    log = Path(prefix, "build.log")
    result = {}
    if not log.exists():
        return result
    pat = re.compile(r"Building \w+ object (\S*?)CMakeFiles/(\w+)\.dir/(\S+?)\.(?:obj|o)$")
    for line in read_text(log).splitlines():
        m = pat.search(line)
        if not m:
            continue
        base, target, rel = m.group(1), m.group(2), m.group(3)
        src = os.path.normpath(os.path.join(base, rel.replace("__/", "../")))
        if src.startswith(".."):
            continue
        obj = os.path.basename(rel) + (".obj" if line.rstrip().endswith(".obj") else ".o")
        result.setdefault(target, {}).setdefault(obj, []).append(src)
    return result


INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def with_includes(qt_source, sources):
    """The sources and every file of the Qt source they #include by a relative name."""
    seen = set()
    todo = list(sources)
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        path = Path(qt_source, rel)
        if not path.is_file() or len(seen) > 200000:
            continue
        for inc in INCLUDE_RE.findall(read_text(path)):
            target = os.path.normpath(os.path.join(os.path.dirname(rel), inc))
            if not target.startswith("..") and Path(qt_source, target).is_file():
                todo.append(target)
    return seen


def attributions(qt_source):
    """Every part of Qt with its own notice: (json dir, entry) pairs."""
    parts = []
    for f in sorted(Path(qt_source, "src").rglob("qt_attribution.json")):
        try:
            data = json.loads(read_text(f), strict=False)
        except ValueError as e:
            sys.exit(f"{f}: {e}")
        for entry in data if isinstance(data, list) else [data]:
            parts.append((os.path.relpath(f.parent, qt_source), entry))
    return parts


def part_files(jdir, entry):
    names = []
    if entry.get("Path"):
        names.append(entry["Path"])
    if entry.get("Files"):
        names += entry["Files"].replace(",", " ").split()
    if not names:
        names = ["."]
    return [os.path.normpath(os.path.join(jdir, n)) for n in names]


def used(files, sources):
    for f in files:
        prefix = f + os.sep
        for s in sources:
            if s == f or s.startswith(prefix):
                return True
    return False


def safe_name(text):
    return re.sub(r"[^A-Za-z0-9._+-]+", "-", text).strip("-")


def package_of(path, overrides):
    for prefix, pkg in overrides:
        if path.startswith(prefix):
            return pkg
    try:
        out = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True,
                             text=True, check=True).stdout
    except (subprocess.CalledProcessError, FileNotFoundError):
        return None
    return out.split(":")[0].strip() or None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--combined")
    ap.add_argument("--qt-prefix", required=True)
    ap.add_argument("--qt-source", required=True)
    ap.add_argument("--qt-debian-version", default="")
    ap.add_argument("--link", required=True)
    ap.add_argument("--link-kind", choices=["map", "trace", "command"], default="map")
    ap.add_argument("--build-dir", required=True, help="the program's own objects live here")
    ap.add_argument("--program-copyright", required=True)
    ap.add_argument("--font-license", action="append", default=[])
    ap.add_argument("--package-path", action="append", default=[])
    ap.add_argument("--platform", default="Windows")
    args = ap.parse_args()

    prefix = os.path.normpath(os.path.realpath(args.qt_prefix))
    build_dir = os.path.normpath(os.path.realpath(args.build_dir))
    overrides = [tuple(p.split("=", 1)) for p in args.package_path]
    inputs = {os.path.normpath(os.path.realpath(k) if os.path.exists(k) else k): v
              for k, v in linked_inputs(args.link, args.link_kind).items()}
    archives = qt_archives(prefix)
    compiled = qt_compiled_sources(prefix)

    qt_targets, sources, others = [], set(), {}
    for path, members in sorted(inputs.items()):
        if path in archives:
            target = archives[path]
            qt_targets.append(target)
            objs = compiled.get(target, {})
            for obj, srcs in objs.items():
                if not members or obj in members:
                    sources.update(srcs)
        elif path.startswith(prefix + os.sep):
            qt_targets.append(os.path.basename(path))
        elif path.startswith(build_dir + os.sep) or not os.path.isabs(path):
            continue  # the program's own objects and libraries
        else:
            pkg = package_of(path, overrides)
            if pkg is None:
                sys.exit(f"no package owns {path}, which the link took in")
            others.setdefault(pkg, []).append(os.path.basename(path))
    if not qt_targets:
        sys.exit("the link names no library of the Qt in " + prefix)
    sources = with_includes(args.qt_source, sources)

    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    for old in out.iterdir():
        old.unlink()
    notices = []  # (file name, title, text)

    program = read_text(args.program_copyright)
    notices.append(("kurun.txt", "ポポラン (kurun) — the program itself, Expat (MIT) licence",
                    program))
    lgpl = Path(args.qt_source, "LICENSES", "LGPL-3.0-only.txt")
    gpl = Path(args.qt_source, "LICENSES", "GPL-3.0-only.txt")
    qt_version = args.qt_debian_version or os.path.basename(args.qt_source)
    notices.append(("Qt-LGPL-3.0.txt",
                    f"Qt {qt_version} (The Qt Company Ltd. and other contributors), "
                    f"GNU LGPL version 3; linked statically: {', '.join(sorted(set(qt_targets)))}",
                    read_text(lgpl)))
    notices.append(("GPL-3.0.txt", "GNU GPL version 3, which the LGPL version 3 adds to",
                    read_text(gpl)))

    for jdir, entry in attributions(args.qt_source):
        if not used(part_files(jdir, entry), sources):
            continue
        texts = []
        lic = entry.get("LicenseFile") or entry.get("LicenseFiles")
        for name in ([lic] if isinstance(lic, str) else lic or []):
            p = Path(args.qt_source, jdir, name)
            if p.is_file():
                texts.append(read_text(p))
        head = [f"{entry.get('Name', entry.get('Id'))}" +
                (f", version {entry['Version']}" if entry.get("Version") else ""),
                f"In Qt: {entry.get('QtUsage', '').strip()}",
                f"Licence: {entry.get('License', '')} ({entry.get('LicenseId', '')})",
                "", entry.get("Copyright", "").strip(), ""]
        notices.append((f"Qt-{safe_name(entry.get('Id', 'part'))}.txt",
                        f"{entry.get('Name', entry.get('Id'))} (in Qt), {entry.get('License', '')}",
                        "\n".join(head) + "\n" + "\n\n".join(texts)))

    for pkg, files in sorted(others.items()):
        copyright = Path("/usr/share/doc", pkg, "copyright")
        if not copyright.is_file():
            sys.exit(f"{pkg} has no copyright file ({copyright})")
        names = ", ".join(sorted(set(files)))
        notices.append((f"{safe_name(pkg)}.txt", f"{pkg} (Debian package): {names}",
                        f"Linked into the program from Debian's {pkg}: {names}\n\n" +
                        read_text(copyright)))

    for f in args.font_license:
        notices.append((os.path.basename(f), "IPA fonts (fonts\\), IPA Font License v1.0",
                        read_text(f)))

    for name, _, text in notices:
        (out / name).write_text(text.replace("\r\n", "\n"), encoding="utf-8")
    index = readme(notices, qt_version, args.platform)
    (out / "README.txt").write_text(index, encoding="utf-8")
    if args.combined:
        rule = "\n" + "=" * 72 + "\n"
        parts = [index] + [f"{name}: {title}\n\n{text}" for name, title, text in notices]
        Path(args.combined).write_text(rule.join(parts), encoding="utf-8")
    print(f"{len(notices)} notices in {out}: " + ", ".join(n for n, _, _ in notices))


def readme(notices, qt_version, platform):
    lines = [
        "ポポラン — ライセンス / Licences",
        "",
        "この フォルダには、ポポランと、ポポランに くみこまれている ソフトウェアと フォントの",
        "ライセンス文が はいっています。",
        "",
        f"This folder holds the licence of ポポラン ({platform}) and the notices of everything",
        "built into it, as its link took them in:",
        "",
    ]
    lines += [f"  {name:40} {title}" for name, title, _ in notices]
    lines += [
        "",
        "Qt under the GNU LGPL version 3: relinking with another Qt",
        "",
        f"ポポラン links Qt {qt_version} statically. The LGPL lets you change Qt and use your",
        "changed Qt with ポポラン. The means to do it are the program's complete source and its",
        "build scripts, published with this version at https://popolan.app/ (see kurun.txt):",
        "",
        "  1. Get the program's source of this version and Qt's source (Debian's qt6-base",
        f"     source package, version {qt_version}: `apt-get source qt6-base`, or from",
        "     https://snapshot.debian.org/package/qt6-base/). On request we send you both.",
        "  2. Change Qt as you like; build it statically for the target with the options of",
        "     scripts/lib/qt-cross.sh (or let scripts/build-windows.sh build it for you).",
        "  3. Run KURUN_QT_PREFIX=/path/to/your/qt scripts/build-windows.sh (or build-web.sh):",
        "     it builds ポポラン against that Qt and makes the same zip and installer.",
        "",
        "Nothing in ポポラン stops this: no part is signed against change or hidden. The",
        "program's own licence (Expat) allows you to change it too.",
    ]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
