#!/usr/bin/python3
"""The demo page tested in headless Chromium.

Serves the built page on 127.0.0.1, opens it with fixed texts and settings
given in the URL, and waits for the page to post its verdict and its canvas
(canvas.toDataURL). The pixels are then checked against the layout worked out
here from the advances: strokes are lit in every glyph's cell, nothing is lit
in the blank cells between words or anywhere outside the text, edges carry
intermediate coverage. Fails when the page reports an error or posts nothing
in time. Only the browser's own process group is ever stopped.

A font file is served from web/test/fonts under /fonts/ (the page loads one
given as ?font=URL).

Usage: browser_test.py PAGE_DIR OUT_DIR [--screenshot PNG]
"""

import argparse
import base64
import gzip
import http.server
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

CHROMIUM = "chromium"
TIMEOUT_S = 90
WINDOW = (1024, 768)
PAGE_FILES = ("index.html", "demo.js", "qvstroke-web.js", "qvstroke-web.wasm")

# Layout rules of the library's texts, in font units.
SINGLE_ADVANCE = 18
DOUBLE_ADVANCE = 34
LINE_PITCH = 34
GLYPH_OFFSET_X = 2
CELL_WIDTH = 30
CELL_HEIGHT = 32
FONTS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts")


class Failure(Exception):
    pass


# --- PNG ------------------------------------------------------------------

