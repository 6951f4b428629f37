#!/usr/bin/python3
"""The three.js package in headless Chromium.

Serves the bundled pages (scripts/three.sh) on 127.0.0.1 and opens each test
case of test/cases.html, which draws a three.js scene with the package's
objects and posts its canvas and figures. The pixels are checked here
against what the scene should show, worked out on its own: where labels'
anchors project and how big they are, what a box hides, where the vertical
block's exported segments lie. Fails when a case reports an error or posts
nothing in time (a timeout or a browser that exits first). With --compare it
also measures the package against troika-three-text (compare.py).

Usage: three_test.py SITE_DIR OUT_DIR [--compare] [--screenshot PNG]
"""

import argparse
import base64
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "test"))
import browser_test as bt  # noqa: E402  (the demo page's test: server, browser, PNG)
from browser_test import Failure, check  # noqa: E402

WINDOW = (640, 480)


def run(server, out_dir, case, scale=1, **query):
    """Opens one case; its report, with each image posted decoded to pixels."""
    name = case if scale == 1 else f"{case}-dpr{scale}"
    params = "&".join(f"{k}={v}" for k, v in {"case": case, "report": "/report/" + name,
                                                **query}.items())
    report = bt.open_page(server, f"http://127.0.0.1:{server.port}/test/cases.html?{params}",
                          name, scale, WINDOW)
    check(report["devicePixelRatio"] == scale, f"{name}: device pixel ratio "
          f"{report['devicePixelRatio']}, expected {scale}")
    for key in ("image", "first", "second", "third"):
        if key in report:
            png = base64.b64decode(report[key].split(",", 1)[1])
            with open(os.path.join(out_dir, f"{name}-{key}.png"), "wb") as f:
                f.write(png)
            report[key] = Pixels(png)
            check((report[key].width, report[key].height) == (WINDOW[0] * scale,
                                                              WINDOW[1] * scale),
                  f"{name}: the canvas is {report[key].width} x {report[key].height}")
    return report


class Pixels:
    def __init__(self, png):
        self.png = png
        self.width, self.height, rows, ch = bt.decode_png(png)
        self.rgb = [[tuple(row[x * ch:x * ch + 3]) for x in range(self.width)] for row in rows]

    def count(self, box, kind):
        """Pixels of a kind ('dark', 'red', 'white') in box (x0, y0, x1, y1), clipped."""
        x0, y0 = max(int(box[0]), 0), max(int(box[1]), 0)
        x1, y1 = min(int(math.ceil(box[2])), self.width), min(int(math.ceil(box[3])), self.height)
        test = {"dark": lambda p: max(p) < 110,
                "red": lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60,
                "white": lambda p: min(p) > 245}[kind]
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.rgb[y][x]))

    def dark_extent(self, box):
        """Bounding box (x0, y0, x1, y1) of the dark pixels in box, or None."""
        xs, ys = [], []
        for y in range(max(int(box[1]), 0), min(int(box[3]), self.height)):
            for x in range(max(int(box[0]), 0), min(int(box[2]), self.width)):
                if max(self.rgb[y][x]) < 110:
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def segment_extent(segments):
    """(u0, v0, u1, v1): the extent of segments (8 floats each), font units."""
    us = [segments[i + k] for i in range(0, len(segments), 8) for k in (0, 2)]
    vs = [segments[i + k] for i in range(0, len(segments), 8) for k in (1, 3)]
    return min(us), min(vs), max(us), max(vs)


FRACTION_X = {"left": 0, "center": 0.5, "right": 1}
FRACTION_Y = {"bottom": 0, "middle": 0.5, "top": 1}


