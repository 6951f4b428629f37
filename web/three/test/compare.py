"""The package side by side with troika-three-text, in one browser run.

Both pages (compare/qvstroke.html, compare/troika.html) draw the same scene
(compare/scene.js): a globe with N labels, or a wrapped paragraph, served
from this test's server on 127.0.0.1 only; troika draws with IPAGothic from
Debian's fonts-ipafont-gothic, served from the same origin. Each page opens
in a fresh browser profile (nothing cached) and reports the time from
navigation to its first frame with every label drawn, the resources fetched
before it, the JS heap after load and the median time of 30 more frames.
Jōyō coverage: the 2,136 Jōyō kanji of Debian's Unihan (kJoyoKanji), laid out
by the package (characters drawn as '?'), and looked up in the TrueType
font's character map. Prints the figures and their ratios, and writes them
to OUT_DIR/compare.json. Figures, not assertions: the machine is shared.
"""

import bz2
import gzip
import json
import os
import statistics
import struct
import urllib.parse

import browser_test as bt
from browser_test import check

UNIHAN = "/usr/share/unicode/Unihan_OtherMappings.txt.bz2"
FONT = "compare/ipag.ttf"
RUNS = 3  # page loads per figure; the median is reported
EXTRA = ("--enable-precise-memory-info", "--js-flags=--expose-gc")


def joyo_kanji():
    """The 2,136 Jōyō kanji, in code point order."""
    out = []
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[1] == "kJoyoKanji" and not fields[2].startswith("U+"):
                out.append(chr(int(fields[0][2:], 16)))
    check(len(out) == 2136, f"compare: {len(out)} Jōyō kanji in {UNIHAN}, expected 2,136")
    return sorted(out)


def font_code_points(path):
    """The code points a TrueType font's Unicode character map gives a glyph."""
    data = open(path, "rb").read()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = offset
    cmap = tables[b"cmap"]
    best = None
    for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        fmt = struct.unpack(">H", data[cmap + offset:cmap + offset + 2])[0]
        if (platform, encoding, fmt) in ((3, 10, 12), (0, 4, 12)) or (
                best is None and (platform, encoding, fmt) in ((3, 1, 4), (0, 3, 4))):
            best = (fmt, cmap + offset)
    fmt, at = best
    points = set()
    if fmt == 12:
        groups = struct.unpack(">I", data[at + 12:at + 16])[0]
        for g in range(groups):
            start, end, glyph = struct.unpack(">III", data[at + 16 + 12 * g:at + 28 + 12 * g])
            points.update(c for c in range(start, end + 1) if glyph + c - start)
    else:
        segs = struct.unpack(">H", data[at + 6:at + 8])[0] // 2
        ends = struct.unpack(f">{segs}H", data[at + 14:at + 14 + 2 * segs])
        starts_at = at + 16 + 2 * segs
        starts = struct.unpack(f">{segs}H", data[starts_at:starts_at + 2 * segs])
        deltas = struct.unpack(f">{segs}h", data[starts_at + 2 * segs:starts_at + 4 * segs])
        ranges_at = starts_at + 4 * segs
        ranges = struct.unpack(f">{segs}H", data[ranges_at:ranges_at + 2 * segs])
        for k in range(segs):
            for c in range(starts[k], ends[k] + 1):
                if ranges[k] == 0:
                    glyph = (c + deltas[k]) & 0xFFFF
                else:
                    where = ranges_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                    glyph = struct.unpack(">H", data[where:where + 2])[0]
                    glyph = (glyph + deltas[k]) & 0xFFFF if glyph else 0
                if glyph and c != 0xFFFF:
                    points.add(c)
    return points


def open_side(server, side, name, **query):
    query = {"report": "/report/" + name, **query}
    url = f"http://127.0.0.1:{server.port}/compare/{side}.html?{urllib.parse.urlencode(query)}"
    return bt.open_page(server, url, name, 1, (1024, 768), EXTRA)


def bytes_before_first_frame(report, site_dir, port):
    """(transferred, body, gzip -9 of the bodies) of what the page fetched
    before its first full frame; fails on anything from another origin."""
    origin = f"http://127.0.0.1:{port}/"
    transferred = body = zipped = 0
    for r in report["resources"]:
        check(r["url"].startswith(origin), f"compare: fetched from elsewhere: {r['url']}")
        path = urllib.parse.urlparse(r["url"]).path.lstrip("/")
        data = open(os.path.join(site_dir, path), "rb").read()
        transferred += r["transfer"]
        body += len(data)
        zipped += len(gzip.compress(data, 9))
    return transferred, body, zipped


