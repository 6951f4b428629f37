#!/usr/bin/env python3
"""Writes src/unicode/NormalizationTable.cpp, the tables NFC is made with,
from the Unicode Character Database files of Debian's unicode-data package:
UnicodeData.txt (combining classes, canonical decompositions) and
CompositionExclusions.txt, cross-checked against the derived
DerivedNormalizationProps.txt (Full_Composition_Exclusion, NFC_QC).

Run by hand from the top of the source tree (scripts/deps.sh unicode-data on
a fresh machine); the build never runs it and uses the committed output.
With --check it writes nothing and fails when the committed file differs.

Tables:
  kNormalizationIndex / kNormalizationBlocks
      a two-stage table over every code point, 16 bits each: the canonical
      combining class (bits 0-7), kNfcUnstable (bit 8: combining class not 0
      or NFC_QC not Yes, so the character may change or combine under NFC)
      and kHasDecomposition (bit 9: a canonical decomposition, Hangul
      syllables excluded as they decompose by algorithm).
  kDecompositions / kDecompositionPool
      (a SequenceEntry table) the full canonical decomposition of every code point that has one
      (applied recursively here), sorted by code point.
  kCompositions
      every primary composite (a canonical decomposition of two characters
      that is not excluded from composition) as (first, second, composite),
      sorted by first then second.
"""

import sys

import ucd

OUT = "src/unicode/NormalizationTable.cpp"
BLOCK_SHIFT = 7
UNSTABLE, HAS_DECOMPOSITION = 1 << 8, 1 << 9
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3


def main():
    data = ucd.read_unicode_data()
    ccc = {cp: int(f[3]) for cp, f in data.items() if int(f[3]) != 0}
    mapping = {}
    for cp, f in data.items():
        if f[5] and not f[5].startswith("<"):
            mapping[cp] = [int(x, 16) for x in f[5].split()]

    def full(cp):
        if cp not in mapping:
            return [cp]
        return [c for part in mapping[cp] for c in full(part)]

    decompositions = {cp: full(cp) for cp in mapping}

    excluded = set()
    for first, last, _ in ucd.read_ranges("CompositionExclusions.txt"):
        excluded.update(range(first, last + 1))
    for cp, m in mapping.items():
        if len(m) == 1 or ccc.get(cp, 0) != 0 or ccc.get(m[0], 0) != 0:
            excluded.add(cp)  # singletons and non-starter decompositions

    derived_excluded, qc = set(), {}
    for first, last, (prop, value) in ucd.read_ranges("DerivedNormalizationProps.txt"):
        if prop == "Full_Composition_Exclusion":
            derived_excluded.update(range(first, last + 1))
        elif prop == "NFC_QC":
            for cp in range(first, last + 1):
                qc[cp] = value
    if derived_excluded != excluded:
        sys.exit("composition exclusions disagree with DerivedNormalizationProps.txt")

    compositions = sorted((m[0], m[1], cp) for cp, m in mapping.items()
                          if len(m) == 2 and cp not in excluded)
    # What may change under NFC: No for the excluded, Maybe for what composes
    # with a character before it. Hangul jamo V and T compose by algorithm.
    seconds = {second for _, second, _ in compositions}
    seconds.update(range(0x1161, 0x1176), range(0x11A8, 0x11C3))
    for cp in excluded:
        if qc.get(cp) != "N":
            sys.exit(f"U+{cp:04X} is excluded from composition but NFC_QC is not No")
    for cp, value in qc.items():
        if (value == "M") != (cp in seconds) or (value == "N") != (cp in excluded):
            sys.exit(f"U+{cp:04X}: NFC_QC {value} disagrees with the composition pairs")
    # The library treats a character that neither changes nor combines as a
    # boundary NFC never crosses: so its decomposition must start with a
    # starter that combines with nothing before it.
    for cp, d in decompositions.items():
        if cp not in qc and cp not in ccc and (d[0] in ccc or d[0] in seconds):
            sys.exit(f"U+{cp:04X} is stable but its decomposition combines backwards")

    values = [0] * 0x110000
    for cp, c in ccc.items():
        values[cp] |= c
    for cp in list(ccc) + list(qc):
        values[cp] |= UNSTABLE
    for cp in decompositions:
        values[cp] |= HAS_DECOMPOSITION

    size = 1 << BLOCK_SHIFT
    blocks, index = {}, []
    for start in range(0, 0x110000, size):
        block = tuple(values[start:start + size])
        index.append(blocks.setdefault(block, len(blocks)))
    if len(blocks) > 256:
        sys.exit("more blocks than an 8-bit index holds")

    print(f"{len(ccc)} combining marks, {len(decompositions)} decompositions "
          f"({sum(map(len, decompositions.values()))} characters), {len(compositions)} compositions, "
          f"{len(excluded)} excluded, {len(blocks)} blocks of {size}")

    body = [f"const std::uint8_t kNormalizationIndex[0x110000 >> {BLOCK_SHIFT}] = {{",
            ucd.c_rows(index, 40),
            "};",
            "",
            f"const std::uint16_t kNormalizationBlocks[][1 << {BLOCK_SHIFT}] = {{"]
    for block in sorted(blocks, key=blocks.get):
        body += ["  {", ucd.c_rows(list(block), 32), "  },"]
    body += ["};", ""]
    body += ucd.sequence_table("kDecompositions", "kDecompositionPool", decompositions)
    body += ["",
             f"const std::size_t kCompositionCount = {len(compositions)};",
             "const Composition kCompositions[] = {",
             ucd.c_rows([f"{{0x{a:X},0x{b:X},0x{c:X}}}" for a, b, c in compositions], 6),
             "};"]
    ucd.write_or_check(OUT, ucd.cpp_file(
        "scripts/make-normalization-table.py",
        "the Unicode Character\n// Database (UnicodeData.txt, CompositionExclusions.txt)",
        "unicode/NormalizationTable.h", body))


if __name__ == "__main__":
    main()
