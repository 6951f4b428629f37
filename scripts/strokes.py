"""The built-in font's stroke alphabet (docs/font-format.md), the geometry the
glyph generators build glyphs with, the font's own glyphs, grey-scale PNG
charts and the writing or checking of a generated font file, shared by
scripts/make-extra-glyphs.py, the modules it draws with, and
scripts/make-kanji-glyphs.py. Only the standard library is used."""

import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = os.path.join(ROOT, "data", "stroke-font.txt")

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


def transform(segments, fx=lambda x: x, fy=lambda y: y):
    """The segments with every point taken to (fx(x), fy(y)); a segment that
    the mapping shrinks to a point, or makes a repeat of another, is left
    out."""
    out = []
    seen = set()
    for (x1, y1), (x2, y2) in segments:
        a, b = (fx(x1), fy(y1)), (fx(x2), fy(y2))
        key = tuple(sorted((a, b)))
        if a != b and key not in seen:
            seen.add(key)
            out.append((a, b))
    return out


def bounds(segments):
    """(left, right, bottom, top) of the segments' points."""
    xs = [p[0] for s in segments for p in s]
    ys = [p[1] for s in segments for p in s]
    return min(xs), max(xs), min(ys), max(ys)


def bottom(segments):
    return min(min(a[1], b[1]) for a, b in segments)


def right(segments):
    return max(max(a[0], b[0]) for a, b in segments)


def mirror_x(segments, axis):
    """The segments reflected about the vertical line x = axis / 2."""
    return [((axis - a[0], a[1]), (axis - b[0], b[1])) for a, b in segments]


def top(segments):
    return max(max(a[1], b[1]) for a, b in segments)


def without_last(segments, n):
    return segments[: len(segments) - n]


def up_to(segments, height):
    """The segments that reach down to height or lower: a letter without the
    marks drawn above it."""
    return [s for s in segments if min(s[0][1], s[1][1]) <= height]


# The font's codes 1A20-1A7F hold U+00A0-U+00FF in order, except that seven
# of them hold other characters of the Latin sets in those places.
IN_PLACE_OF = {"€": "¤", "Š": "¦", "š": "´", "ž": "¸", "Œ": "¼", "œ": "½", "Ÿ": "¾"}


def jis_codes(sources=("JIS", "CP932", "EXTRA")):
    """character -> JIS X 0208 code, from the library's table: the rows of
    those sources (JIS X 0208's own characters, the Windows code page's
    other code points, a few forms other converters use)."""
    out = {}
    with open(os.path.join(ROOT, "data", "jis0208-unicode.txt"), encoding="ascii") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            if fields[3] in sources:
                out.setdefault(chr(int(fields[0], 16)), int(fields[2], 16))
    return out


class Font:
    def __init__(self, path):
        self.glyphs = load_font(path)
        self.codes = jis_codes()

    def jis(self, c):
        """The font's JIS X 0208 glyph of c."""
        return self.segments(self.codes[c])

    def segments(self, code):
        return decode(self.glyphs[code])

    def char(self, c):
        return self.segments(ord(c))

    def latin1(self, c):
        """The glyph the font draws at 1A20-1A7F for c."""
        return self.segments(0x1A20 + ord(IN_PLACE_OF.get(c, c)) - 0xA0)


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

