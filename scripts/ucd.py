"""Readers of the Unicode Character Database files of Debian's unicode-data
package (/usr/share/unicode, or QVSTROKE_UNICODE_DATA), shared by the scripts that generate the
library's Unicode tables, and the --check rule those scripts follow."""

import bz2
import os
import re
import sys

UCD = os.environ.get("QVSTROKE_UNICODE_DATA", "/usr/share/unicode")

_PROPERTY_LINE = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*(?:;\s*([\w.]+)(?:\s*;\s*(\w+))?)?")


def open_text(name):
    """A data file as text, read from its .bz2 copy where Debian ships one."""
    path = os.path.join(UCD, name)
    if os.path.exists(path):
        return open(path, encoding="utf-8")
    if os.path.exists(path + ".bz2"):
        return bz2.open(path + ".bz2", "rt", encoding="utf-8")
    message = f"{path} is missing: install Debian's unicode-data (scripts/deps.sh unicode-data)"
    if "--check" in sys.argv[1:] and not data_required():
        print(f"skipped: {message}")
        sys.exit(SKIPPED)
    sys.exit(message)


SKIPPED = 77  # the exit status ctest counts as a skip


def data_required():
    """True in CI and under scripts/test.sh (which installs unicode-data),
    where a check must not skip for want of the data."""
    def set_(name):
        return os.environ.get(name, "") not in ("", "0", "false")
    return set_("CI") or set_("QVSTROKE_REQUIRE_GL")


def read_ranges(name):
    """(first, last, fields) for every data line of a file in the
    'XXXX..YYYY ; value ; value # comment' form (values may be absent: None)."""
    with open_text(name) as f:
        for line in f:
            m = _PROPERTY_LINE.match(line)
            if m:
                first = int(m.group(1), 16)
                yield first, int(m.group(2) or m.group(1), 16), [m.group(3), m.group(4)]


def read_unicode_data():
    """code point -> the fields of its UnicodeData.txt line (a range's
    First/Last pair gives every code point between them)."""
    data = {}
    first = None
    with open_text("UnicodeData.txt") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if fields[1].endswith(", First>"):
                first = cp
                continue
            if fields[1].endswith(", Last>"):
                for c in range(first, cp + 1):
                    data[c] = fields
                continue
            data[cp] = fields
    return data


def read_unihan(name, wanted):
    """code point -> {field: value} of the Unihan file's fields in wanted."""
    out = {}
    with open_text(name) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field in wanted:
                out.setdefault(int(cp[2:], 16), {})[field] = value
    return out


def write_or_check(path, text):
    """Writes text to path, or with --check only compares them: exits 1 when
    the committed file is not what the data gives. Without the data a check
    exits SKIPPED, except where data_required()."""
    if "--check" in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{path} differs from what {sys.argv[0]} makes of the data: regenerate it")
        print(f"{path}: matches the data")
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {path}")


def c_rows(values, per_row, indent="    "):
    """Comma-separated values in lines of per_row."""
    return "\n".join(indent + ",".join(str(v) for v in values[i:i + per_row]) + ","
                     for i in range(0, len(values), per_row))
