#!/usr/bin/env python3
"""Writes data/stroke-font-kanji.txt: the JIS X 0208 kanji whose glyph
data/stroke-font.txt lacks, composed from the components of the font's own
kanji, or drawn stroke by stroke in its hand where no composition reads as
the character. The recipes are in scripts/kanji-recipes/, a file per JIS row
(row-66.txt holds the kanji 6621-667E); scripts/kanji-recipes/README.md is
the composer's guide.

Usage (from anywhere; needs only python3 and the data/ files):
  make-kanji-glyphs.py               write data/stroke-font-kanji.txt and the
                                     contact sheets docs/kanji-row-RR.png
  make-kanji-glyphs.py --check       write nothing; fail unless every recipe
                                     evaluates, every glyph keeps to the cell
                                     and decodes to its segments, none is one
                                     the font file has, and the committed file
                                     is the output (ctest runs this)
  make-kanji-glyphs.py --show EXPR... OUT.png
                                     print each expression's segments with
                                     their indices and draw it large on a
                                     coordinate grid (EXPR: a character, or
                                     any expression of the language below)
  make-kanji-glyphs.py --todo [ROW...]
                                     list the kanji of those rows (all rows:
                                     none given) still without a glyph
  make-kanji-glyphs.py --reference OUT.png [ROW...]
                                     a judging sheet: each composed kanji
                                     beside the real character rendered from
                                     an outline font by ImageMagick (never
                                     committed, never run by the tests)

The recipe language
-------------------
A recipe file is lines of `NAME = EXPRESSION` (a `#` starts a comment; an
indented line goes on with the expression above it).
NAME is a kanji of JIS X 0208 that the font file lacks: the line is its
recipe. Any other NAME (an ASCII word, or a component's own character such
as 氵) is a name for the expressions of the lines after it in the same file.
An expression is Python syntax over these values:

  a character    the font's glyph of that kanji (a composed kanji, from any
                 row file, by its recipe); also a component named in
                 radicals.txt or earlier in the file
  p + q, p - q   the strokes of both; p without the strokes of q

Parts of a glyph (a segment is kept when both its ends lie in the region;
Y grows upward, so top is the upper part):
  left(p, x)  right(p, x)      ends at X <= x; at X >= x
  top(p, y)   bottom(p, y)     ends at Y >= y; at Y <= y
  box(p, x0, y0, x1, y1)       ends inside the box
  clip(p, x0, y0, x1, y1)      the strokes cut at the box's edges
  pick(p, i, ...)  drop(p, i, ...)
                               the segments of those indices (as --show
                               prints them), or all others; an index may be
                               range(a, b)
Placing a part:
  fit(p, x0, y0, x1, y1)       scaled and moved from its own extent into the
                               box (None keeps that edge where it is)
  move(p, dx, dy)
Drawing:
  pen("x,y x,y ... / x,y ...") polylines through the points, in the cell's
                               coordinates (X 0-29, Y 0-31)
Placements of a radical:
  radical(part, x0, y0, x1, y1)
                               a helper: radical(part, box)(q) is the part
                               with q fitted into the box. The common ones
                               are in radicals.txt, so that a recipe reads
                               `茉 = grass(末)`: over the rest grass 艹, net
                               罒, rain 雨, hair 髟; beside it at the left
                               water 氵, person 亻, metal 金, fish 魚,
                               insect 虫, flesh 月, boat 舟, plough 耒,
                               sheep 羊, speech 言, cart 車, hill 阝,
                               leather 革, food 食, horse 馬; at the right
                               bird 鳥, feather 羽, page 頁; around it gate
                               門; under it at the left walk 辶.

A glyph is the strokes in the cell: a segment given twice, or of no
length, is drawn once or not at all. Every glyph has the wide advance (34).
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(ROOT, "scripts", "kanji-recipes")
OUTPUT = os.path.join(ROOT, "data", "stroke-font-kanji.txt")
DOCS = os.path.join(ROOT, "docs")
ADVANCE = 34

# The stroke alphabet's encoder and decoder, the font file's records, the
# picture writer and the file check, shared with the extra glyphs.
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import strokes  # noqa: E402

HEADER = (
    "* Built-in kanji keyed by code point: the JIS X 0208 kanji the font\n"
    "* file lacks, composed from its own kanji's components or drawn in its\n"
    "* hand. Written by scripts/make-kanji-glyphs.py from the recipes in\n"
    "* scripts/kanji-recipes/ and data/stroke-font.txt; do not edit, run the\n"
    "* script. Record: U+code,advance, space, script, space. Cell 30 x 32.\n")


class RecipeError(Exception):
    pass


def row_of(code):
    return code >> 8


# ---------------------------------------------------------------------------
# Parts: strokes with the characters they were taken from


class Part:
    """Segments ((x1, y1), (x2, y2)), in order, and the glyphs they come
    from (for the contact sheets)."""

    def __init__(self, segments, sources=()):
        self.segments = [((int(a[0]), int(a[1])), (int(b[0]), int(b[1]))) for a, b in segments]
        self.sources = list(dict.fromkeys(sources))

    def with_segments(self, segments):
        return Part(segments, self.sources)

    def __add__(self, other):
        other = as_part(other)
        return Part(self.segments + other.segments, self.sources + other.sources)

    def __sub__(self, other):
        gone = {_undirected(s) for s in as_part(other).segments}
        return self.with_segments([s for s in self.segments if _undirected(s) not in gone])

    def xs(self):
        return [p[0] for s in self.segments for p in s]

    def ys(self):
        return [p[1] for s in self.segments for p in s]


def _undirected(s):
    return tuple(sorted(s))


def as_part(value):
    if isinstance(value, Part):
        return value
    raise RecipeError("%r is not a glyph or a part of one" % (value,))


def _keep(p, inside):
    p = as_part(p)
    return p.with_segments([s for s in p.segments if inside(*s[0]) and inside(*s[1])])


def left(p, x):
    return _keep(p, lambda px, py: px <= x)


def right(p, x):
    return _keep(p, lambda px, py: px >= x)


def top(p, y):
    return _keep(p, lambda px, py: py >= y)


def bottom(p, y):
    return _keep(p, lambda px, py: py <= y)


def box(p, x0, y0, x1, y1):
    return _keep(p, lambda px, py: x0 <= px <= x1 and y0 <= py <= y1)


def clip(p, x0, y0, x1, y1):
    """The strokes' pieces inside the box (Liang-Barsky), their cut ends
    rounded to the grid."""
    p = as_part(p)
    out = []
    for (ax, ay), (bx, by) in p.segments:
        t0, t1 = 0.0, 1.0
        dx, dy = bx - ax, by - ay
        for q, r in ((-dx, ax - x0), (dx, x1 - ax), (-dy, ay - y0), (dy, y1 - ay)):
            if q == 0:
                if r < 0:
                    t0, t1 = 1.0, 0.0
            elif q < 0:
                t0 = max(t0, r / q)
            else:
                t1 = min(t1, r / q)
        if t0 < t1:
            out.append(((round(ax + t0 * dx), round(ay + t0 * dy)),
                        (round(ax + t1 * dx), round(ay + t1 * dy))))
    return p.with_segments(out)


def _indices(args):
    out = set()
    for a in args:
        out.update(a if isinstance(a, range) else [a])
    return out


def pick(p, *indices):
    p = as_part(p)
    wanted = _indices(indices)
    if not wanted or max(wanted) >= len(p.segments) or min(wanted) < 0:
        raise RecipeError("pick: indices %s outside 0-%d" % (sorted(wanted), len(p.segments) - 1))
    return p.with_segments([s for i, s in enumerate(p.segments) if i in wanted])


def drop(p, *indices):
    p = as_part(p)
    gone = _indices(indices)
    if gone and (max(gone) >= len(p.segments) or min(gone) < 0):
        raise RecipeError("drop: indices %s outside 0-%d" % (sorted(gone), len(p.segments) - 1))
    return p.with_segments([s for i, s in enumerate(p.segments) if i not in gone])


def fit(p, x0, y0, x1, y1):
    """p scaled and moved from its own extent into the box, each axis on its
    own; None keeps that edge of the extent."""
    p = as_part(p)
    if not p.segments:
        raise RecipeError("fit: an empty part")
    ax, bx, ay, by = min(p.xs()), max(p.xs()), min(p.ys()), max(p.ys())
    x0, x1 = ax if x0 is None else x0, bx if x1 is None else x1
    y0, y1 = ay if y0 is None else y0, by if y1 is None else y1

    def f(v, a, b, lo, hi):
        return round(lo + (v - a) * (hi - lo) / (b - a)) if b != a else round((lo + hi) / 2)
    return p.with_segments([((f(a[0], ax, bx, x0, x1), f(a[1], ay, by, y0, y1)),
                             (f(b[0], ax, bx, x0, x1), f(b[1], ay, by, y0, y1)))
                            for a, b in p.segments])


def move(p, dx, dy):
    p = as_part(p)
    return p.with_segments([((a[0] + dx, a[1] + dy), (b[0] + dx, b[1] + dy)) for a, b in p.segments])


def pen(text):
    """Polylines written "x,y x,y ... / x,y ...": drawn by hand."""
    segments = []
    for stroke in text.split("/"):
        points = [tuple(int(v) for v in point.split(",")) for point in stroke.split()]
        if len(points) < 2 or any(len(point) != 2 for point in points):
            raise RecipeError("pen: %r is not a polyline of x,y points" % stroke.strip())
        segments += list(zip(points, points[1:]))
    return Part(segments)


class Radical:
    """A radical in its place, and the box the rest of a kanji is fitted
    into beside, under, over or inside it."""

    def __init__(self, part, x0, y0, x1, y1):
        self.part, self.into = as_part(part), (x0, y0, x1, y1)

    def __call__(self, rest):
        return self.part + fit(rest, *self.into)


LANGUAGE = {f.__name__: f for f in (left, right, top, bottom, box, clip, pick, drop, fit, move, pen)}
LANGUAGE.update(radical=Radical, range=range)


# ---------------------------------------------------------------------------
# Recipe files


class Line:
    def __init__(self, path, number, name, expression):
        self.path, self.number, self.name, self.expression = path, number, name, expression

    def where(self):
        return "%s:%d" % (os.path.relpath(self.path, ROOT), self.number)


def read_lines(path):
    """The NAME = EXPRESSION lines of a file; an indented line goes on with
    the expression above it."""
    out = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            if raw[0] in " \t" and out:
                out[-1].expression += " " + text
                continue
            name, sep, expression = text.partition("=")
            if not sep or not name.strip() or not expression.strip():
                raise RecipeError("%s:%d: not NAME = EXPRESSION" % (os.path.relpath(path, ROOT), number))
            out.append(Line(path, number, name.strip(), expression.strip()))
    return out


ROW_FILE = re.compile(r"row-([0-9a-f]{2})\.txt$")


class Names(dict):
    """An expression's names: the language's own, the names of the lines
    above it in its file, the glyphs (the font's and the composed kanji),
    then the shared components of radicals.txt."""

    def __init__(self, book, local):
        super().__init__()
        self.book, self.local = book, local

    def __missing__(self, name):
        if name in LANGUAGE:
            return LANGUAGE[name]
        if name in self.local:
            return self.local[name]
        if len(name) == 1:
            glyph = self.book.glyph(name)
            if glyph is not None:
                return glyph
        if name in self.book.shared:
            return self.book.shared[name]
        raise RecipeError("%s is neither a glyph of the font nor a name defined before" % name)


class Book:
    """Every recipe file, evaluated on demand."""

    def __init__(self):
        self.scripts = strokes.load_font(os.path.join(ROOT, "data", "stroke-font.txt"))
        self.codes = strokes.jis_codes(sources=("JIS",))  # the Windows code page's others are no kanji
        self.recipes = {}  # kanji -> (Line, names of its file before it)
        self.rows = {}  # row -> kanji of its file, in order
        self.composed = {}
        self.busy = set()
        self.shared = {}
        shared = os.path.join(RECIPES, "radicals.txt")
        self._bind(read_lines(shared), self.shared, None)
        for name in sorted(os.listdir(RECIPES)):
            m = ROW_FILE.match(name)
            if m:
                row = int(m.group(1), 16)
                self.rows[row] = []
                self._bind(read_lines(os.path.join(RECIPES, name)), {}, row)

    def in_font(self, ch):
        return ch in self.codes and self.codes[ch] in self.scripts

    def _bind(self, lines, local, row):
        for line in lines:
            if len(line.name) == 1 and line.name in self.codes and not self.in_font(line.name):
                if row is None or row_of(self.codes[line.name]) != row:
                    raise RecipeError("%s: %s (%04X) belongs in row-%02x.txt" % (
                        line.where(), line.name, self.codes[line.name], row_of(self.codes[line.name])))
                if line.name in self.recipes:
                    raise RecipeError("%s: a second recipe for %s" % (line.where(), line.name))
                # A recipe sees the names of the lines above it, as a reader does.
                self.recipes[line.name] = (line, dict(local))
                self.rows[row].append(line.name)
            elif len(line.name) == 1 and self.in_font(line.name):
                raise RecipeError("%s: %s is a glyph of the font file" % (line.where(), line.name))
            else:
                local[line.name] = self.evaluate(line, local)

    def evaluate(self, line, local):
        try:
            value = eval(line.expression, {"__builtins__": {}}, Names(self, dict(local)))
        except RecipeError as e:
            raise RecipeError("%s: %s" % (line.where(), e)) from None
        except Exception as e:  # a slip in the expression: say where
            raise RecipeError("%s: %s: %s" % (line.where(), type(e).__name__, e)) from None
        return value

    def glyph(self, ch):
        """The font's glyph of ch, or its composed one; None if neither."""
        if self.in_font(ch):
            return Part([(a, b) for a, b in strokes.decode(self.scripts[self.codes[ch]])], [ch])
        if ch not in self.recipes:
            return None
        if ch not in self.composed:
            if ch in self.busy:
                raise RecipeError("%s is made of itself" % ch)
            self.busy.add(ch)
            line, local = self.recipes[ch]
            part = as_part(self.evaluate(line, local))
            self.busy.discard(ch)
            self.composed[ch] = Part(_cleaned(part.segments), part.sources)
        return Part(self.composed[ch].segments, [ch])

    def all(self):
        """kanji -> its composed Part, every recipe."""
        for ch in self.recipes:
            self.glyph(ch)
        return self.composed


def _cleaned(segments):
    out, seen = [], set()
    for s in segments:
        if s[0] != s[1] and _undirected(s) not in seen:
            seen.add(_undirected(s))
            out.append(s)
    return out


# ---------------------------------------------------------------------------
# Checks and the font file


def problems_of(book, glyphs):
    problems = []
    drawings = {}
    for ch, part in sorted(glyphs.items(), key=lambda kv: book.codes[kv[0]]):
        name = "U+%04X %s" % (ord(ch), ch)
        if not part.segments:
            problems.append(name + ": no strokes")
        for a, b in part.segments:
            for x, y in (a, b):
                if not (0 <= x < strokes.GRID_W and 0 <= y < strokes.GRID_H):
                    problems.append("%s: point (%d, %d) leaves the cell" % (name, x, y))
        script = strokes.encode(part.segments)
        if strokes.undirected(strokes.decode(script)) != strokes.undirected(part.segments):
            problems.append(name + ": script does not decode to the glyph's segments")
        drawing = tuple(strokes.undirected(part.segments))
        if drawing in drawings:
            problems.append("%s: the same strokes as %s" % (name, drawings[drawing]))
        drawings[drawing] = name
        for source in part.sources:
            if book.in_font(source) and drawing == tuple(strokes.undirected(book.glyph(source).segments)):
                problems.append("%s: the glyph of %s unchanged" % (name, source))
    return problems


def render_file(book, glyphs):
    out = bytearray(HEADER.encode("ascii"))
    for row in sorted(book.rows):
        # A comment per row keeps each row's records apart, so that rows
        # composed on different branches merge.
        out += b"* Row %02X\n" % row
        for ch in sorted(book.rows[row], key=lambda c: book.codes[c]):
            out += b"U+%04X,%d " % (ord(ch), ADVANCE) + strokes.encode(glyphs[ch].segments) + b" \n"
    return bytes(out)


# ---------------------------------------------------------------------------
# Pictures

SHEET_COLUMNS = 4
REFERENCE_COLUMNS = 5
BIG, SMALL = 4, 2  # pixels per unit: the composed glyph, its sources


def _label(canvas, font_scripts, text, left, bottom):
    for j, c in enumerate(text):
        if c != " ":
            segments = strokes.decode(font_scripts[ord(c)])
            canvas.glyph(segments, left + j * 9, bottom, strokes.LABEL_SCALE, 80, 1)


def draw_sheet(book, kanji, reference=False):
    """A canvas: each kanji at 4 pixels a unit, labelled with its code point
    and JIS code, and the glyphs it was made of in grey beside it, smaller;
    with reference, a spot left free for the real character instead, whose
    places are returned as (kanji, x, y)."""
    # The reference sheet leaves the sources out: the real character is
    # what a composition is judged by.
    cell_w = 32 * BIG + (32 * BIG + 8 if reference else 4 * (32 * SMALL + 4)) + 16
    cell_h = 32 * BIG + 30
    columns = REFERENCE_COLUMNS if reference else SHEET_COLUMNS
    rows = (len(kanji) + columns - 1) // columns
    canvas = strokes.Canvas(columns * cell_w + 8, rows * cell_h + 8)
    spots = []
    for i, ch in enumerate(kanji):
        left = 4 + (i % columns) * cell_w
        bottom = 4 + (i // columns) * cell_h + 31 * BIG
        canvas.cell(left, bottom, BIG)
        part = book.composed[ch]
        canvas.glyph(part.segments, left, bottom, BIG)
        _label(canvas, book.scripts, "U+%04X %04X" % (ord(ch), book.codes[ch]),
               left, bottom + 22)
        x = left + 32 * BIG + 8
        if reference:
            spots.append((ch, x, bottom - 31 * BIG))
        for source in [] if reference else part.sources[:4]:
            g = book.glyph(source)
            canvas.cell(x, bottom - 31 * BIG + 31 * SMALL, SMALL)
            canvas.glyph(g.segments, x, bottom - 31 * BIG + 31 * SMALL, SMALL, 120, 1)
            x += 32 * SMALL + 4
        for y in range(bottom - 31 * BIG - 2, bottom + 28):
            canvas.dot(left + cell_w - 6, y, 200)
    return canvas, spots


def sheet_path(row):
    return os.path.join(DOCS, "kanji-row-%02x.png" % row)


def png_pixels(path):
    """(width, height, the filtered rows' bytes) of a PNG this script wrote,
    or None: compared as pixels, so that another zlib's bytes still match."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    at, size, idat = 8, None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    return size + (zlib.decompress(idat),) if size and idat else None


def sheets(book, check):
    """Draws each row's contact sheet, or with check compares it with the
    committed picture. Returns the problems found."""
    problems = []
    for row, kanji in sorted(book.rows.items()):
        path = sheet_path(row)
        if not kanji:
            if os.path.exists(path):
                problems.append("%s: a sheet of a row without kanji" % os.path.relpath(path, ROOT))
            continue
        canvas, _ = draw_sheet(book, sorted(kanji, key=lambda c: book.codes[c]))
        if not check:
            strokes.write_png(path, canvas.width, canvas.height, canvas.rows)
        elif png_pixels(path) != (canvas.width, canvas.height,
                                  b"".join(b"\0" + bytes(r) for r in canvas.rows)):
            problems.append("%s is not the recipes' drawing; run scripts/make-kanji-glyphs.py"
                            % os.path.relpath(path, ROOT))
    return problems


OUTLINE_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


def draw_reference(book, rows, path):
    """The contact sheet with the real characters, from an outline font,
    beside the compositions: for judging by eye only."""
    convert = shutil.which("convert")
    if convert is None or not os.path.exists(OUTLINE_FONT):
        sys.exit("--reference needs ImageMagick's convert and %s" % OUTLINE_FONT)
    kanji = sorted((ch for row in rows for ch in book.rows.get(row, [])), key=lambda c: book.codes[c])
    canvas, spots = draw_sheet(book, kanji, reference=True)
    strokes.write_png(path, canvas.width, canvas.height, canvas.rows)
    args = [convert, path, "-font", OUTLINE_FONT, "-pointsize", str(32 * BIG)]
    for ch, x, y in spots:
        args += ["-annotate", "+%d+%d" % (x, y + 32 * BIG * 7 // 8), ch]
    subprocess.run(args + [path], check=True)


def show(book, expressions, path):
    """Each expression's segments with their indices, and a large drawing
    on a grid labelled every 5 units, each segment numbered."""
    scale = 16
    parts = []
    for expression in expressions:
        line = Line(os.path.join(RECIPES, "--show"), 1, "--show", expression)
        part = as_part(book.evaluate(line, {}))
        parts.append(part)
        print("%s: %d segments" % (expression, len(part.segments)))
        for i, ((x1, y1), (x2, y2)) in enumerate(part.segments):
            print("  %3d  (%2d, %2d) - (%2d, %2d)" % (i, x1, y1, x2, y2))
    cell = 32 * scale + 40
    canvas = strokes.Canvas(len(parts) * cell + 40, 33 * scale + 50)
    for n, part in enumerate(parts):
        left, bottom = 40 + n * cell, 10 + 31 * scale
        for gy in range(strokes.GRID_H):
            for gx in range(strokes.GRID_W):
                value = 120 if gx % 5 == 0 and gy % 5 == 0 else 200
                canvas.dot(left + gx * scale, bottom - gy * scale, value, 3 if value == 120 else 2)
        for v in range(0, 32, 5):
            _label(canvas, book.scripts, "%2d" % v, left - 28, bottom - v * scale + 6)
            if v < 30:
                _label(canvas, book.scripts, "%d" % v, left + v * scale - 4, bottom + 30)
        canvas.glyph(part.segments, left, bottom, scale, 0, 3)
        for i, ((x1, y1), (x2, y2)) in enumerate(part.segments):
            mx, my = left + (x1 + x2) * scale // 2 + 4, bottom - (y1 + y2) * scale // 2 - 4
            _label(canvas, book.scripts, str(i), mx, my)
    strokes.write_png(path, canvas.width, canvas.height, canvas.rows)


def todo(book, rows):
    """Prints, row by row, the kanji that the font file lacks and no recipe
    makes yet."""
    for row in rows:
        left = sorted((c for c, code in book.codes.items()
                       if row_of(code) == row and not book.in_font(c) and c not in book.recipes),
                      key=lambda c: book.codes[c])
        if left:
            print("row %02X, %d: %s" % (row, len(left), " ".join(
                "%s %04X" % (c, book.codes[c]) for c in left)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--show", nargs="+", metavar="EXPR")
    parser.add_argument("--reference", nargs="+", metavar="ARG")
    parser.add_argument("--todo", nargs="*", metavar="ROW")
    args = parser.parse_args()
    try:
        book = Book()
        if args.todo is not None:
            todo(book, [int(r, 16) for r in args.todo] or range(0x21, 0x75))
            return 0
        if args.show:
            if len(args.show) < 2:
                parser.error("--show EXPR... OUT.png")
            show(book, args.show[:-1], args.show[-1])
            return 0
        glyphs = book.all()
    except RecipeError as e:
        print("make-kanji-glyphs: %s" % e, file=sys.stderr)
        return 1
    problems = problems_of(book, glyphs)
    for p in problems:
        print("make-kanji-glyphs: " + p, file=sys.stderr)
    if problems:
        return 1
    if args.reference:
        rows = [int(r, 16) for r in args.reference[1:]] or sorted(book.rows)
        draw_reference(book, rows, args.reference[0])
        return 0
    problems = sheets(book, args.check)
    for p in problems:
        print("make-kanji-glyphs: " + p, file=sys.stderr)
    status = strokes.write_or_check(OUTPUT, render_file(book, glyphs), "make-kanji-glyphs",
                                  len(glyphs), args.check)
    return 1 if problems else status


if __name__ == "__main__":
    sys.exit(main())