def measure(server, site_dir, out_dir):
    joyo = joyo_kanji()
    with open(os.path.join(site_dir, "compare", "joyo.txt"), "w", encoding="utf-8") as f:
        f.write("".join(joyo))
    font_points = font_code_points(os.path.join(site_dir, FONT))
    figures = {}
    for side in ("qvstroke", "troika"):
        fig = figures[side] = {}
        loads = []
        for run in range(RUNS):
            query = {"labels": 1000}
            if side == "qvstroke" and run == 0:
                query["joyo"] = "joyo.txt"
            r = open_side(server, side, f"{side}-1000-{run}", **query)
            if "joyo" in query:
                fig["joyoMissing"] = len(r["missing"])
                fig["joyoMissingCharacters"] = "".join(r["missing"])
            loads.append(r)
        first = loads[0]
        fig["bytes"], fig["bodyBytes"], fig["gzipBytes"] = bytes_before_first_frame(
            first, site_dir, server.port)
        fig["resources"] = [urllib.parse.urlparse(r["url"]).path for r in first["resources"]]
        fig["firstFrameMs"] = statistics.median(r["firstFrameMs"] for r in loads)
        fig["heapBytes"] = statistics.median(r["heap"] for r in loads)
        fig["frameMs1000"] = statistics.median(r["frameMs"] for r in loads)
        fig["drawCalls1000"] = first["calls"]
        r10k = [open_side(server, side, f"{side}-10000-{run}", labels=10000) for run in range(RUNS)]
        fig["frameMs10000"] = statistics.median(r["frameMs"] for r in r10k)
        fig["firstFrameMs10000"] = statistics.median(r["firstFrameMs"] for r in r10k)
        para = [open_side(server, side, f"{side}-paragraph-{run}", chars=2000) for run in range(RUNS)]
        fig["frameMsParagraph"] = statistics.median(r["frameMs"] for r in para)
        fig["firstFrameMsParagraph"] = statistics.median(r["firstFrameMs"] for r in para)
        for name, r in (("1000", first), ("10000", r10k[0]), ("paragraph", para[0])):
            png = bt.base64.b64decode(r["image"].split(",", 1)[1])
            with open(os.path.join(out_dir, f"compare-{side}-{name}.png"), "wb") as f:
                f.write(png)
    figures["troika"]["joyoMissing"] = sum(1 for c in joyo if ord(c) not in font_points)
    q, t = figures["qvstroke"], figures["troika"]
    check(q["joyoMissing"] == len(q["joyoMissingCharacters"]), "compare: Jōyō report is inconsistent")
    ratio = lambda k: q[k] / t[k] if t[k] else float("inf")  # noqa: E731
    figures["ratios"] = {k: ratio(k) for k in ("bytes", "gzipBytes", "firstFrameMs", "frameMs1000",
                                                "frameMs10000", "frameMsParagraph", "heapBytes")}
    with open(os.path.join(out_dir, "compare.json"), "w") as f:
        json.dump(figures, f, indent=2, ensure_ascii=False)
    rows = [("bytes before the first labels", "bytes", "{:,.0f}"),
            ("  gzip -9", "gzipBytes", "{:,.0f}"),
            ("navigation to first full frame, 1,000 labels (ms)", "firstFrameMs", "{:.0f}"),
            ("median frame, 1,000 labels (ms)", "frameMs1000", "{:.2f}"),
            ("median frame, 10,000 labels (ms)", "frameMs10000", "{:.2f}"),
            ("median frame, 2,000-character paragraph (ms)", "frameMsParagraph", "{:.2f}"),
            ("JS heap after load (bytes)", "heapBytes", "{:,.0f}"),
            ("Jōyō kanji missing (of 2,136)", "joyoMissing", "{:d}")]
    print("compare: figure | qvstroke-three | troika-three-text | ratio")
    for label, key, form in rows:
        r = figures["ratios"].get(key)
        print(f"compare: {label} | {form.format(q[key])} | {form.format(t[key])} | "
              + (f"{r:.3f}" if r is not None else "-"))
    print(f"compare: draw calls at 1,000 labels: {q['drawCalls1000']} and {t['drawCalls1000']}")
    if q["joyoMissing"]:
        print(f"compare: Jōyō kanji the package draws as '?': {q['joyoMissingCharacters']}")


def screenshot(server, path):
    """The example page as Chromium's own capture, for the README."""
    path = os.path.abspath(path)
    if os.path.exists(path):
        os.unlink(path)
    browser = bt.Browser(f"http://127.0.0.1:{server.port}/example/index.html", 1,
                         [f"--screenshot={path}", "--hide-scrollbars",
                          "--virtual-time-budget=8000"], window=(1280, 720))
    exited = browser.wait(bt.TIMEOUT_S)
    output = browser.close()
    if not exited or not os.path.exists(path):
        print(output[-4000:])
        raise bt.Failure("no screenshot of the example page")
    print(f"three: wrote {path}")
