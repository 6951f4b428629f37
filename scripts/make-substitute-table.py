#!/usr/bin/env python3
"""Writes src/unicode/SubstituteTable.cpp, the forms Japanese writing uses in
place of a character a font lacks, and tests/data/joyo-jinmeiyo.txt, the
Jōyō and Jinmeiyō kanji with the form the built-in font draws each with.
Reads Debian's unicode-data (UnicodeData.txt, Unihan_OtherMappings.txt,
Unihan_Variants.txt), the library's JIS X 0208 mapping
(data/jis0208-unicode.txt) and the built-in font (data/stroke-font.txt, and
the kanji composed for it, data/stroke-font-kanji.txt).

Run by hand from the top of the source tree (scripts/deps.sh unicode-data on
a fresh machine); the build never runs it and uses the committed output.
With --check it writes nothing and fails when a committed file differs.

The candidates of a character, best first, without repeats:
  1. the alternate its Jōyō or Jinmeiyō entry names: a Jinmeiyō kanji
     "2010:U+5897" (增) is a form of that kanji (増), and a character whose
     kJoyoKanji is "U+525D" (剥) the popular form of that Jōyō kanji (剝).
     Each pair is two forms of one kanji, so each form stands in for the
     other (the named one first: 增 takes 増 before 増 takes 增);
  2. the canonical decomposition of a CJK compatibility ideograph;
  3. the hand-checked forms of HAND_CHECKED below: JIS X 0208 forms that
     Japanese writing uses (most are what Unihan calls simplified variants,
     which in general are not);
  4. careful Unihan variants: z-variants only (kZVariant, or a
     kSemanticVariant that a dictionary marks as one, ":Z"): the same
     character in another shape. Other semantic variants are often another
     character to a Japanese reader (德 has 惪 and 悳, 關 has 寡), and a
     Chinese simplified form is no substitute, so neither is taken.
"""

import sys

import ucd

TABLE = "src/unicode/SubstituteTable.cpp"
LIST = "tests/data/joyo-jinmeiyo.txt"

# Characters whose JIS X 0208 form the data does not give, with that form.
# The first sixteen are Jinmeiyō kanji in their listed (traditional) forms;
# the forms here are the simplified ones of JIS X 0208 that Japanese printing
# used for them before 2004 (JIS X 0213 calls them the same characters).
HAND_CHECKED = {
    0x4FE0: 0x4FA0,  # 俠 -> 侠: the person radical with 夾 as 夹
    0x4FF1: 0x5036,  # 俱 -> 倶: 具 with the JIS form of its lower part
    0x541E: 0x5451,  # 吞 -> 呑: 天 over 口
    0x6451: 0x63B4,  # 摑 -> 掴: 國 as 国
    0x7130: 0x7114,  # 焰 -> 焔: 臽 as 舀's JIS form
    0x79B1: 0x7977,  # 禱 -> 祷: 壽 as 寿, 示 as 礻
    0x7C1E: 0x7BAA,  # 簞 -> 箪: 單 as 単
    0x7E61: 0x7E4D,  # 繡 -> 繍: 肅 as 粛
    0x7E6B: 0x7E4B,  # 繫 -> 繋: 毄 with 殳 as 又
    0x840A: 0x83B1,  # 萊 -> 莱: 來 as 来
    0x8523: 0x848B,  # 蔣 -> 蒋: 將 as 将
    0x87EC: 0x8749,  # 蟬 -> 蝉: 單 as 単
    0x881F: 0x874B,  # 蠟 -> 蝋: 巤 as 鼡
    0x91AC: 0x91A4,  # 醬 -> 醤: 將 as 将
    0x985A: 0x985B,  # 顚 -> 顛: 眞 as 真
    0x9DD7: 0x9D0E,  # 鷗 -> 鴎: 區 as 区
    # Name kanji.
    0x9AD9: 0x9AD8,  # 髙 -> 高: the "ladder" form of 高 in family names
    0xFA11: 0x5D0E,  # 﨑 -> 崎: the 立 form of 崎 in family names
}


def code(field):
    return int(field[2:].split("<")[0], 16)


