#!/usr/bin/env python3
"""Writes data/stroke-font-extra.txt, the built-in glyphs keyed by code point.

The glyphs are Latin Extended-A (U+0100-U+017F, all 128) and the euro sign
and punctuation of European text that JIS X 0208 lacks (U+20AC, U+2013,
U+201A, U+201E, U+2039, U+203A, U+2022, U+2122), and the six Latin-1
characters whose places in the font's codes 1A20-1A7F hold other letters
(U+00A4, U+00A6, U+00B8, U+00BC, U+00BD, U+00BE). They are built from the
built-in font's own strokes (data/stroke-font.txt) so that they share its
cell, stroke weight, x-height, cap height and sidebearings:

- the 108 letters that decompose canonically (UnicodeData.txt) are the base
  letter's glyph and the mark's strokes; acute, grave, circumflex,
  diaeresis, tilde, ring, cedilla, macron and caron are taken from the
  Latin-1 glyphs (codes 1A20-1A7F), at the heights they have there over
  capitals and over small letters; breve, dot above, ogonek and double
  acute are drawn on the same grid;
- the 20 letters that do not decompose are drawn, from their relatives'
  strokes where that is what they are (D with a bar, I and J...);
- where the font already draws a character (at 1A20-1A7F) its glyph is
  taken as it is;
- ¤ is a ring with four spurs, ¦ the bar broken, ¸ the cedilla of Ç alone,
  and ¼ ½ ¾ the font's superscript digits (a 4 scaled to their size) about
  the font's slash.

Usage:
  make-extra-glyphs.py            write data/stroke-font-extra.txt
  make-extra-glyphs.py --check    fail unless every glyph's script decodes
                                  back to its segments, stays on the grid,
                                  and the committed file is the output
  make-extra-glyphs.py --chart OUT.png [--compare]
                                  draw the glyphs in a labelled grid
                                  (--compare: each beside its base letter)

Only the standard library is used. The Unicode data is read as scripts/ucd.py
reads it (Debian's unicode-data); without it a check skips, except in CI.
"""


import argparse
import os
import sys

import greek_cyrillic_glyphs
import latin_additional_glyphs
import latin_glyphs
import sign_glyphs
from strokes import (FONT, GRID_H, GRID_W, LABEL_SCALE, ROOT, Canvas, Font, byte_action, decode,
                     encode, undirected, write_or_check, write_png)

OUTPUT = os.path.join(ROOT, "data", "stroke-font-extra.txt")
ADVANCE = 18  # a narrow glyph's, unless its module gives another


def build(font):
    """{code point: (segments, advance)} for every glyph of the file."""
    latin = latin_glyphs.build(font)
    for cp, segments in latin_additional_glyphs.build(font).items():
        if cp in latin:
            sys.exit("make-extra-glyphs: U+%04X is drawn twice" % cp)
        latin[cp] = segments
    glyphs = {cp: (segments, ADVANCE) for cp, segments in latin.items()}
    by_char = {chr(cp): segments for cp, segments in latin.items()}
    drawn = list(greek_cyrillic_glyphs.build(font, by_char).items()) + list(sign_glyphs.build(font).items())
    for cp, glyph in drawn:
        if cp in glyphs:
            sys.exit("make-extra-glyphs: U+%04X is drawn twice" % cp)
        glyphs[cp] = glyph
    return glyphs


HEADER = """\
* Built-in glyphs keyed by code point: Latin Extended-A (U+0100-U+017F)
* and the euro sign and European punctuation that JIS X 0208 lacks,
* and the Latin-1 signs whose places in 1A20-1A7F hold other letters.
* Written by scripts/make-extra-glyphs.py from the strokes of
* data/stroke-font.txt; do not edit, run the script.
* Record: U+code,advance, space, script, space. Cell 30 x 32.
"""


def render_file(glyphs):
    out = bytearray(HEADER.encode("ascii"))
    for cp in sorted(glyphs):
        segments, advance = glyphs[cp]
        out += b"U+%04X,%d " % (cp, advance) + encode(segments) + b" \n"
    return bytes(out)


def right_limit(advance):
    """The rightmost X a glyph of that advance may draw at: two units short
    of the next glyph's cell (a combining mark, advance 0, draws over a
    narrow letter), and within the grid."""
    return min(GRID_W - 1, max(advance, ADVANCE) - 2)


