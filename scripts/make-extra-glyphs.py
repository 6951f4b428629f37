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
import struct
import sys
import zlib

import ucd

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = os.path.join(ROOT, "data", "stroke-font.txt")
OUTPUT = os.path.join(ROOT, "data", "stroke-font-extra.txt")
ADVANCE = 18  # every glyph here is a narrow one

GRID_W, GRID_H = 30, 32  # X 0-29, Y 0-31
BASELINE, X_HEIGHT, CAP_HEIGHT = 3, 21, 28

# ---------------------------------------------------------------------------
# Stroke scripts (the alphabet of docs/font-format.md)


def byte_action(b):
    """(op, value) for a script byte, or None for a byte the decoder skips."""
    if 0x21 <= b <= 0x26:
        return ("move_x", b - 0x21)
    if 0x28 <= b <= 0x3F:
        return ("move_x", b - 0x22)
    if b == 0x7E:
        return ("move_y", 0)
    if 0xA1 <= b <= 0xBF:
        return ("move_y", b - 0xA0)
    if 0x60 <= b <= 0x7D:
        return ("next_x", b - 0x60)
    if 0x40 <= b <= 0x5B:
        return ("draw_x", b - 0x40)
    if 0x5E <= b <= 0x5F:
        return ("draw_x", b - 0x42)
    if 0xC0 <= b <= 0xDF:
        return ("draw_y", b - 0xC0)
    return None


def decode(script):
    """The segments ((x1, y1), (x2, y2)) a script draws, in order."""
    cx = cy = nx = ny = 0
    out = []
    for b in script:
        action = byte_action(b)
        if action is None:
            continue
        op, v = action
        if op == "move_x":
            cx = nx = v
        elif op == "move_y":
            cy = ny = v
        elif op == "next_x":
            nx = v
        else:
            if op == "draw_x":
                nx = v
            else:
                ny = v
            out.append(((cx, cy), (nx, ny)))
            cx, cy = nx, ny
    return out


def move_x_byte(x):
    return 0x21 + x if x <= 5 else 0x22 + x


def move_y_byte(y):
    return 0x7E if y == 0 else 0xA0 + y


def draw_x_byte(x):
    return 0x40 + x if x <= 27 else 0x42 + x


def chain(segments):
    """Orders and orients segments into pen paths, so that a segment that
    starts where the last one ended needs no move. Each path starts at an
    end that no other unused segment continues, where there is one."""
    unused = list(segments)
    paths = []
    while unused:
        ends = {}
        for a, b in unused:
            ends[a] = ends.get(a, 0) + 1
            ends[b] = ends.get(b, 0) + 1
        first = unused.pop(0)
        if ends[first[0]] % 2 == 0 and ends[first[1]] % 2 == 1:
            first = (first[1], first[0])
        path = [first]
        while True:
            at = path[-1][1]
            nxt = next((i for i, s in enumerate(unused) if at in s), None)
            if nxt is None:
                break
            a, b = unused.pop(nxt)
            path.append((a, b) if a == at else (b, a))
        paths.append(path)
    return [s for path in paths for s in path]


def encode(segments):
    """The script of a glyph: the segments chained, each drawn with the
    fewest bytes (a move only where the pen is elsewhere)."""
    out = bytearray()
    cx = cy = 0
    for (x1, y1), (x2, y2) in chain(segments):
        if x1 != cx:
            out.append(move_x_byte(x1))
        if y1 != cy:
            out.append(move_y_byte(y1))
        if y2 == y1:
            out.append(draw_x_byte(x2))
        elif x2 == x1:
            out.append(0xC0 + y2)
        else:
            out += bytes((0x60 + x2, 0xC0 + y2))
        cx, cy = x2, y2
    return bytes(out)


def undirected(segments):
    return sorted(tuple(sorted(s)) for s in segments)


def load_font(path):
    """The records of a font file in the hexadecimal-code format."""
    glyphs = {}
    with open(path, "rb") as f:
        for line in f.read().split(b"\n"):
            if not line or line[:1] == b"*":
                continue
            code, _, rest = line.partition(b" ")
            glyphs[int(code, 16)] = rest.split(b" ")[0]
    return glyphs


# ---------------------------------------------------------------------------
# Geometry