def check_labels(report, scale):
    """Each label stands at its anchor's projection, the same size near and far."""
    w, h = WINDOW
    f = 1 / math.tan(math.radians(report["fov"]) / 2)
    ppu = report["fontSize"] * scale / 34
    half = report["lineWidth"] * scale / 2
    u0, v0, u1, v1 = segment_extent(report["segments"])
    img = report["image"]
    sizes = []
    for (x, y, z), (ax, ay) in zip(report["anchors"], report["aligns"]):
        d = report["distance"] - z
        px = (f * (h / w) * x / d + 1) / 2 * w * scale
        py = (1 - f * y / d) / 2 * h * scale
        # The block of one full-width character is 34 x 34.
        dx, dy = FRACTION_X[ax] * 34, FRACTION_Y[ay] * 34
        want = (px + (u0 - dx) * ppu - half, py - (v1 - dy) * ppu - half,
                px + (u1 - dx) * ppu + half, py - (v0 - dy) * ppu + half)
        got = img.dark_extent((want[0] - 12, want[1] - 12, want[2] + 12, want[3] + 12))
        check(got is not None, f"labels: nothing drawn at anchor {(x, y, z)}, around {want}")
        off = max(abs(g - e) for g, e in zip(got, want))
        check(off <= 2, f"labels: the label at {(x, y, z)} covers {got}, expected {want}")
        sizes.append((got[2] - got[0], got[3] - got[1]))
    check(img.count((0, 0, img.width, img.height), "dark") <=
          sum((s[0] + 2) * (s[1] + 2) for s in sizes), "labels: dark pixels away from the labels")
    check(report["drawCalls"] == 1, f"labels: {report['drawCalls']} draw calls for one object")
    return sizes


def check_occlusion(report):
    img = report["image"]
    r = 12  # half a label, CSS pixels
    around = lambda p: (p[0] - r, p[1] - r, p[0] + r, p[1] + r)  # noqa: E731
    check(img.count(around(report["behind"]), "dark") == 0,
          "occlusion: a depth-tested label behind the box shows through it")
    check(img.count(around(report["behind"]), "red") > 0.9 * (2 * r) ** 2,
          "occlusion: the box is not drawn over the hidden label")
    check(img.count(around(report["beside"]), "dark") > 20,
          "occlusion: the label beside the box is not drawn")
    check(img.count(around(report["onTop"]), "dark") > 20,
          "occlusion: the label drawn on top is hidden by the box")
    # The text behind the box's top edge: seen above the box, hidden on it.
    (tx0, ty0), (tx1, ty1) = report["textBox"]
    (bx0, by0), (bx1, by1) = report["boxTopLeft"], report["boxBottomRight"]
    above = (tx0, ty0, tx1, by0 - 2)
    behind = (max(tx0, bx0) + 2, by0 + 2, min(tx1, bx1) - 2, ty1)
    check(behind[3] - behind[1] > 10 and above[3] - above[1] > 10,
          f"occlusion: the text does not straddle the box's edge: {report['textBox']}")
    check(img.count(above, "dark") > 50, f"occlusion: the text above the box is not drawn {above}")
    check(img.count(behind, "dark") == 0, f"occlusion: the text shows through the box {behind}")


def check_vertical(report, text, scale):
    """Drawn as the library's block: columns of the right cells, and the
    pixels are the exported segments' and no others."""
    canvas = bt.Canvas(report["image"].png, bt.WHITE, bt.BLACK)
    bt.check_vertical(report, canvas, text, 3, 3 * scale, 2 * scale)
    s = report["segments"]
    ppu = 3 * scale
    cx, cy = canvas.width / 2, canvas.height / 2
    w, h = report["textWidth"], report["textHeight"]
    to_px = lambda u, v: (cx + (u - w / 2) * ppu, cy - (v - h / 2) * ppu)  # noqa: E731
    lines = [(*to_px(s[i], s[i + 1]), *to_px(s[i + 2], s[i + 3])) for i in range(0, len(s), 8)]
    for k, (x0, y0, x1, y1) in enumerate(lines):
        for t in (0, 0.25, 0.5, 0.75, 1):
            x, y = int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t)
            check(max(canvas.coverage[yy][xx] for yy in (y - 1, y, y + 1) for xx in (x - 1, x, x + 1))
                  > 0.5, f"vertical: segment {k} is not drawn at {(x, y)}")

    def distance(px, py, seg):
        x0, y0, x1, y1 = seg
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / max(dx * dx + dy * dy, 1e-9)))
        return math.hypot(px - x0 - t * dx, py - y0 - t * dy)
    reach = scale * 2 / 2 + 1.5
    stray = [(x, y) for x, y in canvas.all_lit(0.1)
             if min(distance(x + 0.5, y + 0.5, seg) for seg in lines) > reach]
    check(not stray, f"vertical: {len(stray)} pixels lit away from every segment, {stray[:4]}")


