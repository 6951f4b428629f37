#!/usr/bin/env python3
"""Writes data/stroke-font-kanji.txt: the Jōyō and Jinmeiyō kanji whose JIS X
0208 glyph data/stroke-font.txt lacks and that have no other form Japanese
writing uses (貪 錮 茉 菫 釉 頌 麒 黎), composed from the components of the
built-in font's own kanji: a component is the segments of a glyph that lie
in one part of its cell, or a whole glyph fitted into a box.

  錮  金 of 鋼, and 固 where 鋼 has 岡
  釉  釆 of 釈, and 由 fitted to the right
  頌  頒 with 公's 厶 where it has 刀 (頒 is 八 over 刀 beside 頁)
  貪  今 fitted above the 貝 of 貧
  茉  艹 of 茶 above 末
  菫  the 菫 of 勤, widened to the cell (its last stroke level, as it is alone)
  麒  鹿 of 麟, and 其 where 麟 has 粦
  黎  the 禾 and 勹 of 犂 above the 人 and 氺 of 黍

Every record is written U+HHHH,34 (a wide glyph). Run from the top of the
source tree; the build compiles the committed file in. --check writes
nothing and fails when the committed file is not the script's output, or a
glyph leaves the cell or does not decode to its segments. --chart OUT.png
draws each glyph beside its components. Needs only python3 and the data/
files.
"""

import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "data", "stroke-font-kanji.txt")
ADVANCE = 34

# The stroke alphabet's encoder and decoder, shared with the extra glyphs.
_spec = importlib.util.spec_from_file_location(
    "extra_glyphs", os.path.join(ROOT, "scripts", "make-extra-glyphs.py"))
extra = importlib.util.module_from_spec(_spec)
sys.path.insert(0, os.path.join(ROOT, "scripts"))
_spec.loader.exec_module(extra)

HEADER = (
    "* Built-in kanji keyed by code point: Joyo and Jinmeiyo kanji the JIS\n"
    "* font lacks, composed from its own kanji's components.\n"
    "* Written by scripts/make-kanji-glyphs.py from data/stroke-font.txt;\n"
    "* do not edit, run the script.\n"
    "* Record: U+code,advance, space, script, space. Cell 30 x 32.\n")


def jis_codes():
    """character -> JIS code, from the library's table."""
    out = {}
    with open(os.path.join(ROOT, "data", "jis0208-unicode.txt"), encoding="ascii") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            out.setdefault(chr(int(fields[0], 16)), int(fields[2], 16))
    return out


class Font:
    def __init__(self):
        self.scripts = extra.load_font(os.path.join(ROOT, "data", "stroke-font.txt"))
        self.codes = jis_codes()

    def glyph(self, ch):
        """The segments of ch's built-in glyph, as (x1, y1, x2, y2)."""
        return [(a[0], a[1], b[0], b[1]) for a, b in extra.decode(self.scripts[self.codes[ch]])]


def part(segments, keep):
    return [s for s in segments if keep(s)]


def left_of(segments, x):
    return part(segments, lambda s: max(s[0], s[2]) <= x)


def right_of(segments, x):
    return part(segments, lambda s: min(s[0], s[2]) >= x)


def above(segments, y):
    return part(segments, lambda s: min(s[1], s[3]) >= y)


def below(segments, y):
    return part(segments, lambda s: max(s[1], s[3]) <= y)


def fit(segments, x0, x1, y0, y1):
    """segments scaled and moved from their own extent into the box."""
    xs = [v for s in segments for v in (s[0], s[2])]
    ys = [v for s in segments for v in (s[1], s[3])]
    ax, bx, ay, by = min(xs), max(xs), min(ys), max(ys)

    def fx(x):
        return round(x0 + (x - ax) * (x1 - x0) / (bx - ax))

    def fy(y):
        return round(y0 + (y - ay) * (y1 - y0) / (by - ay))
    return [(fx(a), fy(b), fx(c), fy(d)) for a, b, c, d in segments]