def check_glyph(cp, glyph):
    segments, advance = glyph
    problems = []
    if not segments:
        problems.append("no strokes")
    for a, b in segments:
        for x, y in (a, b):
            if not 0 <= x <= right_limit(advance) or not 0 <= y < GRID_H:
                problems.append("point (%d, %d) leaves the cell" % (x, y))
        if a == b:
            problems.append("zero-length segment")
    script = encode(segments)
    if undirected(decode(script)) != undirected(segments):
        problems.append("script does not decode to the glyph's segments")
    if any(byte_action(b) is None for b in script):
        problems.append("script holds a byte outside the alphabet")
    return ["U+%04X: %s" % (cp, p) for p in problems]


# The letter A and the box that docs/font-format.md work through: anchors of
# the decoder and of the encoder (the box's sides given out of order and
# direction, chained into one path).
DOCUMENTED_A = [((0, 3), (7, 28)), ((7, 28), (14, 3)), ((3, 12), (11, 12))]
DOCUMENTED_BOX = [((2, 2), (12, 2)), ((2, 20), (2, 2)), ((12, 20), (12, 2)), ((2, 20), (12, 20))]
DOCUMENTED_BOX_SCRIPT = b"#\xa2L\xd4B\xc2"


def check_encoder(font):
    """The encoder against every glyph of the built-in font: re-encoded, each
    draws the same segments."""
    problems = ["built-in %04X: re-encoded script draws other segments" % code
                for code, script in sorted(font.glyphs.items())
                if undirected(decode(encode(decode(script)))) != undirected(decode(script))]
    # Chained, the font's glyphs take no more bytes than its own scripts.
    if sum(len(encode(decode(s))) for s in font.glyphs.values()) > sum(map(len, font.glyphs.values())):
        problems.append("re-encoded, the built-in font's scripts grow: segments are not chained")
    if encode(DOCUMENTED_BOX) != DOCUMENTED_BOX_SCRIPT:
        problems.append("the encoder does not write the documented box as one path")
    if decode(font.glyphs[0x41]) != DOCUMENTED_A:
        problems.append("the decoder does not draw the built-in A as documented")
    return problems


# ---------------------------------------------------------------------------

def draw_chart(font, glyphs, out, neighbours):
    """A grid of the glyphs, each labelled with its code point, with a tick
    where the next glyph's cell starts; with neighbours ({code point:
    segments}), each glyph's neighbour (its base letter) is drawn in grey
    beside it."""
    scale = 4
    codes = sorted(glyphs)
    widest = max(advance for _, advance in glyphs.values())
    step = max(widest, ADVANCE) + 2
    cell = step + (GRID_W + 2 if neighbours else 0)
    cols = max(1, (16 * 20) // cell)
    cell_w = cell * scale
    cell_h = 32 * scale + 24
    canvas = Canvas(cols * cell_w + 8, (len(codes) + cols - 1) // cols * cell_h + 8)
    for i, cp in enumerate(codes):
        left = 4 + (i % cols) * cell_w
        bottom = 4 + (i // cols) * cell_h + 31 * scale
        segments, advance = glyphs[cp]
        canvas.cell(left, bottom, scale)
        canvas.glyph(segments, left, bottom, scale)
        canvas.glyph([((advance - 2, -1), (advance - 2, 1))], left, bottom, scale, 100, 1)
        if cp in neighbours:
            canvas.glyph(neighbours[cp], left + step * scale, bottom, scale, 140)
        for j, ch in enumerate("%04X" % cp):
            canvas.glyph(font.char(ch), left + j * 18 * LABEL_SCALE, bottom + 20, LABEL_SCALE, 80, 1)
    write_png(out, canvas.width, canvas.height, canvas.rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--chart")
    parser.add_argument("--compare", action="store_true")
    parser.add_argument("--range", help="FIRST-LAST,...: chart only these code points (hexadecimal)")
    args = parser.parse_args()
    font = Font(FONT)
    glyphs = build(font)
    problems = [p for cp in sorted(glyphs) for p in check_glyph(cp, glyphs[cp])]
    if args.check:
        problems += check_encoder(font)
    for p in problems:
        print("make-extra-glyphs: " + p, file=sys.stderr)
    if args.chart:
        neighbours = {}
        if args.compare:
            for cp, (base, _) in latin_glyphs.canonical_decompositions().items():
                neighbours[cp] = font.char(chr(base))
            neighbours.update(greek_cyrillic_glyphs.sources(font))
        if args.range:
            wanted = [[int(v, 16) for v in item.split("-")] for item in args.range.split(",")]
            glyphs = {cp: g for cp, g in glyphs.items() if any(w[0] <= cp <= w[-1] for w in wanted)}
        draw_chart(font, glyphs, args.chart, neighbours)
        return 1 if problems else 0
    if problems:
        return 1
    text = render_file(glyphs)
    return write_or_check(OUTPUT, text, "make-extra-glyphs", len(glyphs), args.check)


if __name__ == "__main__":
    sys.exit(main())

