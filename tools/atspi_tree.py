#!/usr/bin/python3
"""Prints what a screen reader finds of ポポラン through AT-SPI: each part's role, name, value
and description, indented by its depth in the accessibility tree."""
import sys
import time

import pyatspi


def value_of(acc):
    try:
        text = acc.queryText()
        if text.characterCount:
            return text.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        return str(int(acc.queryValue().currentValue))
    except NotImplementedError:
        return ""


def dump(acc, depth=0):
    if acc is None:
        return
    value = value_of(acc)
    line = "  " * depth + f"[{acc.getRoleName()}] {acc.name!r}"
    if value:
        line += f" = {value!r}"
    if acc.description:
        line += f" ({acc.description})"
    print(line)
    for child in acc:
        dump(child, depth + 1)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "kurun"
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                dump(app)
                return 0
        time.sleep(0.1)
    print(f"no application {name!r} on the AT-SPI bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