def path(*points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


def shift(segments, dx=0, dy=0):
    return [((a[0] + dx, a[1] + dy), (b[0] + dx, b[1] + dy)) for a, b in segments]


def remap_y(segments, low, high, new_low, new_high):
    """Scales Y between low and high onto new_low..new_high (rounding to
    the grid); points outside the range move with its nearer end."""

    def y(v):
        if v <= low:
            return v - low + new_low
        if v >= high:
            return v - high + new_high
        return int((v - low) * (new_high - new_low) / (high - low) + new_low + 0.5)

    return [((a[0], y(a[1])), (b[0], y(b[1]))) for a, b in segments]


def top(segments):
    return max(max(a[1], b[1]) for a, b in segments)


def without_last(segments, n):
    return segments[: len(segments) - n]


def up_to(segments, height):
    """The segments that reach down to height or lower: a letter without the
    marks drawn above it."""
    return [s for s in segments if min(s[0][1], s[1][1]) <= height]


# ---------------------------------------------------------------------------
# Marks. Each is drawn for a base whose centre is X 7 (the built-in letters
# span X 0-14); a base with another centre shifts it.

# Over small letters (x-height 21): the Latin-1 small letters' marks.
SMALL_MARKS = {
    "grave": path((3, 27), (8, 24)),  # ò ù
    "acute": path((6, 24), (11, 27)),  # ó á
    "circumflex": path((4, 24), (7, 27), (10, 24)),  # ô
    "tilde": path((2, 25), (4, 27), (6, 27), (8, 24), (10, 24), (12, 26)),  # ñ
    "diaeresis": path((4, 27), (5, 26), (5, 27)) + path((10, 27), (9, 26), (9, 27)),  # ö
    "ring": path((10, 26), (8, 24), (6, 24), (4, 26), (6, 28), (8, 28), (10, 26)),  # å
    "macron": path((3, 25), (11, 25)),  # ¯ shortened, at the marks' height
    "caron": path((3, 26), (7, 23), (11, 26)),  # ž
    # Drawn: a breve is the caron's width, rounded as the font rounds bowls;
    # a dot above is the i's dot; a double acute is two short acutes.
    "breve": path((3, 27), (5, 24), (9, 24), (11, 27)),
    "dot": path((5, 27), (7, 24), (9, 27), (5, 27)),
    "double_acute": path((3, 24), (6, 27)) + path((8, 24), (11, 27)),
}

# Over capitals: the Latin-1 capitals' marks. The capital under them is
# lowered to top at 27 (26 under tilde and ring), as the font does.
CAP_MARKS = {
    "grave": path((3, 30), (8, 28)),  # È Ò
    "acute": path((6, 28), (11, 30)),  # É Ú
    "circumflex": path((4, 28), (7, 30), (10, 28)),  # Ê
    "tilde": path((3, 28), (5, 30), (6, 30), (8, 27), (9, 27), (11, 29)),  # Ñ
    "diaeresis": path((4, 30), (5, 29), (5, 30)) + path((10, 30), (9, 29), (9, 30)),  # Ë Ü
    "ring": path((4, 28), (6, 26), (8, 26), (10, 28), (8, 30), (6, 30), (4, 28)),  # Å
    "macron": path((3, 29), (11, 29)),  # ¯ shortened
    "caron": path((4, 30), (7, 28), (10, 30)),  # Š
    "breve": path((3, 30), (5, 28), (9, 28), (11, 30)),
    "dot": path((5, 31), (7, 29), (9, 31), (5, 31)),
    "double_acute": path((3, 28), (6, 30)) + path((8, 28), (11, 30)),
}
CAP_TOP = {"tilde": 26, "ring": 26}  # else 27

# Below the baseline: the cedilla of Ç (whose letter is raised to start at
# Y 5 to make room), a comma below for the letters Latvian writes with one,
# and an ogonek hanging from the letter's foot.
CEDILLA = path((6, 5), (8, 3), (8, 2), (3, 0))
CEDILLA_BOTTOM = 5
COMMA_BELOW = path((7, 2), (8, 2), (6, 0))
COMMA_BELOW_LETTERS = "GKLNRgklnr"
TURNED_COMMA_ABOVE = path((8, 27), (7, 27), (8, 24))  # ģ: the comma turned, over g


def ogonek(x):
    """An ogonek whose top joins the letter's foot at (x, 3): it hangs to
    the left and turns back."""
    return path((x, 3), (x - 2, 2), (x - 2, 1), (x - 1, 0), (min(x + 1, 14), 0))


# Caron as a small stroke beside a tall letter (ď ľ ť Ľ): right of the
# ascender, from the top down.
def caron_beside(x, y):
    return path((x + 1, y), (x, y - 3))


MARK_NAMES = {
    0x0300: "grave",
    0x0301: "acute",
    0x0302: "circumflex",
    0x0303: "tilde",
    0x0304: "macron",
    0x0306: "breve",
    0x0307: "dot",
    0x0308: "diaeresis",
    0x030A: "ring",
    0x030B: "double_acute",
    0x030C: "caron",
    0x0327: "cedilla",
    0x0328: "ogonek",
}

# ---------------------------------------------------------------------------
# Bases


# The font's codes 1A20-1A7F hold U+00A0-U+00FF in order, except that seven
# of them hold other characters of the Latin sets in those places.
IN_PLACE_OF = {"€": "¤", "Š": "¦", "š": "´", "ž": "¸", "Œ": "¼", "œ": "½", "Ÿ": "¾"}


class Font:
    def __init__(self, path):
        self.glyphs = load_font(path)

    def segments(self, code):
        return decode(self.glyphs[code])

    def char(self, c):
        return self.segments(ord(c))

    def latin1(self, c):
        """The glyph the font draws at 1A20-1A7F for c."""
        return self.segments(0x1A20 + ord(IN_PLACE_OF.get(c, c)) - 0xA0)


def latin1_base(font, c, height):
    """A Latin-1 accented letter's glyph without its mark (which it draws
    above height): the font's own form of the base letter under a mark."""
    return up_to(font.latin1(c), height)


def small_base(font, letter):
    """A small letter as the font draws it under a mark above."""
    sources = {"a": "à", "e": "è", "i": "ì", "o": "ò", "u": "ù", "n": "ñ", "y": "ý", "s": "š"}
    if letter in sources:
        return latin1_base(font, sources[letter], X_HEIGHT)
    if letter == "j":  # without its dot
        return up_to(font.char("j"), X_HEIGHT)
    return font.char(letter)


def capital_base(font, letter, mark):
    """A capital as the font draws it under a mark above: lowered to the top
    the mark leaves room for, taken from a Latin-1 capital where the font has
    one at that height."""
    want = CAP_TOP.get(mark, 27)
    sources = {("A", 27): "À", ("A", 26): "Ã", ("E", 27): "È", ("I", 27): "Ì", ("I", 26): "Î",
               ("O", 27): "Ò", ("O", 26): "Ô", ("U", 27): "Ù", ("S", 27): "Š"}
    if (letter, want) in sources:
        return latin1_base(font, sources[(letter, want)], want)
    if letter == "Y":  # Ý and Ÿ keep the Y whole
        return font.char("Y")
    glyph = font.char(letter)
    return remap_y(glyph, BASELINE, top(glyph), BASELINE, want)


# Horizontal centre offsets of marks above, for bases not centred on X 7.
ABOVE_SHIFT = {"I": -1, "i": -1, "J": 1, "j": 3, "L": -3}

# The foot an ogonek hangs from.
OGONEK_AT = {"A": 14, "E": 12, "I": 9, "U": 10, "a": 14, "e": 8, "i": 8, "u": 13}


def raised_for_cedilla(glyph):
    return remap_y(glyph, BASELINE, top(glyph), CEDILLA_BOTTOM, top(glyph))


def compose(font, base, mark):
    """The glyph of base letter + combining mark."""
    if mark == "cedilla":
        if base in COMMA_BELOW_LETTERS:
            if base == "g":
                return font.char("g") + TURNED_COMMA_ABOVE
            return font.char(base) + shift(COMMA_BELOW, -4 if base == "r" else 0)
        glyph = raised_for_cedilla(font.char(base))
        return glyph + shift(CEDILLA, 1 if base in "Tt" else 0)
    if mark == "ogonek":
        glyph = font.char(base) if base not in "i" else small_base(font, "i")
        return glyph + ogonek(OGONEK_AT[base])
    if mark == "caron" and base in "dltL":
        glyph = font.char(base)
        at = {"d": (15, 28), "l": (10, 28), "t": (9, 27), "L": (4, 28)}[base]
        return glyph + caron_beside(*at)
    dx = ABOVE_SHIFT.get(base, 0)
    if base.isupper():
        return capital_base(font, base, mark) + shift(CAP_MARKS[mark], dx)
    if base in "hl":  # ascenders: the capital's mark, over the letter
        raise_by = 1 if base == "l" else 0
        return font.char(base) + shift(CAP_MARKS[mark], dx, raise_by)
    return small_base(font, base) + shift(SMALL_MARKS[mark], dx)


def drawn(font):
    """The letters without a canonical decomposition, and the new signs."""
    f = font.char
    dotless_i = small_base(font, "i")
    glyphs = {
        0x0110: font.latin1("Ð"),  # Đ: the font's Ð, D with a bar
        0x0111: f("d") + path((9, 25), (14, 25)),  # đ
        0x0126: f("H") + path((0, 23), (14, 23)),  # Ħ
        0x0127: f("h") + path((0, 24), (6, 24)),  # ħ
        0x0131: dotless_i,  # ı
        # Ĳ ĳ: a narrow I (or i) and the J (or j), pressed into one cell.
        0x0132: path((0, 28), (4, 28)) + path((2, 28), (2, 3)) + path((0, 3), (4, 3))
        + path((14, 28), (14, 8), (12, 4), (10, 2), (7, 2), (5, 5)),
        0x0133: path((0, 3), (4, 3)) + path((2, 3), (2, 21), (0, 21)) + path((0, 27), (2, 24), (4, 27), (0, 27))
        + path((13, 21), (13, 7), (11, 3), (9, 1), (7, 1), (5, 3)) + path((10, 27), (12, 24), (14, 27), (10, 27)),
        0x0138: path((1, 3), (1, 21)) + path((13, 21), (1, 10)) + path((4, 12), (13, 3)),  # ĸ
        0x013F: f("L") + shift(font.latin1("·"), 1, 0),  # Ŀ
        0x0140: f("l") + shift(font.latin1("·"), 5, -3),  # ŀ
        0x0141: f("L") + path((0, 13), (5, 19)),  # Ł
        0x0142: f("l") + path((4, 13), (10, 19)),  # ł
        0x0149: path((0, 22), (0, 28), (2, 28), (0, 24)) + shift(f("n"), 1),  # ŉ
        0x014A: path((1, 3), (1, 28)) + path((1, 24), (4, 28), (10, 28), (13, 24), (13, 3), (11, 0), (8, 0), (7, 1)),
        0x014B: without_last(f("n"), 1) + path((13, 17), (13, 3), (11, 0), (8, 0), (7, 1)),  # ŋ
        0x0152: font.latin1("Œ"),  # the font draws it at 1A3C
        0x0153: font.latin1("œ"),  # at 1A3D
        0x0166: f("T") + path((3, 16), (11, 16)),  # Ŧ
        0x0167: f("t") + path((3, 13), (10, 13)),  # ŧ
        0x017F: without_last(f("f"), 1),  # ſ: f without its bar
        # Signs
        0x20AC: font.latin1("€"),  # the font draws it at 1A24
        0x2013: path((0, 16), (14, 16)),  # – the width of a letter, at the hyphen's height
        0x201A: f(","),  # ‚ the comma
        0x201E: shift(f(","), -2) + shift(f(","), 5),  # „
        0x2039: shift(path((9, 25), (0, 16), (9, 7)), 3),  # ‹ one chevron of «
        0x203A: shift(path((5, 8), (14, 16), (5, 24)), -3),  # › one of »
        # • a round dot, filled the way the full stop is
        0x2022: path((5, 12), (9, 12), (11, 14), (11, 18), (9, 20), (5, 20), (3, 18), (3, 14), (5, 12))
        + path((4, 13), (10, 13)) + path((3, 16), (11, 16)) + path((4, 19), (10, 19))
        + path((7, 12), (7, 20)),
        # ™ a small T and M at the cap height
        0x2122: path((0, 28), (6, 28)) + path((3, 28), (3, 20)) + path((8, 20), (8, 28), (11, 23), (14, 28), (14, 20)),
    }
    glyphs.update(latin1_signs(font))
    return glyphs


def small_digit(font, d):
    """A digit at the size of the font's superscripts (X 1-8, Y 17-29): the
    font's own superscript where it has one, otherwise the digit scaled to
    that box."""
    if d in "123":
        return font.latin1("¹²³"[int(d) - 1])
    glyph = font.char(d)
    return [tuple((1 + int(x * 7 / 14 + 0.5), 17 + int((y - 3) * 12 / 25 + 0.5)) for x, y in s) for s in glyph]


def fraction(font, numerator, denominator):
    """A vulgar fraction: the small numerator up at the left, the small
    denominator on the baseline at the right, the font's slash between them."""
    return (shift(small_digit(font, numerator), -1, -1) + font.char("/")
            + shift(small_digit(font, denominator), 6, -14))


def latin1_signs(font):
    """The Latin-1 characters whose places in 1A20-1A7F hold other letters."""
    return {
        # ¤ a small ring (the octagon of the bullet) with a short diagonal
        # spur out of the middle of each slanted side (which it splits, so
        # that ring and spur meet at a stroke's end)
        0x00A4: path((5, 12), (9, 12), (10, 13), (11, 14), (11, 18), (10, 19), (9, 20), (5, 20), (4, 19), (3, 18),
                     (3, 14), (4, 13), (5, 12))
        + path((4, 13), (1, 10)) + path((10, 13), (13, 10)) + path((10, 19), (13, 22)) + path((4, 19), (1, 22)),
        # ¦ the vertical bar broken in the middle
        0x00A6: path((7, 1), (7, 13)) + path((7, 18), (7, 30)),
        # ¸ the cedilla of Ç alone, where it hangs under the letter
        0x00B8: CEDILLA,
        0x00BC: fraction(font, "1", "4"),  # ¼
        0x00BD: fraction(font, "1", "2"),  # ½
        0x00BE: fraction(font, "3", "4"),  # ¾
    }


# Characters the font already draws (at 1A20-1A7F), taken as they are.
FROM_LATIN1 = "ŠšžŸ"

# ---------------------------------------------------------------------------
# The character table


def canonical_decompositions():
    """{code point: [base, mark]} for Latin Extended-A, from UnicodeData.txt."""
    out = {}
    for cp, fields in ucd.read_unicode_data().items():
        d = fields[5]
        if 0x100 <= cp <= 0x17F and d and not d.startswith("<"):
            out[cp] = [int(x, 16) for x in d.split()]
    return out


NOT_DECOMPOSING = "ĐđĦħıĲĳĸĿŀŁłŉŊŋŒœŦŧſ"
SIGNS = [0x20AC, 0x2013, 0x201A, 0x201E, 0x2039, 0x203A, 0x2022, 0x2122]
LATIN1_SIGNS = [0x00A4, 0x00A6, 0x00B8, 0x00BC, 0x00BD, 0x00BE]  # ¤ ¦ ¸ ¼ ½ ¾


def build(font):
    """{code point: segments} for every glyph of the file."""
    decompositions = canonical_decompositions()
    if len(decompositions) != 108 or set(range(0x100, 0x180)) - set(decompositions) != set(
        map(ord, NOT_DECOMPOSING)
    ):
        sys.exit("make-extra-glyphs: UnicodeData.txt does not give the expected 108 decompositions")
    own = drawn(font)
    glyphs = {}
    for cp in range(0x100, 0x180):
        if chr(cp) in FROM_LATIN1:
            glyphs[cp] = font.latin1(chr(cp))
        elif cp in decompositions:
            base, mark = decompositions[cp]
            glyphs[cp] = compose(font, chr(base), MARK_NAMES[mark])
        else:
            glyphs[cp] = own[cp]
    for cp in SIGNS + LATIN1_SIGNS:
        glyphs[cp] = own[cp]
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
        out += b"U+%04X,%d " % (cp, ADVANCE) + encode(glyphs[cp]) + b" \n"
    return bytes(out)


def check_glyph(cp, segments):
    problems = []
    for a, b in segments:
        for x, y in (a, b):
            if not (0 <= x <= 14 or (cp == 0x010F and x <= 16)) or not 0 <= y < GRID_H:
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
# Charts (PNG, grey scale, drawn with the built-in font's own digits)


def write_png(path_, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path_, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray([255]) * width for _ in range(height)]

    def dot(self, x, y, value, size=1):
        for yy in range(y, y + size):
            for xx in range(x, x + size):
                if 0 <= xx < self.width and 0 <= yy < self.height:
                    self.rows[yy][xx] = min(self.rows[yy][xx], value)

    def line(self, x1, y1, x2, y2, value, size):
        steps = int(max(abs(x2 - x1), abs(y2 - y1)) * 2) + 1
        for t in range(steps + 1):
            self.dot(round(x1 + (x2 - x1) * t / steps), round(y1 + (y2 - y1) * t / steps), value, size)

    def glyph(self, segments, left, bottom, scale, value=0, size=2):
        for (x1, y1), (x2, y2) in segments:
            self.line(left + x1 * scale, bottom - y1 * scale, left + x2 * scale, bottom - y2 * scale, value, size)

    def cell(self, left, bottom, scale):
        """The 30 x 32 grid's points, the baseline, x-height and cap height."""
        for gy in range(GRID_H):
            for gx in range(GRID_W):
                self.dot(left + gx * scale, bottom - gy * scale, 215)
        for gy in (BASELINE, X_HEIGHT, CAP_HEIGHT):
            for x in range(left, left + 29 * scale + 1):
                self.dot(x, bottom - gy * scale, 225)


LABEL_SCALE = 0.5  # the labels' digits: 9 pixels a character


def draw_chart(font, glyphs, out, neighbours):
    """A grid of the glyphs, each labelled with its code point; with
    neighbours ({code point: base letter}), each glyph's base is drawn in grey
    beside it."""
    scale = 4
    codes = sorted(glyphs)
    cols = 8 if neighbours else 16
    cell_w = (38 if neighbours else 20) * scale
    cell_h = 32 * scale + 24
    canvas = Canvas(cols * cell_w + 8, (len(codes) + cols - 1) // cols * cell_h + 8)
    for i, cp in enumerate(codes):
        left = 4 + (i % cols) * cell_w
        bottom = 4 + (i // cols) * cell_h + 31 * scale
        canvas.cell(left, bottom, scale)
        canvas.glyph(glyphs[cp], left, bottom, scale)
        if cp in neighbours:
            canvas.glyph(font.char(neighbours[cp]), left + 18 * scale, bottom, scale, 140)
        for j, ch in enumerate("%04X" % cp):
            canvas.glyph(font.char(ch), left + j * 18 * LABEL_SCALE, bottom + 20, LABEL_SCALE, 80, 1)
    write_png(out, canvas.width, canvas.height, canvas.rows)


def write_or_check(path, text, script, count, check):
    """Writes a font file's bytes, or with check only compares them with the
    committed file. Returns the exit status."""
    if not check:
        with open(path, "wb") as f:
            f.write(text)
        return 0
    try:
        with open(path, "rb") as f:
            committed = f.read()
    except OSError:
        committed = None
    if committed != text:
        print("%s: %s is not the script's output; run scripts/%s.py"
              % (script, os.path.relpath(path, ROOT), script), file=sys.stderr)
        return 1
    print("%s: %d glyphs checked" % (script, count))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--chart")
    parser.add_argument("--compare", action="store_true")
    args = parser.parse_args()
    font = Font(FONT)
    glyphs = build(font)
    problems = [p for cp in sorted(glyphs) for p in check_glyph(cp, glyphs[cp])]
    if args.check:
        problems += check_encoder(font)
    for p in problems:
        print("make-extra-glyphs: " + p, file=sys.stderr)
    if problems:
        return 1
    text = render_file(glyphs)
    if args.chart:
        neighbours = {}
        if args.compare:
            for cp, (base, _) in canonical_decompositions().items():
                neighbours[cp] = chr(base)
        draw_chart(font, glyphs, args.chart, neighbours)
        return 0
    return write_or_check(OUTPUT, text, "make-extra-glyphs", len(glyphs), args.check)


if __name__ == "__main__":
    sys.exit(main())