def check_dispose(report):
    for kind in ("Texture", "VertexArray", "Program"):
        made = report["drawn"][kind] - report["before"][kind]
        check(made > 0, f"dispose: the objects made no {kind} ({report['drawn']})")
    leaked = {k: report["after"][k] - report["before"][k] for k in report["before"]}
    check(all(v == 0 for v in leaked.values()), f"dispose: left behind {leaked}")
    check(report["geometries"] == 0 and report["programs"] == 0,
          f"dispose: three.js still holds {report['geometries']} geometries and "
          f"{report['programs']} programs")
    return report["drawn"], report["before"]


def check_update(report):
    s = report["scale"]
    w, h = WINDOW
    px = lambda x, y: (x + w / 2, h / 2 - y)  # noqa: E731
    first, second = report["first"], report["second"]
    ox, oy = px(*report["textOrigin"])
    row = (ox, oy - 34 * s, ox + 400, oy)
    a = first.dark_extent(row)
    b = second.dark_extent(row)
    check(a and b, "update: the text is not drawn")
    check(a[2] - ox < 40 and b[2] - ox > (5 * 18 + 2) * s,
          f"update: the text reaches {a[2] - ox} px, then {b[2] - ox} px")
    check(report["firstWidth"] == 18 * s and report["secondWidth"] == 6 * 18 * s,
          f"update: widths {report['firstWidth']}, {report['secondWidth']}")

    def cell(x, y, n):  # n full-width cells from (x, y) up and right, pixels, inset by 1
        (x0, y0), (x1, y1) = px(x, y + 34 * s), px(x + 34 * s * n, y)
        return (x0 + 1, y0 + 1, x1 - 1, y1 - 1)
    for name, img, where, n, drawn in (
            ("moved label, before", first, report["movedFrom"], 1, True),
            ("moved label, after", second, report["movedFrom"], 1, False),
            ("moved label at its new place", second, report["movedTo"], 2, True),
            ("removed label, before", first, report["removedAt"], 1, True),
            ("removed label, after", second, report["removedAt"], 1, False)):
        found = img.count(cell(*where, n), "dark")
        check((found > 30) == drawn, f"update: {name}: {found} dark pixels")
    x = px(*report["movedTo"])[0] + 34 * s * 1.5
    check(second.count((x - 10, 0, x + 10, h), "dark") > 10,
          "update: the moved label's new second character is not drawn")


def check_reports(report):
    """Counts over all labels; a clone keeps its own text and size."""
    check(report["counts"] == [3, "\U0001F600\U0001F601", 3],
          f"reports: the labels' replaced count and characters {report['counts']}")
    c = report["clone"]
    check(c["source"] == ["ロ", 34, 34, 0, c["source"][4]] and c["source"][4] > 0,
          f"reports: the cloned text changed with its clone: {c['source']}")
    check(c["copy"][:4] == ["ロロロ\U0001F600", 68, 2 * (3 * 34 + 18), 1],
          f"reports: the clone {c['copy']}")
    check(c["after"][0][:3] == ["ロロ", 34, 68] and c["after"][1] == c["copy"],
          f"reports: changing the source changed the clone: {c['after']}")


def check_remove(report):
    s = report["scale"]
    w, h = WINDOW
    px = lambda x, y: (x + w / 2, h / 2 - y)  # noqa: E731

    def cell(x, y):  # a full-width cell from (x, y) up and right, inset by 1
        (x0, y0), (x1, y1) = px(x, y + 34 * s), px(x + 34 * s, y)
        return (x0 + 1, y0 + 1, x1 - 1, y1 - 1)
    for name, img, where, drawn in (
            ("kept label, first", report["first"], report["kept"], True),
            ("removed label, first", report["first"], report["removedAt"], True),
            ("kept label, after the removal", report["second"], report["kept"], True),
            ("removed label, after the removal", report["second"], report["removedAt"], False),
            ("kept label, after clearLabels", report["third"], report["kept"], False)):
        found = img.count(cell(*where), "dark")
        check((found > 30) == drawn, f"remove: {name}: {found} dark pixels")