def decode_png(data):
    """8-bit RGB or RGBA, not interlaced: (width, height, rows of RGBA)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the canvas is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise Failure(f"unexpected PNG format: depth {depth}, colour type {color}")
    channels = 4 if color == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows, channels


class Canvas:
    """Coverage of the text colour at each pixel, 0 (background) to 1."""

    def __init__(self, png, background, color):
        self.width, self.height, rows, channels = decode_png(png)
        span = [c - b for c, b in zip(color, background)]
        scale = sum(s * s for s in span)
        self.coverage = []
        for row in rows:
            out = []
            for x in range(self.width):
                px = row[x * channels:x * channels + 3]
                out.append(sum((p - b) * s for p, b, s in zip(px, background, span)) / scale)
            self.coverage.append(out)

    def lit(self, x0, y0, x1, y1, threshold=0.25):
        """Pixels in [x0, x1) x [y0, y1) (clipped) with coverage above threshold."""
        x0, y0 = max(int(x0), 0), max(int(y0), 0)
        x1, y1 = min(int(x1), self.width), min(int(y1), self.height)
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1)
                if self.coverage[y][x] > threshold]

    def all_lit(self, threshold=0.25):
        return self.lit(0, 0, self.width, self.height, threshold)


# --- The test server --------------------------------------------------------

class Server:
    def __init__(self, page_dir):
        self.reports = {}
        self.forwards = {}
        self.timings = []
        self.served = []  # the paths of every GET, in order
        self.arrived = threading.Condition()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {".html": "text/html", ".js": "text/javascript",
                              ".wasm": "application/wasm", "": "application/octet-stream"}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=page_dir, **kwargs)

            def translate_path(self, path):
                # /fonts/NAME: the test's font files, beside the page's own.
                if path.startswith("/fonts/"):
                    return os.path.join(FONTS_DIR, os.path.basename(urllib.parse.urlparse(path).path))
                return super().translate_path(path)

            def do_GET(self):
                server.served.append(urllib.parse.urlparse(self.path).path)
                # /go/NAME: a page that goes on to the address kept under NAME,
                # for addresses too long for a command line.
                if self.path.startswith("/go/") and self.path[4:] in server.forwards:
                    body = ("<script>location.replace(" + json.dumps(server.forwards[self.path[4:]]) +
                            ")</script>").encode()
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                super().do_GET()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                self.send_response(204)
                self.end_headers()
                with server.arrived:
                    server.reports[self.path] = json.loads(body)
                    server.arrived.notify_all()

            def log_message(self, *args):
                pass

            def handle(self):
                try:
                    super().handle()
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the browser went away or gave up on a request

        self.page_dir = page_dir
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def wait(self, path, timeout, browser):
        """The report posted to path; None after timeout seconds or when the
        browser exits first."""
        deadline = time.monotonic() + timeout
        with self.arrived:
            while path not in self.reports and time.monotonic() < deadline:
                if browser.process.poll() is not None:
                    break
                self.arrived.wait(1)
            return self.reports.get(path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless Chromium in a process group of its own."""

    def __init__(self, url, scale=1, extra=(), window=WINDOW):
        self.profile = tempfile.mkdtemp(prefix="qvstroke-chromium-")
        args = [CHROMIUM, "--headless=new", "--no-sandbox", f"--user-data-dir={self.profile}",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                "--no-default-browser-check", "--disable-extensions",
                f"--window-size={window[0]},{window[1]}", f"--force-device-scale-factor={scale}",
                *extra, url]
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, start_new_session=True)

    def wait(self, timeout):
        """True when the browser exited by itself within timeout seconds."""
        try:
            self.process.wait(timeout=timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        group = self.process.pid  # the session leader's pid names its group
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                break
            try:
                self.process.wait(timeout=10)
                break
            except subprocess.TimeoutExpired:
                continue
        self.log.close()
        with open(self.log.name, "rb") as f:
            output = f.read().decode(errors="replace")
        shutil.rmtree(self.profile, ignore_errors=True)
        return output


# --- Expected layout ----------------------------------------------------------

def advance(ch):
    return SINGLE_ADVANCE if ord(ch) < 0x80 or 0xFF61 <= ord(ch) <= 0xFF9F else DOUBLE_ADVANCE


def horizontal_cells(text):
    """One line: (character, x, advance) of each character, x of its cell."""
    cells, pen = [], 0
    for ch in text:
        cells.append((ch, GLYPH_OFFSET_X + pen, advance(ch)))
        pen += advance(ch)
    return cells, pen


class Mapping:
    """Font units of an unturned text to canvas pixels (rows from the top)."""

    def __init__(self, canvas, scale, text_width, text_height):
        self.canvas, self.scale = canvas, scale
        self.w, self.h = text_width, text_height

    def x(self, u):
        return self.canvas.width / 2 + (u - self.w / 2) * self.scale

    def y(self, v):
        return self.canvas.height / 2 - (v - self.h / 2) * self.scale

    def box(self, u0, v0, u1, v1, grow=0.0):
        """Pixel box [x0, x1) x [y0, y1) of a font-unit box, grown by grow pixels."""
        return (self.x(u0) - grow, self.y(v1) - grow, self.x(u1) + grow, self.y(v0) + grow)


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_common(canvas, mapping, line_width):
    """Nothing lit outside the text rectangle; anti-aliased edges."""
    lit = canvas.all_lit()
    check(lit, "nothing is drawn")
    x0, y0, x1, y1 = mapping.box(0, 0, mapping.w, mapping.h, grow=line_width / 2 + 2)
    stray = [p for p in lit if not (x0 <= p[0] < x1 and y0 <= p[1] < y1)]
    check(not stray, f"{len(stray)} pixels lit outside the text, first at {stray[:3]}")
    partial = sum(1 for row in canvas.coverage for c in row if 0.1 < c < 0.9)
    check(partial > len(lit) / 20, f"edges are not anti-aliased ({partial} partial pixels)")
    return lit


def text_frame(report, canvas, width, height, scale, line_width):
    """Checks the extent the page reports and that nothing is lit outside it;
    the mapping of the text's frame to the canvas and the lit pixels."""
    check(abs(report["textWidth"] - width) < 1e-3 and abs(report["textHeight"] - height) < 1e-3,
          f"the text measures {report['textWidth']} x {report['textHeight']}, expected "
          f"{width} x {height}")
    m = Mapping(canvas, scale, width, height)
    return m, check_common(canvas, m, line_width)


def check_stroked(canvas, box, scale, line_width, what):
    check(len(canvas.lit(*box)) >= 4 * scale * line_width, f"{what} has no strokes in {box}")


def check_blank(canvas, box, what):
    check(not canvas.lit(*box), f"{what} is lit, in {box}")


def check_horizontal(report, canvas, text, scale, line_width):
    cells, width = horizontal_cells(text)
    m, lit = text_frame(report, canvas, width, LINE_PITCH, scale, line_width)
    margin = line_width / 2 + 1
    for i, (ch, x, adv) in enumerate(cells):
        if ch != " ":
            check_stroked(canvas, m.box(x, 0, x + CELL_WIDTH, CELL_HEIGHT, grow=margin), scale,
                          line_width, f"glyph {i} ({ch})")
    # The blank run between words: from the end of the glyph before it to the
    # start of the glyph after it.
    for i, (ch, x, adv) in enumerate(cells):
        if ch == " " and cells[i - 1][0] != " ":
            end = i
            while cells[end][0] == " ":
                end += 1
            prev_x = cells[i - 1][1]
            check_blank(canvas, m.box(prev_x + CELL_WIDTH, 0, cells[end][1], CELL_HEIGHT,
                                      grow=-margin), "the blank between words")
    # The strokes reach both ends of the text.
    xs = [p[0] for p in lit]
    check(min(xs) < m.x(cells[0][1] + CELL_WIDTH / 2) and max(xs) > m.x(cells[-1][1] + 8),
          "the strokes do not span the text")


def check_lines(report, canvas, lines, scale, line_width, align="start", wrap=0):
    """Lines of double-byte characters, wrapped as lines says, aligned within
    wrap (or the longest line)."""
    check(report["lineCount"] == len(lines), f"{report['lineCount']} lines, expected {lines}")
    longest = DOUBLE_ADVANCE * max(len(l) for l in lines)
    width = longest if align == "start" else max(longest, wrap)
    height = LINE_PITCH * len(lines)
    m, _ = text_frame(report, canvas, width, height, scale, line_width)
    margin = line_width / 2 + 1
    for k, line in enumerate(lines):
        bottom = height - LINE_PITCH * (k + 1)
        # The line's cells are stroked; the room before and after it is blank.
        start = {"start": 0, "center": 0.5, "end": 1}[align] * (width - DOUBLE_ADVANCE * len(line))
        end = start + DOUBLE_ADVANCE * len(line)
        for i, ch in enumerate(line):
            x = GLYPH_OFFSET_X + start + DOUBLE_ADVANCE * i
            check_stroked(canvas, m.box(x, bottom, x + CELL_WIDTH, bottom + CELL_HEIGHT,
                                        grow=margin), scale, line_width,
                          f"line {k}, character {i} ({ch})")
        for u0, u1 in ((0, start), (end, width)):
            if u1 > u0:
                check_blank(canvas, m.box(u0, bottom, u1, bottom + LINE_PITCH, grow=-margin),
                            f"line {k} outside its characters, from {u0} to {u1}")


def check_vertical(report, canvas, text, per_column, scale, line_width):
    """Columns of per_column double-byte characters, the first at the right."""
    columns = [text[i:i + per_column] for i in range(0, len(text), per_column)]
    check(report["lineCount"] == len(columns),
          f"{report['lineCount']} columns, expected {len(columns)}")
    width, height = LINE_PITCH * len(columns), DOUBLE_ADVANCE * per_column
    m, _ = text_frame(report, canvas, width, height, scale, line_width)
    margin = line_width / 2 + 1
    for c, column in enumerate(columns):
        left = width - LINE_PITCH * (c + 1)
        for k in range(per_column):
            top = height - DOUBLE_ADVANCE * k
            if k < len(column):
                check_stroked(canvas, m.box(left, top - DOUBLE_ADVANCE, left + LINE_PITCH, top,
                                            grow=margin), scale, line_width,
                              f"column {c}, character {k} ({column[k]})")
            else:
                check_blank(canvas, m.box(left, top - DOUBLE_ADVANCE, left + LINE_PITCH, top,
                                          grow=-margin), f"column {c} below its end")


# --- Cases ----------------------------------------------------------------------

WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def case_url(port, name, fragment=None, **settings):
    query = urllib.parse.urlencode({"report": "/report/" + name, "ui": "0", "bg": "ffffff",
                                    "color": "000000", **settings})
    hash_part = "#" + urllib.parse.urlencode(fragment) if fragment else ""
    return f"http://127.0.0.1:{port}/index.html?{query}{hash_part}"


def open_page(server, url, name, scale=1, window=WINDOW, extra=()):
    """Opens url in a browser of its own and waits for the report the page
    posts to /report/name; fails on a timeout, a browser that exits first or
    a report that is not ok. An address longer than one command-line
    argument may be is reached through the server's forwarding page."""
    if len(url) > 100000:
        server.forwards[name] = url
        url = f"http://127.0.0.1:{server.port}/go/{name}"
    browser = Browser(url, scale, extra, window)
    try:
        report = server.wait("/report/" + name, TIMEOUT_S, browser)
        exited = browser.process.poll() is not None
    finally:
        output = browser.close()
    if report is None:
        print(output[-4000:], file=sys.stderr)
        raise Failure(f"{name}: the page posted no verdict " +
                      ("before the browser exited" if exited else f"within {TIMEOUT_S} s"))
    check(report["ok"], f"{name}: the page reports: {report['error']}")
    return report


def run_case(server, out_dir, name, settings, scale=1, fragment=None):
    """Opens the page with settings (in the query, and fragment in the
    fragment); the page's report and its canvas. Keeps the page's start-up
    times in server.timings."""
    report = open_page(server, case_url(server.port, name, fragment, **settings), name, scale)
    server.timings.append(dict(report["milestones"], firstFrame=report["firstFrameMs"]))
    png = base64.b64decode(report["image"].split(",", 1)[1])
    with open(os.path.join(out_dir, name + ".png"), "wb") as f:
        f.write(png)
    canvas = Canvas(png, WHITE, BLACK)
    viewport = report["viewport"]
    check(report["devicePixelRatio"] == scale, f"{name}: device pixel ratio "
          f"{report['devicePixelRatio']}, expected {scale}")
    check(viewport[0] == WINDOW[0] and 0.5 * WINDOW[1] < viewport[1] <= WINDOW[1],
          f"{name}: the page's viewport is {viewport}, in a window of {WINDOW}")
    check((canvas.width, canvas.height) == (viewport[0] * scale, viewport[1] * scale),
          f"{name}: the canvas is {canvas.width} x {canvas.height}, not the viewport "
          f"{viewport} at device pixel ratio {scale}")
    return report, canvas


def dump_dom(url):
    """The page's DOM after it has run to rest (Chromium's virtual time)."""
    browser = Browser(url, 1, ["--dump-dom", "--virtual-time-budget=15000"])
    exited = browser.wait(TIMEOUT_S)
    output = browser.close()
    check(exited, f"the browser did not finish with {url}")
    return output


def check_settings(server, out_dir):
    """Settings from the fragment, long texts, bad values, the report target
    and fit to view."""
    # The fragment's settings win over the query's, and the page writes its
    # settings back into the fragment.
    report, canvas = run_case(server, out_dir, "fragment", {"mode": "horizontal", "zoom": 1},
                              fragment={"text": "縦書きの文", "zoom": 3, "lw": 2, "wrap": 102,
                                        "mode": "vertical"})
    check_vertical(report, canvas, "縦書きの文", 3, 3, 2)
    # What the page wrote holds the query's colours too, and not its mode.
    written = urllib.parse.parse_qs(report["fragment"].lstrip("#"))
    check(written.get("mode") == ["vertical"] and written.get("wrap") == ["102"] and
          written.get("bg") == ["ffffff"] and written.get("color") == ["000000"],
          f"fragment: the page wrote {report['fragment']!r}")
    print("browser: settings from the fragment ok")

    # 20,000 characters: about 180 KB in the fragment, which is never sent
    # to the server (in the query the server answers 414).
    long_text = "吾輩は猫である。" * 2500
    report, _ = run_case(server, out_dir, "long", {"wrap": 600}, fragment={"text": long_text})
    check(report["replaced"] == 0 and report["lineCount"] >= 20000 * 34 // 600,
          f"long: {report['lineCount']} lines, {report['replaced']} replaced")
    check(report["settings"]["text"] == long_text, "long: the text arrived changed")
    print("browser: a 20,000-character text in the fragment ok")

    # Each bad value falls back to its default, and a notice names it.
    bad = {"color": "red", "zoom": "0", "wrap": "abc", "lw": "1000", "turnx": "-300",
           "mode": "sideways", "hanging": "yes", "text": "ABC"}
    report, canvas = run_case(server, out_dir, "bad-settings", bad)
    defaults = {"color": "#1a3f8f", "zoom": 1.4, "wrap": 560, "lineWidth": 1.5, "turnX": 0,
                "mode": "horizontal", "hanging": False}
    for key, value in defaults.items():
        check(report["settings"][key] == value,
              f"bad-settings: {key} is {report['settings'][key]!r}, not the default {value!r}")
    for name in ("color=red", "zoom=0", "wrap=abc", "lw=1000", "turnx=-300", "mode=sideways",
                 "hanging=yes"):
        check(any(n.startswith(name + " ignored") for n in report["notices"]),
              f"bad-settings: no notice names {name}: {report['notices']}")
    check(canvas.all_lit(), "bad-settings: nothing is drawn")
    print("browser: bad settings fall back, each named ok")

    # A report target of another origin (localhost is not 127.0.0.1) gets
    # nothing; the page says why.
    foreign = f"http://localhost:{server.port}/report/foreign"
    query = urllib.parse.urlencode({"report": foreign, "text": "ABC"})
    dom = dump_dom(f"http://127.0.0.1:{server.port}/index.html?{query}")
    check("/report/foreign" not in server.reports, "foreign: the page posted to another origin")
    check("reports go to this page's own address only" in dom,
          "foreign: the page does not say why it posts nothing")
    print("browser: reports to other origins refused ok")

    # Opened as a file, the page says to serve it.
    dom = dump_dom("file://" + os.path.abspath(os.path.join(server.page_dir, "index.html")))
    check("This page must be served, not opened as a file" in dom,
          "file: the page opened from file:// does not say what to do")
    print("browser: file:// says what to do ok")

    # Fit to view: a text shown tiny fills most of the view's height or width.
    report, canvas = run_case(server, out_dir, "fit", {"text": "漢字ABC", "zoom": 0.2,
                                                       "lw": 2, "wrap": 0, "turny": 40,
                                                       "fit": 1})
    lit = canvas.all_lit()
    check(lit, "fit: nothing is drawn")
    width = max(p[0] for p in lit) - min(p[0] for p in lit)
    height = max(p[1] for p in lit) - min(p[1] for p in lit)
    check(0.8 * canvas.width <= width <= 0.95 * canvas.width or
          0.8 * canvas.height <= height <= 0.95 * canvas.height,
          f"fit: the text spans {width} x {height} px of {canvas.width} x {canvas.height}")
    check(report["settings"]["turnY"] == 0, "fit: the text is still turned")
    print("browser: fit to view ok")


def check_fonts(server, out_dir):
    """A font file the address names leads the built-in font, its own
    advances and kerning in place; one that cannot be had or read leaves the
    built-in font and says why; proportional Latin."""
    # The fixture: H 600, I 200, A 500, V 500 units of 1,000 to the em (32
    # font units), A V kerned 100 closer, the space 300; lines an em apart.
    k = 32 / 1000
    text = "HIAV 日本"
    report, canvas = run_case(server, out_dir, "font", {"text": text, "zoom": 3, "lw": 2,
                                                        "wrap": 0, "font": "/fonts/fixture.svg"})
    font = report["font"]
    check(font["name"] == "Web Fixture" and font["format"] == "SVG" and font["glyphs"] == 5 and
          font["error"] == "", f"font: the page reports {font}")
    pens = {"H": 0, "I": 600 * k, "A": 800 * k, "V": 1200 * k, "日": 2000 * k, "本": 2000 * k + 34}
    width = 2000 * k + 2 * DOUBLE_ADVANCE
    check(abs(report["textWidth"] - width) < 1e-3 and abs(report["textHeight"] - 32) < 1e-3,
          f"font: the text measures {report['textWidth']} x {report['textHeight']}, expected "
          f"{width} x 32")
    m = Mapping(canvas, 3, width, 32)
    # The built-in kanji reach 2 units above the fixture's ascent: nothing
    # else is drawn outside the frame.
    x0, y0, x1, y1 = m.box(0, 0, width, 34, grow=2 / 2 + 2)
    stray = [p for p in canvas.all_lit() if not (x0 <= p[0] < x1 and y0 <= p[1] < y1)]
    check(not stray, f"font: {len(stray)} pixels lit outside the text, first at {stray[:3]}")
    baseline = 6.4  # 0.2 em above the foot: the fixture's descent
    margin = 2 / 2 + 1
    for ch, right in (("H", 500), ("I", 100), ("A", 500), ("V", 500)):
        x = pens[ch]
        check_stroked(canvas, m.box(x, baseline, x + right * k, baseline + 700 * k, grow=margin),
                      3, 2, f"font: {ch}")
    for ch in "日本":
        x = pens[ch] + GLYPH_OFFSET_X
        check_stroked(canvas, m.box(x, baseline - 3, x + CELL_WIDTH, baseline - 3 + CELL_HEIGHT,
                                    grow=margin), 3, 2, f"font: {ch} of the built-in font")
    # Between H's right stem and I's: blank.
    check_blank(canvas, m.box(500 * k, baseline, 700 * k, baseline + 700 * k, grow=-margin),
                "font: the room between H and I")
    # V's left arm starts at its pen, 100 units left of A's right foot.
    top = baseline + 700 * k
    check(canvas.lit(*m.box(pens["V"], top - 1, pens["V"] + 1, top, grow=margin)),
          "font: V is not kerned against A")
    print("browser: a font from the address, kerned, ahead of the built-in font ok")

    for name, url, says in (("font-missing", "/fonts/no-such-font.svg", "404"),
                            ("font-not-a-font", "/index.html", "not a font of a known format")):
        report, canvas = run_case(server, out_dir, name, {"text": "ABC", "zoom": 3, "lw": 2,
                                                          "wrap": 0, "font": url})
        check(says in report["font"]["error"] and report["font"]["glyphs"] == 0,
              f"{name}: the page reports {report['font']}")
        check_horizontal(report, canvas, "ABC", 3, 2)
    print("browser: a font that cannot be had or read leaves the built-in font, and says why ok")

    report, canvas = run_case(server, out_dir, "proportional", {"text": "illicit", "zoom": 3,
                                                                "lw": 2, "wrap": 0, "prop": 1})
    text_frame(report, canvas, 98, LINE_PITCH, 3, 2)
    print("browser: proportional Latin ok")


def save_screenshot(server, path):
    """The demo page, controls and all, set vertically and turned a little, from
    Chromium's own capture."""
    path = os.path.abspath(path)
    if os.path.exists(path):
        os.unlink(path)
    query = "mode=vertical&wrap=340&zoom=1.6&turnx=12&turny=-28"
    browser = Browser(f"http://127.0.0.1:{server.port}/index.html?{query}", 1,
                      [f"--screenshot={path}", "--hide-scrollbars", "--virtual-time-budget=10000"],
                      window=(1280, 720))
    exited = browser.wait(TIMEOUT_S)
    output = browser.close()
    if not exited or not os.path.exists(path):
        print(output[-4000:], file=sys.stderr)
        raise Failure("no screenshot of the demo page")
    print(f"browser: wrote {path}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--screenshot", help="also save the demo page as it opens")
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    server = Server(args.page_dir)
    try:
        text = "漢字  ABC かな"
        for name, scale in (("horizontal", 1), ("horizontal-dpr2", 2)):
            report, canvas = run_case(server, args.out_dir, name,
                                      {"text": text, "zoom": 3, "lw": 2, "wrap": 0}, scale)
            check_horizontal(report, canvas, text, 3 * scale, 2 * scale)
            print(f"browser: {name} ok, first frame {report['firstFrameMs']:.0f} ms")

        # 。 may not start a line: it pulls う onto the next one.
        report, canvas = run_case(server, args.out_dir, "wrapped",
                                  {"text": "あいう。えお", "zoom": 3, "lw": 2, "wrap": 102})
        check_lines(report, canvas, ["あい", "う。え", "お"], 3, 2)
        print("browser: wrapped ok")

        report, canvas = run_case(server, args.out_dir, "wrapped-end",
                                  {"text": "あいう。えお", "zoom": 3, "lw": 2, "wrap": 136,
                                   "align": "end"})
        check_lines(report, canvas, ["あいう。", "えお"], 3, 2, "end", 136)
        print("browser: wrapped, aligned at the end ok")

        report, canvas = run_case(server, args.out_dir, "vertical",
                                  {"text": "縦書きの文", "zoom": 3, "lw": 2, "wrap": 102,
                                   "mode": "vertical"})
        check_vertical(report, canvas, "縦書きの文", 3, 3, 2)
        print("browser: vertical ok")

        report, canvas = run_case(server, args.out_dir, "missing",
                                  {"text": "A\U0001F600B\uD55CC\U0001F600", "wrap": 0})
        check(report["replaced"] == 3 and report["missing"] == "\U0001F600\uD55C",
              f"missing: replaced {report['replaced']} ({report['missing']!r}), expected 3")
        check(canvas.all_lit(), "missing: nothing is drawn")
        print("browser: missing characters ok")

        report, canvas = run_case(server, args.out_dir, "past-shift-jis",
                                  {"text": "\u00e9 \u00df \u20ac \U00020B9F \u0152", "wrap": 0})
        check(report["replaced"] == 0 and report["missing"] == "",
              f"past Shift_JIS: replaced {report['replaced']} ({report['missing']!r}), expected 0")
        check(canvas.all_lit(), "past Shift_JIS: nothing is drawn")
        print("browser: characters past Shift_JIS ok")

        report, canvas = run_case(server, args.out_dir, "turned",
                                  {"text": text, "zoom": 3, "lw": 2, "wrap": 0, "turny": 50})
        lit = canvas.all_lit()
        cells, width = horizontal_cells(text)
        span = max(p[0] for p in lit) - min(p[0] for p in lit)
        check(lit and span < width * 3 * 0.8, f"turned: the text spans {span} px, not foreshortened")
        print("browser: turned ok")
        check_settings(server, args.out_dir)
        check_fonts(server, args.out_dir)
        if args.screenshot:
            save_screenshot(server, args.screenshot)
    finally:
        server.close()

    sizes = {f: os.path.getsize(os.path.join(args.page_dir, f)) for f in PAGE_FILES}
    zipped = {f: len(gzip.compress(open(os.path.join(args.page_dir, f), "rb").read(), 9))
              for f in PAGE_FILES}
    print("browser: page bytes " + ", ".join(f"{f} {sizes[f]}" for f in PAGE_FILES))
    print(f"browser: page total {sum(sizes.values())} bytes, gzip -9 {sum(zipped.values())} bytes")
    median = {k: statistics.median(t[k] for t in server.timings) for k in server.timings[0]}
    print(f"browser: navigation to first frame, median of {len(server.timings)}: "
          f"{median['firstFrame']:.0f} ms (wasm ready {median['wasmReady']:.0f} ms, WebGL "
          f"context and font {median['started']:.0f} ms)")
    check(sum(sizes.values()) <= 1 << 20, "the page is larger than 1 MB")
    print("browser: all checks passed")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        print(f"browser test FAILED: {e}", file=sys.stderr)
        sys.exit(1)
