#!/usr/bin/env python3
"""Writes src/block/CharClassTable.cpp, the character classes text blocks break
and turn lines with, from the Unicode Character Database files of Debian's
unicode-data package and the library's JIS X 0208 to Unicode mapping.

Run by hand from the top of the source tree (scripts/deps.sh unicode-data
first on a fresh machine); the build never runs it and uses the committed
output. Prints the size of every class, so a change of data shows. With
--check it writes nothing and fails when the committed file differs.

Each character of a text block (a single byte, or a JIS X 0208 code reached
from a Shift_JIS pair) gets 16 bits of flags. The line-breaking classes are
the Japanese typesetting classes, found through the Unicode line-breaking
classes (LineBreak.txt) and general categories (its comments):

  kNoStart       may not start a line: closing brackets and quotes (JLReq
                 cl-02: CL, CP, QU that closes), hyphens (cl-03: NS or BA
                 that is a dash), dividing punctuation (cl-04: EX), middle
                 dots (cl-05: NS), full stops and commas (cl-06, cl-07: CL),
                 iteration marks (cl-09: NS), the prolonged sound mark
                 (cl-10: CJ), small kana (cl-11: CJ), other nonstarters
                 (NS: the voiced sound marks); for ASCII also the infix
                 separators (IS) and postfixes (PO).
  kStrictOnly    of kNoStart, the ones kNormal lets start a line: CJ (cl-10,
                 cl-11) and the ideographic iteration mark.
  kNoEnd         may not end a line: opening brackets and quotes (cl-01: OP,
                 QU that opens).
  kInseparable   never split from its own kind (cl-08: IN, B2).
  kPostfix       not parted from the digits before it (cl-20: PO).
  kHang          may hang past the line end (cl-06, cl-07: CL that is Po).
  kDigit         a decimal digit (general category Nd), for kPostfix.

Two bits give the vertical orientation (VerticalOrientation.txt): U, R, Tu,
Tr. Every single byte is turned in vertical lines (the printable ones are
EastAsianWidth Na or H) whatever its orientation, as CSS text-orientation:
mixed does.

Two more bits give how far an upright character moves within its vertical
cell, the forms a vertical font would draw: kStopShift for the Tu full stops
and commas (CL that is Po, cl-06, cl-07), to the upper right; kSmallKanaShift
for the Tu small kana (CJ, cl-11), right and up. Other characters stay where
they are.

A JIS code takes the line-breaking classes of every code point the mapping
gives it (the standard and the Windows forms: the horizontal bar is AI but
its Windows form, the em dash, is B2), and the orientation of the standard
one.

Every code point has a class too (kCodePointClassIndex and
kCodePointClassBlocks, a two-stage table), for text read as code points:
  - ASCII and the half-width katakana U+FF61-U+FF9F take the class of their
    single byte, and every code point the JIS mapping gives a JIS code the
    class of that code (asserted below), so that a Japanese text reads the
    same from UTF-8 as from Shift_JIS;
  - every other code point its own, by the same rules, and the glue of
    LineBreak.txt (GL: U+00A0, U+202F, ...; WJ: U+2060, U+FEFF) may neither
    start nor end a line, so no break is made on either side of it. The
    zero-width space U+200B (ZW) has no class: a break may follow it.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ucd  # noqa: E402

OUT = "src/block/CharClassTable.cpp"
BLOCK_SHIFT = 7  # code point classes in blocks of 128

NO_START, STRICT_ONLY, NO_END, INSEPARABLE, POSTFIX, HANG, DIGIT = 1, 2, 4, 8, 16, 32, 64
ORIENTATION = {"U": 0, "R": 1, "Tu": 2, "Tr": 3}  # bits 8-9
ORIENTATION_SHIFT = 8
STOP_SHIFT, SMALL_KANA_SHIFT = 1, 2  # bits 10-11
CELL_SHIFT_SHIFT = 10
IDEOGRAPHIC_ITERATION_MARK = 0x3005


def read_property(name):
    """code point -> (value, general category) for every listed code point."""
    prop = {}
    line_re = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*(\w+)\s*#\s*(\w\w)")
    with ucd.open_text(name) as f:
        for line in f:
            m = line_re.match(line)
            if not m:
                continue
            first = int(m.group(1), 16)
            last = int(m.group(2) or m.group(1), 16)
            for cp in range(first, last + 1):
                prop[cp] = (m.group(3), m.group(4))
    return prop


def read_jis():
    """JIS code -> (standard code point, every mapped code point)."""
    jis = {}
    with open("data/jis0208-unicode.txt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, _sjis, code, source = line.split()[:4]
            entry = jis.setdefault(int(code, 16), [None, []])
            entry[1].append(int(cp, 16))
            if source == "JIS":
                entry[0] = int(cp, 16)
    # Codes without a standard character are kept only in row 13, the NEC
    # special characters the Windows code page adds (circled numbers and the
    # like); elsewhere they are stray forms of the converter.
    return {code: entry for code, entry in jis.items()
            if entry[0] is not None or code >> 8 == 0x2D}


def break_flags(cp, lb, ascii_rules):
    cls, gc = lb.get(cp, ("XX", "Cn"))
    flags = 0
    if cls in ("GL", "WJ"):  # glue: no break on either side
        flags |= NO_START | NO_END
    if cls in ("CL", "CP", "EX", "NS", "CJ") or (cls == "QU" and gc == "Pf"):
        flags |= NO_START
    if cls == "BA" and gc == "Pd":  # the hyphen
        flags |= NO_START
    if ascii_rules and cls in ("IS", "PO"):
        flags |= NO_START
    if cls == "CJ" or cp == IDEOGRAPHIC_ITERATION_MARK:
        flags |= STRICT_ONLY
    if cls == "OP" or (cls == "QU" and gc == "Pi"):
        flags |= NO_END
    if cls in ("IN", "B2"):
        flags |= INSEPARABLE
    if cls == "PO":
        flags |= POSTFIX
    if cls == "CL" and gc == "Po":
        flags |= HANG
    if gc == "Nd":
        flags |= DIGIT
    return flags


def cell_shift(cp, lb, orientation):
    """The vertical cell shift of an upright code point."""
    if orientation != "Tu":
        return 0
    cls, gc = lb.get(cp, ("XX", "Cn"))
    if cls == "CL" and gc == "Po":
        return STOP_SHIFT
    if cls == "CJ":
        return SMALL_KANA_SHIFT
    return 0


def main():
    lb = read_property("LineBreak.txt")
    vo = read_property("VerticalOrientation.txt")
    eaw = read_property("EastAsianWidth.txt")
    jis = read_jis()

    single = [ORIENTATION["R"] << ORIENTATION_SHIFT] * 256
    for b in range(256):
        if 0x21 <= b <= 0x7E:
            cp = b
        elif 0xA1 <= b <= 0xDF:
            cp = 0xFF61 + b - 0xA1  # half-width katakana
        else:
            continue
        if eaw.get(cp, ("N",))[0] not in ("Na", "H"):
            sys.exit(f"U+{cp:04X} is not narrow")
        single[b] |= break_flags(cp, lb, b < 0x80)

    table = [0] * (94 * 94)
    counts = {}
    for code, (standard, cps) in sorted(jis.items()):
        row, cell = code >> 8, code & 0xFF
        if not (0x21 <= row <= 0x7E and 0x21 <= cell <= 0x7E):
            continue
        flags = 0
        for cp in cps:
            flags |= break_flags(cp, lb, False)
        shown = standard if standard is not None else cps[0]
        orientation = vo.get(shown, ("R",))[0]
        flags |= ORIENTATION[orientation] << ORIENTATION_SHIFT
        flags |= cell_shift(shown, lb, orientation) << CELL_SHIFT_SHIFT
        table[(row - 0x21) * 94 + cell - 0x21] = flags
        if standard is None:
            continue  # the counts are of JIS X 0208 itself
        for bit, name in ((NO_START, "no-start"), (STRICT_ONLY, "strict-only"),
                          (NO_END, "no-end"), (INSEPARABLE, "inseparable"),
                          (POSTFIX, "postfix"), (HANG, "hanging"), (DIGIT, "digit"),
                          (STOP_SHIFT << CELL_SHIFT_SHIFT, "stop shift"),
                          (SMALL_KANA_SHIFT << CELL_SHIFT_SHIFT, "small kana shift")):
            if flags & bit:
                counts.setdefault(name, []).append(chr(standard))

        counts.setdefault(orientation, []).append(chr(standard))
    for name, value in counts.items():
        print(f"{name} ({len(value)}): {''.join(value) if len(value) < 100 else '...'}")

    by_code_point = code_point_classes(lb, vo, jis, single, table)
    size = 1 << BLOCK_SHIFT
    blocks, index = {}, []
    for start in range(0, 0x110000, size):
        index.append(blocks.setdefault(tuple(by_code_point[start:start + size]), len(blocks)))
    print(f"code point classes: {len(blocks)} blocks of {size}")
    if len(blocks) > 256:
        sys.exit("more blocks than an 8-bit index holds")

    body = ["const std::uint16_t kSingleByteCharClass[256] = {", ucd.c_rows(single, 32), "};", "",
            "const std::uint16_t kJisCharClass[94 * 94] = {", ucd.c_rows(table, 47), "};", "",
            f"const std::uint8_t kCodePointClassIndex[0x110000 >> {BLOCK_SHIFT}] = {{",
            ucd.c_rows(index, 32), "};", "",
            f"const std::uint16_t kCodePointClassBlocks[][1 << {BLOCK_SHIFT}] = {{"]
    for block in sorted(blocks, key=blocks.get):
        body += ["  {", ucd.c_rows(list(block), 32), "  },"]
    body.append("};")
    ucd.write_or_check(OUT, ucd.cpp_file(
        "scripts/make-block-table.py",
        "the Unicode Character\n// Database (LineBreak.txt, VerticalOrientation.txt, "
        "EastAsianWidth.txt)\n// and data/jis0208-unicode.txt",
        "block/CharClass.h", body))


def code_point_classes(lb, vo, jis, single, table):
    """The class of every code point: a single byte's or a JIS code's where
    the text would be read as one, else the code point's own."""
    classes = [0] * 0x110000
    for cp in range(0x110000):
        orientation = vo.get(cp, ("R",))[0]
        classes[cp] = (break_flags(cp, lb, False) | ORIENTATION[orientation] << ORIENTATION_SHIFT
                       | cell_shift(cp, lb, orientation) << CELL_SHIFT_SHIFT)
    covered = {}
    for code, (_standard, cps) in jis.items():
        row, cell = code >> 8, code & 0xFF
        if 0x21 <= row <= 0x7E and 0x21 <= cell <= 0x7E:
            for cp in cps:
                covered[cp] = table[(row - 0x21) * 94 + cell - 0x21]
    for b in range(0x80):
        covered[b] = single[b]
    for cp in range(0xFF61, 0xFFA0):
        covered[cp] = single[0xA1 + cp - 0xFF61]
    differ = [cp for cp, value in covered.items() if classes[cp] != value]
    print(f"code points with a JIS or single-byte class: {len(covered)}, "
          f"{len(differ)} of them unlike their own: " +
          " ".join(f"U+{cp:04X} {classes[cp]:#x}->{covered[cp]:#x}" for cp in sorted(differ)))
    for cp, value in covered.items():
        classes[cp] = value
    # What the UTF-8 reader relies on.
    for cp in (0xA0, 0x202F, 0x2060, 0xFEFF):
        if cp in covered or classes[cp] & (NO_START | NO_END) != NO_START | NO_END:
            sys.exit(f"U+{cp:04X} must allow no break on either side")
    if classes[0x200B] & (NO_START | NO_END):
        sys.exit("U+200B must allow a break")
    for cp, value in covered.items():
        if classes[cp] != value:
            sys.exit(f"U+{cp:04X} lost its JIS or single-byte class")
    return classes


if __name__ == "__main__":
    main()