def check_target(report):
    """Target pixels: a 4-pixel line is 4 pixels wide (not 8 at ratio 2); the
    label's '|', 30 font units long at 34 pixels a line, is about 34 high."""
    check(report["pixelRatio"] == 2, f"target: the canvas's pixel ratio {report['pixelRatio']}")
    for name in ("text", "label"):
        width = report[name + "Stroke"]
        check(3 <= width <= 6, f"target: the {name}'s line is {width} pixels wide, not about 4")
    tb, lb = report["textBox"], report["labelBox"]
    check(tb and abs((tb[3] - tb[1]) - (29 * 3 + 4)) <= 3,
          f"target: the text's '|' spans {tb}, expected 91 pixels high")
    check(lb and abs((lb[3] - lb[1]) - (29 + 4)) <= 3,
          f"target: the label's '|' spans {lb}, expected 33 pixels high")


def check_translucent(report, scale):
    """At opacity 0.5 no pixel is darker than half, joins of a stroke
    included; only where two strokes meet (an end joined to no neighbour)
    may a pixel be blended twice. Each segment's ends are drawn, and the red
    label is red."""
    canvas = bt.Canvas(report["image"].png, bt.WHITE, bt.BLACK)
    s, ppu = report["segments"], report["scale"] * scale
    cx, cy = canvas.width / 2, canvas.height / 2
    w, h = report["textWidth"], report["textHeight"]
    to_px = lambda u, v: (cx + (u - w / 2) * ppu, cy - (v - h / 2) * ppu)  # noqa: E731
    loose, joins = [], 0
    for i in range(0, len(s), 8):
        for end, far in ((0, 4), (2, 6)):
            x, y = to_px(s[i + end], s[i + end + 1])
            check(canvas.coverage[int(y)][int(x)] > 0.4, f"translucent: segment {i // 8}'s end at "
                  f"{(x, y)} has coverage {canvas.coverage[int(y)][int(x)]:.2f}")
            if s[i + far] < -1e8:
                loose.append((x, y))
            else:
                joins += 1
    check(joins >= 6, f"translucent: only {joins} joined ends to check")
    reach = 6 * scale / 2 + 2
    bottom = int(cy + h / 2 * ppu + reach)  # the red label stands below
    dark = [(x, y, c) for y, row in enumerate(canvas.coverage[:bottom]) for x, c in enumerate(row)
            if c > 0.56 and not any(math.hypot(x - lx, y - ly) <= reach for lx, ly in loose)]
    check(not dark, f"translucent: {len(dark)} pixels blended twice, first {dark[:3]}")
    darkest = max(max(row) for row in canvas.coverage)
    check(darkest > 0.45, f"translucent: the darkest pixel has coverage {darkest:.2f}")
    lx, ly = report["label"]
    box = (cx + lx * scale - 40 * scale, cy - ly * scale - 40 * scale,
           cx + lx * scale + 40 * scale, cy - ly * scale + 40 * scale)
    check(report["image"].count(box, "red") > 30 * scale and report["image"].count(box, "dark") == 0,
          "translucent: the red label is not red")


def check_features(report):
    img = report["image"]
    w, h = WINDOW
    py = lambda y: h / 2 - y  # noqa: E731
    px = lambda x: x + w / 2  # noqa: E731
    ew, eh = report["extent"]
    # The pixel box of a text's frame whose lower-left corner is at (x, y).
    frame = lambda x, y: (px(x) - 2, py(y + eh) - 2, px(x + ew) + 2, py(y) + 2)  # noqa: E731
    clip = px(report["clipAt"])
    kept = img.dark_extent(frame(*report["clipped"]))
    check(kept and kept[0] < clip - 50, "features: the clipped text's kept part is not drawn")
    check(kept[2] <= clip + 1, f"features: the clipped text reaches {kept[2]}, past {clip}")
    check(img.count(frame(*report["fogged"]), "dark") == 0,
          "features: the text beyond the fog is still seen")
    check(img.count(frame(*report["near"]), "dark") > 100,
          "features: the text before the fog is not drawn")
    want_box = [[10 - 51, 20 - 68, 0], [10 + 51, 20, 0]]
    check(report["box"] == want_box, f"features: bounding box {report['box']}, expected {want_box}")
    (c, radius) = report["sphere"]
    # In the object's own space: the frame hangs below its top centre.
    check(c == [0, -34, 0] and abs(radius - math.hypot(51, 34)) < 1e-4,
          f"features: bounding sphere {report['sphere']}")
    hit, hit2, miss = report["hits"]
    check(hit == [5, [10, 19, 0]] and hit2 is not None and miss is None,
          f"features: rays gave {report['hits']}")
    check(report["hitAfter"] is None, "features: a ray hits where the text was before it changed")
    check(report["replaced"] == [2, "\U0001F600\uD55C", 2],
          f"features: replaced {report['replaced']}")
    check(report["events"] == 1 and report["widthAfter"] == 34,
          f"features: {report['events']} layout events, width {report['widthAfter']} after a change")
    check(report["control"] == ["", 1, "\u0001"], f"features: control character {report['control']}")
    # Horizontal: 18 wide, 34 + 34 + 5 high; vertical: 34 + 34 + 5 wide and 18
    # high (font units; a turned A advances 18).
    check(report["gaps"] == [[36, 146], [146, 36]],
          f"features: frames with a line gap {report['gaps']}")
    want = ["horizontal", 34, 0, 0, "center", 0, 0]
    check(report["refused"] == want, f"features: bad values gave {report['refused']}, not {want}")


