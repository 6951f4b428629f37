#!/usr/bin/env bash
# Writes data/jis0208-unicode.txt, the Unicode to Shift_JIS table that the
# library compiles in, from glibc's iconv: every JIS X 0208 character as the
# EUC-JP converter maps it, then the code points that the Windows code page
# (CP932) gives to the same Shift_JIS pairs of rows 1-84 when they differ.
# Run once, by hand, from the top of the source tree; the build never runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C
out=data/jis0208-unicode.txt
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# mawk has no strtonum.
hexfn='function hex(s,  i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1; return v }'

# One line per JIS cell (rows and cells 0x21-0x7E) in the order of JIS codes.
awk 'BEGIN { for (r = 33; r <= 126; r++) for (c = 33; c <= 126; c++) printf "%02X%02X\n", r, c }' \
  >"$tmp/jis"
# Shift_JIS pair of each cell.
awk "$hexfn"'
     { r = hex(substr($0, 1, 2)); c = hex(substr($0, 3, 2));
       s1 = int((r + 1) / 2) + (r <= 94 ? 112 : 176);
       if (r % 2) s2 = c + (c >= 96 ? 32 : 31); else s2 = c + 126;
       printf "%02X%02X\n", s1, s2 }' "$tmp/jis" >"$tmp/sjis"

# Code point of each line of a byte stream converted with iconv -c (an
# unmapped character leaves its line empty), one hexadecimal number or "-"
# when the pair is not one non-ASCII character.
codepoints() {
  iconv -f "$1" -t UTF-32BE -c "$2" | od -An -v -tx1 | tr -s ' \n' '  ' |
    awk '{ n = 0; for (i = 1; i <= NF; i += 4) { w = toupper($i $(i+1) $(i+2) $(i+3));
           if (w != "0000000A") { cp = w; n++; continue }
           # A pair whose lead byte was dropped leaves its trail byte as ASCII.
           print (n == 1 && cp >= "00000080") ? cp : "-"; n = 0 } }'
}
awk "$hexfn"'{ printf "%c%c\n", hex(substr($0, 1, 2)) + 128, hex(substr($0, 3, 2)) + 128 }' \
  "$tmp/jis" >"$tmp/euc.bin"
awk "$hexfn"'{ printf "%c%c\n", hex(substr($0, 1, 2)), hex(substr($0, 3, 2)) }' \
  "$tmp/sjis" >"$tmp/sjis.bin"
codepoints EUC-JP "$tmp/euc.bin" >"$tmp/euc.cp"
codepoints CP932 "$tmp/sjis.bin" >"$tmp/cp932.cp"

{
  echo "# Unicode code point to Shift_JIS pair for every JIS X 0208 character,"
  echo "# with the Windows code page's code points where they differ."
  echo "# Produced once with scripts/make-jis-table.sh (glibc iconv, EUC-JP and CP932)."
  echo "# Columns: code point, Shift_JIS pair, JIS code, source (JIS, CP932 or EXTRA:"
  echo "# a few forms other converters use, listed in the script)."
  paste -d ' ' "$tmp/jis" "$tmp/sjis" "$tmp/euc.cp" "$tmp/cp932.cp" |
    awk "$hexfn"'
         $3 != "-" { jis[$3] = 1; printf "%s %s %s JIS\n", substr($3, 3), $2, $1 }
         { row = hex(substr($1, 1, 2)) - 32 }
         $4 != "-" && $4 != $3 && row <= 84 { alt[NR] = $4 " " $2 " " $1 }
         END { for (k in alt) { split(alt[k], f, " ");
               if (!(f[1] in jis)) printf "%s %s %s CP932\n", substr(f[1], 3), f[2], f[3] } }' |
    cat - <(
      # Other converters give 0x213D as the em dash; the JIS X 0201 yen sign
      # and overline have full-width forms in JIS X 0208.
      echo "002014 815C 213D EXTRA"
      echo "0000A5 818F 216F EXTRA"
      echo "00203E 8150 2131 EXTRA") |
    sort -u -k1,1
} >"$out"
echo "wrote $out: $(grep -vc '^#' "$out") mappings"