def read_font():
    """The code points the built-in font draws kanji for: JIS X 0208
    through the library's mapping, where the font has a glyph, and the
    kanji that data/stroke-font-kanji.txt keys by code point."""
    keys = set()
    with open("data/stroke-font.txt", "rb") as f:
        for line in f:
            if line.startswith(b"*") or not line.strip():
                continue
            try:
                keys.add(int(line.split(b" ")[0], 16))
            except ValueError:
                pass
    drawn = set()
    with open("data/jis0208-unicode.txt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, _sjis, jis = line.split()[:3]
            if int(jis, 16) in keys:
                drawn.add(int(cp, 16))
    with open("data/stroke-font-kanji.txt", "rb") as f:
        for line in f:
            if line.startswith(b"U+"):
                drawn.add(int(line[2:].split(b",")[0], 16))
    return drawn


def main():
    other = ucd.read_unihan("Unihan_OtherMappings.txt", {"kJoyoKanji", "kJinmeiyoKanji"})
    variants = ucd.read_unihan("Unihan_Variants.txt", {"kZVariant", "kSemanticVariant"})
    data = ucd.read_unicode_data()
    drawn = read_font()

    joyo = sorted(cp for cp, f in other.items() if f.get("kJoyoKanji", "").startswith("20"))
    jinmeiyo = sorted(cp for cp, f in other.items() if "kJinmeiyoKanji" in f)
    listed = set(joyo) | set(jinmeiyo)
    if (len(joyo), len(jinmeiyo)) != (2136, 863):
        sys.exit(f"expected 2136 Jōyō and 863 Jinmeiyō kanji, the data has {len(joyo)}, {len(jinmeiyo)}")

    sources = {name: {} for name in ("list", "compatibility", "hand", "unihan")}

    def add(source, cp, candidate):
        if candidate != cp:
            sources[source].setdefault(cp, [])
            if candidate not in sources[source][cp]:
                sources[source][cp].append(candidate)

    for cp, fields in sorted(other.items()):
        value = fields.get("kJinmeiyoKanji", "")
        if ":" in value:
            add("list", cp, code(value.split(":")[1]))
    for cp, fields in sorted(other.items()):
        value = fields.get("kJinmeiyoKanji", "")
        if ":" in value:
            add("list", code(value.split(":")[1]), cp)
        value = fields.get("kJoyoKanji", "")
        if value.startswith("U+"):
            add("list", code(value), cp)
            add("list", cp, code(value))

    for cp, fields in data.items():
        if "CJK COMPATIBILITY IDEOGRAPH" in fields[1] and fields[5] and " " not in fields[5]:
            add("compatibility", cp, int(fields[5], 16))

    for cp, form in HAND_CHECKED.items():
        if form not in drawn:
            sys.exit(f"hand-checked form U+{form:04X} of U+{cp:04X} is not in the built-in font")
        add("hand", cp, form)

    for cp in sorted(variants):
        for v in variants[cp].get("kZVariant", "").split():
            add("unihan", cp, code(v))
        for v in variants[cp].get("kSemanticVariant", "").split():
            if ":Z" in v:
                add("unihan", cp, code(v))

    candidates = {}
    for name in ("list", "compatibility", "hand", "unihan"):
        for cp, forms in sources[name].items():
            merged = candidates.setdefault(cp, [])
            merged.extend(f for f in forms if f not in merged)

    # What the built-in font draws each listed kanji with.
    def form_of(cp):
        if cp in drawn:
            return cp
        return next((f for f in candidates.get(cp, []) if f in drawn), None)

    print(f"{len(candidates)} characters with substitutes; entries per source: " +
          ", ".join(f"{name} {len(s)}" for name, s in sources.items()))
    no_sjis = [cp for cp in jinmeiyo if cp not in read_jis_code_points()]
    resolved = {}
    for cp in no_sjis:
        for name in ("list", "compatibility", "hand", "unihan"):
            if any(f in drawn for f in sources[name].get(cp, [])):
                resolved.setdefault(name, []).append(cp)
                break
    print(f"Jinmeiyō kanji without a Shift_JIS code: {len(no_sjis)}; resolved first by " +
          ", ".join(f"{name} {len(v)}" for name, v in resolved.items()) + "; by each alone: " +
          ", ".join(f"{name} {sum(any(f in drawn for f in s.get(cp, [])) for cp in no_sjis)}"
                    for name, s in sources.items()))
    missing = [cp for cp in joyo + jinmeiyo if form_of(cp) is None]
    if missing:
        sys.exit("make-substitute-table: listed kanji the built-in font cannot draw: " +
                 "".join(chr(cp) for cp in missing))

    ucd.write_or_check(TABLE, ucd.cpp_file(
        "scripts/make-substitute-table.py",
        "the Unicode Character\n// Database (Unihan_OtherMappings.txt, Unihan_Variants.txt, "
        "UnicodeData.txt)\n// and a hand-checked list",
        "unicode/SubstituteTable.h",
        ucd.sequence_table("kSubstitutes", "kSubstitutePool", candidates)))

    lines = ["# The 2,136 Jōyō kanji (list joyo) and 863 Jinmeiyō kanji (list jinmeiyo)",
             "# of Unihan_OtherMappings.txt (kJoyoKanji, kJinmeiyoKanji), one a line:",
             "# code point, character, list, and the code point the built-in font draws",
             "# it with (itself, or its first substitute the font has).",
             "# Made by scripts/make-substitute-table.py; do not edit."]
    for name, cps in (("joyo", joyo), ("jinmeiyo", jinmeiyo)):
        for cp in cps:
            lines.append(f"U+{cp:04X} {chr(cp)} {name} U+{form_of(cp):04X}")
    ucd.write_or_check(LIST, "\n".join(lines) + "\n")


def read_jis_code_points():
    cps = set()
    with open("data/jis0208-unicode.txt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#") and line.strip():
                cps.add(int(line.split()[0], 16))
    return cps


if __name__ == "__main__":
    main()