def check_font(report):
    """The fixture font's letters at their own advances, kerned, ahead of the
    built-in kanji; files that cannot be had or read refused, each with the
    reason; proportional Latin narrower than fixed pitch."""
    check(report["font"] == ["Web Fixture", "SVG", 5], f"font: loaded {report['font']}")
    k = 32 / 1000  # font units per unit of the fixture
    width = 2000 * k + 2 * 34
    check(abs(report["textWidth"] - width) < 1e-3 and abs(report["textHeight"] - 32) < 1e-3,
          f"font: the text measures {report['textWidth']} x {report['textHeight']}, expected "
          f"{width} x 32")
    check(abs(report["labelWidth"] - 800 * k) < 1e-3,
          f"font: the label measures {report['labelWidth']}, expected {800 * k}")
    img = report["image"]
    w, h = WINDOW
    s = report["scale"]
    ox, oy = report["textAt"]

    def box(x0, y0, x1, y1, grow=0.0):  # font units of the text to pixels
        return (ox + x0 * s + w / 2 - grow, h / 2 - oy - y1 * s - grow,
                ox + x1 * s + w / 2 + grow, h / 2 - oy - y0 * s + grow)
    baseline = 6.4  # the fixture's descent, 0.2 em, above the foot
    top = baseline + 700 * k
    pens = {"H": 0, "I": 600 * k, "A": 800 * k, "V": 1200 * k}
    for ch, right in (("H", 500), ("I", 100), ("A", 500), ("V", 500)):
        check(img.count(box(pens[ch], baseline, pens[ch] + right * k, top, grow=2), "dark") > 20,
              f"font: {ch} is not drawn")
    for i in range(2):  # the built-in kanji
        x = 2000 * k + 34 * i
        check(img.count(box(x + 2, 0, x + 32, 32), "dark") > 100,
              f"font: kanji {i + 1} of the built-in font is not drawn")
    check(img.count(box(500 * k + 1, baseline + 1, 700 * k - 1, top - 1), "dark") == 0,
          "font: the room between H and I is not blank")
    # V's left arm starts at its pen, 100 units left of A's right foot.
    check(img.count(box(pens["V"] - 0.5, top - 1, pens["V"] + 0.5, top), "dark") > 0,
          "font: V is not kerned against A")
    drawn = img.dark_extent((0, 0, w, h))
    frame = box(0, 0, width, 34, grow=5)
    lx, ly = report["labelAt"]
    label = (lx + w / 2 - 3, h / 2 - ly - 40 * s, lx + w / 2 + 800 * k * s + 3, h / 2 - ly + 3)
    inside = img.count(frame, "dark") + img.count(label, "dark")
    check(drawn and img.count((0, 0, w, h), "dark") == inside,
          f"font: pixels drawn outside the text and the label (extent {drawn})")
    refused = report["refused"]
    check(len(refused) == 3 and "no-such-font.svg: 404" in refused[0] and
          "not a font of a known format" in refused[1] and refused[2] == "Web Fixture",
          f"font: refused {refused}")
    fixed, proportional = report["illicit"]
    check(abs(fixed - 7 * 18) < 1e-3 and abs(proportional - 98) < 1e-3,
          f"font: illicit measures {fixed} fixed and {proportional} proportional, expected 126 and 98")


