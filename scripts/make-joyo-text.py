#!/usr/bin/env python3
"""Writes bench/data/joyo.txt: the Joyo kanji of Debian's unicode-data Unihan
(kJoyoKanji 2010, the list itself, not its variant forms), in code point
order, as one UTF-8 line. The plot benchmark lays the first 2,000 of them
that Shift_JIS has out as a page.

Usage: scripts/make-joyo-text.py [UNIHAN_OTHERMAPPINGS] > bench/data/joyo.txt
"""
import bz2
import sys

path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Unihan_OtherMappings.txt.bz2"
opener = bz2.open if path.endswith(".bz2") else open
kanji = []
with opener(path, "rt", encoding="utf-8") as f:
    for line in f:
        fields = line.rstrip("\n").split("\t")
        if len(fields) == 3 and fields[1] == "kJoyoKanji" and not fields[2].startswith("U+"):
            kanji.append(int(fields[0][2:], 16))
kanji.sort()
sys.stdout.write("".join(chr(c) for c in kanji) + "\n")
