#!/usr/bin/env bash
# By hand, not in CI (LibreCAD pulls in a Qt desktop stack): writes a DXF
# with qvstroke-plot, has LibreCAD open it and print it to PDF without a
# display, and checks that the PDF draws a stroke for every polyline.
# Usage: scripts/librecad-check.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
scripts/deps.sh librecad
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/qvstroke-plot/qvstroke-plot" --vertical --width 340 --fit --page 120x100 \
  '吾輩は猫である。名前はまだ無い。i:' -o "$work/text.dxf" >/dev/null
QT_QPA_PLATFORM=offscreen librecad dxf2pdf -o "$work/text.pdf" "$work/text.dxf" >/dev/null 2>&1
/usr/bin/python3 - "$work/text.dxf" "$work/text.pdf" <<'PY'
import re, sys, zlib
dxf = open(sys.argv[1]).read().split("\n")
entities = sum(1 for i in range(0, len(dxf) - 1, 2)
               if dxf[i].strip() == "0" and dxf[i + 1] in ("POLYLINE", "POINT"))
pdf = open(sys.argv[2], "rb").read()
strokes = 0
for m in re.finditer(rb"stream\r?\n(.*?)endstream", pdf, re.S):
    body = m.group(1)
    try:
        body = zlib.decompress(body)
    except zlib.error:
        pass
    strokes += len(re.findall(rb"\bS\n", body))
print(f"librecad: {entities} polylines and points in the DXF, {strokes} strokes in the PDF")
sys.exit(0 if strokes >= entities > 0 else 1)
PY