def check_minimal(server, out_dir):
    """The README's minimal page as the new project bundled it, in Chromium's
    own capture: the text block in the middle of the window, and a red
    label where each anchor projects (camera 5 units away, 50 degrees)."""
    path = os.path.abspath(os.path.join(out_dir, "minimal.png"))
    if os.path.exists(path):
        os.unlink(path)
    browser = bt.Browser(f"http://127.0.0.1:{server.port}/minimal/index.html", 1,
                         [f"--screenshot={path}", "--hide-scrollbars",
                          "--virtual-time-budget=8000"], window=WINDOW)
    exited = browser.wait(bt.TIMEOUT_S)
    output = browser.close()
    if not exited or not os.path.exists(path):
        print(output[-4000:], file=sys.stderr)
        raise Failure("minimal: no capture of the minimal page")
    with open(path, "rb") as f:
        img = Pixels(f.read())
    w, h = img.width, img.height
    check((w, h) == WINDOW, f"minimal: the capture is {w} x {h}")
    middle = img.dark_extent((0, 0, w, h))
    check(middle is not None, "minimal: no text drawn")
    centre = ((middle[0] + middle[2]) / 2, (middle[1] + middle[3]) / 2)
    check(abs(centre[0] - w / 2) < 12 and abs(centre[1] - h / 2) < 12,
          f"minimal: the text block spans {middle}, not centred in {w} x {h}")
    f = 1 / math.tan(math.radians(50) / 2)

    def red_near(x, y):
        px, py = (f * (h / w) * x / 5 + 1) / 2 * w, (1 - f * y / 5) / 2 * h
        box = (px - 40, py - 25, px + 40, py + 25)
        return sum(1 for yy in range(int(box[1]), int(box[3])) for xx in range(int(box[0]), int(box[2]))
                   if img.rgb[yy][xx][0] > 150 and img.rgb[yy][xx][0] - img.rgb[yy][xx][1] > 80)
    for anchor in ((-1.5, 1), (1.5, -1)):
        check(red_near(*anchor) > 20, f"minimal: no label drawn at {anchor}")
    return middle


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--compare", action="store_true")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    server = bt.Server(args.site_dir)
    try:
        box = check_minimal(server, args.out_dir)
        print(f"three: the README's minimal page, from the tarball, draws its text at {box}")
        for scale in (1, 2):
            sizes = check_labels(run(server, args.out_dir, "labels", scale), scale)
            print(f"three: labels at {scale}x ok, sizes near {sizes[0]} and far {sizes[2]} px")
        check_occlusion(run(server, args.out_dir, "occlusion"))
        print("three: depth occlusion ok")
        text = "縦書きの文字列です"
        check_vertical(run(server, args.out_dir, "vertical", text=text), text, 1)
        print("three: vertical block ok")
        drawn, before = check_dispose(run(server, args.out_dir, "dispose"))
        print(f"three: dispose ok (made and deleted: " + ", ".join(
            f"{k} {drawn[k] - before[k]}" for k in drawn) + ")")
        check_translucent(run(server, args.out_dir, "translucent"), 1)
        print("three: translucent strokes blended once ok")
        check_update(run(server, args.out_dir, "update"))
        print("three: updates redraw ok")
        check_features(run(server, args.out_dir, "features"))
        print("three: clipping, fog, bounds, rays and reports ok")
        check_reports(run(server, args.out_dir, "reports"))
        print("three: labels' counts and clones ok")
        check_remove(run(server, args.out_dir, "remove"))
        print("three: removing labels redraws ok")
        check_target(run(server, args.out_dir, "target", 2))
        print("three: render targets in their own pixels at ratio 2 ok")
        check_font(run(server, args.out_dir, "font"))
        print("three: a font file from its address and its bytes, kerned, ahead of the built-in "
              "font; proportional Latin ok")
        if args.compare or args.screenshot:
            import compare
            if args.compare:
                compare.measure(server, args.site_dir, args.out_dir)
            if args.screenshot:
                compare.screenshot(server, args.screenshot)
    finally:
        server.close()
    print("three: all checks passed")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        print(f"three test FAILED: {e}", file=sys.stderr)
        sys.exit(1)
