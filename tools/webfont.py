#!/usr/bin/python3
"""Makes the browser build's font: IPA Gothic cut down to the characters the program and its
help show, under a name of its own as the IPA Font License requires of a derived font.

    webfont.py SOURCE_DIR ORIGINAL.ttf OUT_DIR

Writes OUT_DIR/popolan-gothic.ttf, OUT_DIR/characters.txt (what it keeps, the file that remakes
the font) and OUT_DIR/README.txt (how to put the original font back).
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Popolan Gothic"
POSTSCRIPT = "PopolanGothic"
FILE = "popolan-gothic.ttf"

# Every text a child or teacher can see is in these files: string literals of the program
# (every source folder but the tests', the benchmarks' and the tools', so that a folder moved or
# added keeps its texts in the font), the dialog templates and the help pages.
TEXT_GLOBS = ["*/*.cpp", "*/*.h", "*/*/*.cpp", "*/*/*.h", "*/*/*.html", "res/dialogs/*",
              "res/help/*"]
NOT_PROGRAM = {"tests", "bench", "tools", "docs", "packaging", "fuzz"}


def characters(source: pathlib.Path) -> str:
    chars = {chr(c) for c in range(0x20, 0x7F)}  # all of ASCII: numbers, names, typed keys
    chars |= set("　、。・ー「」（）？！０１２３４５６７８９：")
    for pattern in TEXT_GLOBS:
        for path in sorted(source.glob(pattern)):
            top = path.relative_to(source).parts[0]
            if top in NOT_PROGRAM or top.startswith("build") or top.startswith("."):
                continue
            if path.is_file():
                chars |= set(path.read_text(encoding="utf-8", errors="ignore"))
    return "".join(sorted(c for c in chars if c.isprintable() or c == "\u3000"))


README = """popolan-gothic.ttf

This font is a Derived Program of IPA Gothic (ipag.ttf, IPAfont 003.03), made by keeping only
the characters listed in characters.txt (tools/webfont.py of ポポラン, with fontTools' subset),
under the name "{family}". It is licensed under the IPA Font License Agreement v1.0, a copy of
which is IPA_Font_License_Agreement_v1.0.txt beside this file.

To use the original font instead, build the web app with the original IPA Gothic in place of
this font: scripts/build-web.sh with KURUN_WEB_FONT_FULL=1 builds ipag.ttf itself in (renamed
nowhere and unmodified), or replace this file with ipag.ttf from
https://moji.or.jp/ipafont/ and build again.
"""


def main() -> int:
    source, original, out = (pathlib.Path(a) for a in sys.argv[1:4])
    out.mkdir(parents=True, exist_ok=True)
    text = characters(source)
    (out / "characters.txt").write_text(text + "\n", encoding="utf-8")
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    font = subset.load_font(str(original), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (3, 4):
            record.string = FAMILY
        elif record.nameID == 6:
            record.string = POSTSCRIPT
    font.save(str(out / FILE))
    (out / "README.txt").write_text(README.format(family=FAMILY), encoding="utf-8")
    print(f"{out / FILE}: {len(text)} characters, {(out / FILE).stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