def build(font):
    g = font.glyph
    mu = part(g("公"), lambda s: min(s[0], s[2]) >= 3 and max(s[0], s[2]) <= 24
              and max(s[1], s[3]) <= 19)
    kin = [(0, 4, 13, 4) if s == (13, 7, 0, 4) else s for s in left_of(g("勤"), 13)]
    glyphs = {
        "錮": left_of(g("鋼"), 10) + fit(g("固"), 12, 28, 2, 28),
        "釉": left_of(g("釈"), 11) + fit(g("由"), 15, 28, 2, 28),
        # 頒 is 八 over 刀 beside 頁, 公 八 over 厶: 厶 takes 刀's place.
        "頌": above(left_of(g("頒"), 14), 19) + fit(mu, 1, 11, 3, 17) + right_of(g("頒"), 12),
        "貪": fit(g("今"), 2, 27, 19, 30) + below(g("貧"), 17),
        "茉": above(g("茶"), 25) + fit(g("末"), 1, 27, 2, 23),
        "菫": fit(kin, 1, 28, 2, 30),
        "麒": left_of(g("麟"), 13) + fit(g("其"), 15, 28, 2, 29),
        "黎": fit(above(g("犂"), 17), 0, 28, 19, 30) + fit(below(g("黍"), 20), 0, 28, 2, 17),
    }
    out = {}
    for ch, segments in glyphs.items():
        unique = []
        for s in segments:
            if (s[0], s[1]) != (s[2], s[3]) and s not in unique:
                unique.append(s)
        out[ord(ch)] = [((a, b), (c, d)) for a, b, c, d in unique]
    return out


def problems_of(glyphs, font):
    problems = []
    for cp, segments in sorted(glyphs.items()):
        if chr(cp) in font.codes and font.codes[chr(cp)] in font.scripts:
            problems.append("U+%04X: the built-in font has this glyph already" % cp)
        for a, b in segments:
            for x, y in (a, b):
                if not (0 <= x < extra.GRID_W and 0 <= y < extra.GRID_H):
                    problems.append("U+%04X: point (%d, %d) leaves the cell" % (cp, x, y))
        script = extra.encode(segments)
        if extra.undirected(extra.decode(script)) != extra.undirected(segments):
            problems.append("U+%04X: script does not decode to the glyph's segments" % cp)
    return problems


def render_file(glyphs):
    out = bytearray(HEADER.encode("ascii"))
    for cp in sorted(glyphs):
        out += b"U+%04X,%d " % (cp, ADVANCE) + extra.encode(glyphs[cp]) + b" \n"
    return bytes(out)


def draw_chart(font, glyphs, path_):
    """Each glyph, then the built-in glyphs it is made of, a row per glyph,
    6 pixels per unit."""
    sources = {"錮": "鋼固", "釉": "釈由", "頌": "頒公", "貪": "今貧", "茉": "茶末", "菫": "勤",
               "麒": "麟其", "黎": "犂黍"}
    scale, cell = 6, 32 * 6
    rows = [[glyphs[cp]] + [[((a, b), (c, d)) for a, b, c, d in font.glyph(s)]
                            for s in sources[chr(cp)]] for cp in sorted(glyphs)]
    columns = max(len(row) for row in rows)
    width, height = columns * cell + 1, len(rows) * cell + 1
    pixels = [[255] * width for _ in range(height)]
    for r, row in enumerate(rows):
        for c, segments in enumerate(row):
            for (x1, y1), (x2, y2) in segments:
                n = max(abs(x2 - x1), abs(y2 - y1)) * scale + 1
                for i in range(n + 1):
                    t = i / n
                    x = c * cell + 3 + round((x1 + (x2 - x1) * t) * scale)
                    y = (r + 1) * cell - 3 - round((y1 + (y2 - y1) * t) * scale)
                    for dx in (0, 1):
                        for dy in (0, 1):
                            pixels[y + dy][x + dx] = 0
    for y in range(height):
        for c in range(columns + 1):
            pixels[y][min(c * cell, width - 1)] = 160
    extra.write_png(path_, width, height, [bytes(row) for row in pixels])


def main():
    font = Font()
    glyphs = build(font)
    problems = problems_of(glyphs, font)
    for p in problems:
        print("make-kanji-glyphs: " + p, file=sys.stderr)
    if problems:
        return 1
    text = render_file(glyphs)
    if "--chart" in sys.argv[1:]:
        draw_chart(font, glyphs, sys.argv[sys.argv.index("--chart") + 1])
        return 0
    return extra.write_or_check(OUTPUT, text, "make-kanji-glyphs", len(glyphs),
                                "--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
