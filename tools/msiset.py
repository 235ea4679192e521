#!/usr/bin/env python3
"""Sets columns of rows of an MSI's tables in UTF-8, with msitools' msiinfo and msibuild.

wixl 0.101 writes Japanese texts as empty strings: this marks the database's code page as
65001 (UTF-8) and imports the tables again with the texts given here.

    msiset.py FILE.msi TABLE:KEY:COLUMN=VALUE...
"""
import os
import subprocess
import sys
import tempfile


def main():
    msi, changes = sys.argv[1], sys.argv[2:]
    by_table = {}
    for c in changes:
        where, value = c.split("=", 1)
        table, key, column = where.split(":")
        by_table.setdefault(table, []).append((key, column, value))
    with tempfile.TemporaryDirectory() as tmp:
        codepage = os.path.join(tmp, "_ForceCodepage.idt")
        with open(codepage, "w", encoding="utf-8", newline="\r\n") as f:
            f.write("\n\n65001\t_ForceCodepage\n")
        subprocess.run(["msibuild", msi, "-i", codepage], check=True)
        for table, rows in by_table.items():
            text = subprocess.run(["msiinfo", "export", msi, table], check=True,
                                  capture_output=True).stdout.decode("utf-8")
            lines = text.split("\r\n") if "\r\n" in text else text.split("\n")
            header = lines[0].split("\t")
            body = [l.split("\t") for l in lines[3:] if l]
            for key, column, value in rows:
                col = header.index(column)
                matched = [r for r in body if r[0] == key]
                if not matched:
                    sys.exit(f"{table} has no row {key}")
                for r in matched:
                    r[col] = value
            # The third line names the table (and its keys); a code page line is not needed
            # once _ForceCodepage is set.
            out = lines[:3] + ["\t".join(r) for r in body]
            path = os.path.join(tmp, table + ".idt")
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write("\r\n".join(out) + "\r\n")
            subprocess.run(["msibuild", msi, "-i", path], check=True)


if __name__ == "__main__":
    main()
