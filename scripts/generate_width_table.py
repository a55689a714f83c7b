#!/usr/bin/python3
"""Generates text/width_table_data.cpp, the compiled-in width mapping behind portableWidthMapping().

Rerun it after changing the rules below, from the repository root:

    /usr/bin/python3 scripts/generate_width_table.py

Debian's interpreter is named on purpose: the tables come from its `unicodedata`, and another interpreter may
carry another Unicode version. The rules are those of ../shared/widthmap/README.md (what Windows' LCMapStringW
does with LCMAP_FULLWIDTH and LCMAP_HALFWIDTH). When ../shared/widthmap/windows-widthmap.tsv is present the
script replays every row of it through the generated tables, the same way text/portable_width_mapping.cpp
uses them, and writes nothing if a single row differs; `--tsv PATH` names another copy, `--check` only checks.
"""
import argparse
import os
import sys
import unicodedata as ud

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "text", "width_table_data.cpp")
DEFAULT_TSV = os.path.normpath(os.path.join(ROOT, "..", "shared", "widthmap", "windows-widthmap.tsv"))

VOICED, SEMI_VOICED = 0xFF9E, 0xFF9F  # half-width sound marks
COMBINING = {VOICED: 0x3099, SEMI_VOICED: 0x309A}
# Windows leaves the half-width box-drawing and arrow forms alone, though Unicode gives them <narrow> forms.
UNMAPPED_NARROW = range(0xFFE8, 0xFFEF)
# Full-width letters without a half-width form that a following U+FF9E still joins (and nothing else does).
FULL_WIDTH_JOIN_BASES = (0x30F0, 0x30F1, 0x30FD)


def decomposition(cp):
    """(tag or None, [code points]) of the character's decomposition, one level."""
    parts = ud.decomposition(chr(cp)).split()
    if not parts:
        return None, []
    tag = parts[0] if parts[0].startswith("<") else None
    return tag, [int(p, 16) for p in (parts[1:] if tag else parts)]


def derive():
    """The single-character maps, the splits of HALFWIDTH and the joins of FULLWIDTH."""
    full = {}  # code point -> code point, LCMAP_FULLWIDTH
    for cp in range(0x110000):
        if 0xD800 <= cp < 0xE000:
            continue
        tag, target = decomposition(cp)
        if tag == "<wide>" and target != [0x5C]:
            full[target[0]] = cp
        elif tag == "<narrow>" and cp not in UNMAPPED_NARROW:
            full[cp] = target[0]
        elif cp >= 0x10000 and len(target) == 1 and (
            tag in ("<font>", "<square>", "<circle>") or (tag is None and 0x2F800 <= cp <= 0x2FA1D)
        ):
            full[cp] = target[0]
    full[0x309B] = COMBINING[VOICED]  # the spacing marks become the combining ones, as the half-width ones do
    full[0x309C] = COMBINING[SEMI_VOICED]

    half = {}  # code point -> code point, LCMAP_HALFWIDTH
    for src, dst in full.items():
        if src >= 0x10000 or src in (0x309B, 0x309C) or dst == 0xFF3C:
            continue
        assert dst not in half, "two characters would share the half-width form of U+%04X" % dst
        half[dst] = src
    half.update({0x2018: 0x27, 0x2019: 0x27, 0x201C: 0x22, 0x201D: 0x22, 0x309B: VOICED, 0x309C: SEMI_VOICED})

    splits = []  # (full-width katakana, base, half-width mark), LCMAP_HALFWIDTH
    for cp in range(0x30A0, 0x3100):
        tag, target = decomposition(cp)
        if tag is None and len(target) == 2 and target[1] in (0x3099, 0x309A):
            mark = VOICED if target[1] == 0x3099 else SEMI_VOICED
            splits.append((cp, half.get(target[0], target[0]), mark))

    joins = []  # (base, half-width mark, joined), LCMAP_FULLWIDTH
    for base in list(range(0xFF66, 0xFF9E)) + list(FULL_WIDTH_JOIN_BASES):
        for mark in (VOICED, SEMI_VOICED):
            if base in FULL_WIDTH_JOIN_BASES and mark != VOICED:
                continue
            joined = ud.normalize("NFC", chr(full.get(base, base)) + chr(COMBINING[mark]))
            if len(joined) == 1:
                joins.append((base, mark, ord(joined)))
    # The C++ side maps a BMP unit to a BMP unit; only supplementary characters may leave their plane.
    assert all(dst < 0x10000 for src, dst in full.items() if src < 0x10000)
    assert all(dst < 0x10000 for dst in half.values())
    return full, half, splits, joins


def shifts(mapping):
    """Runs of consecutive code points that move by the same distance: (first, last, delta)."""
    runs = []
    for cp in sorted(mapping):
        delta = mapping[cp] - cp
        if runs and runs[-1][1] == cp - 1 and runs[-1][2] == delta:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp, delta])
    return [tuple(r) for r in runs]


# A model of text/portable_width_mapping.cpp over the same tables, to replay the reference rows.
def units(cps):
    out = []
    for cp in cps:
        if cp >= 0x10000:
            cp -= 0x10000
            out += [0xD800 + (cp >> 10), 0xDC00 + (cp & 0x3FF)]
        else:
            out.append(cp)
    return out


def to_full_width(text, full, joins):
    joined = {(b, m): j for b, m, j in joins}
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if 0xD800 <= c < 0xDC00 and i + 1 < len(text) and 0xDC00 <= text[i + 1] < 0xE000:
            cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)
            out += units([full.get(cp, cp)])
            i += 2
        elif i + 1 < len(text) and (c, text[i + 1]) in joined:
            out.append(joined[(c, text[i + 1])])
            i += 2
        else:
            out.append(full.get(c, c))
            i += 1
    return out


def to_half_width(text, half, splits):
    split = {f: (b, m) for f, b, m in splits}
    out = []
    for c in text:
        out += split[c] if c in split else [half.get(c, c)]
    return out


def check(tsv, full, half, splits, joins):
    def parse(field):
        return [int(u, 16) for u in field.split()]

    rows = bad = 0
    with open(tsv, encoding="utf-8") as f:
        next(f)
        for line in f:
            source, fullwidth, halfwidth = (parse(x) for x in line.rstrip("\n").split("\t"))
            rows += 1
            got = (to_full_width(source, full, joins), to_half_width(source, half, splits))
            if got != (fullwidth, halfwidth):
                bad += 1
                if bad <= 20:
                    hexes = lambda us: " ".join("%04X" % u for u in us)
                    print("row %s: want %s | %s, got %s | %s" % (hexes(source), hexes(fullwidth), hexes(halfwidth),
                                                                hexes(got[0]), hexes(got[1])), file=sys.stderr)
    print("%s: %d rows, %d differ" % (tsv, rows, bad), file=sys.stderr)
    return bad == 0


def emit(full, half, splits, joins):
    def rows(items, fmt, per_line):
        lines = []
        for k in range(0, len(items), per_line):
            lines.append("    " + " ".join(fmt % item for item in items[k:k + per_line]))
        return "\n".join(lines)

    shift_fmt = "{0x%04X, 0x%04X, %d},"
    full_shifts, half_shifts = shifts(full), shifts(half)
    return f"""// Generated by scripts/generate_width_table.py from Unicode {ud.unidata_version} data; do not edit.
// Rerun: /usr/bin/python3 scripts/generate_width_table.py
// clang-format off
#include "text/width_table.h"

namespace qv::width_table {{
namespace {{

constexpr Shift kFullWidthShifts[] = {{
{rows(full_shifts, shift_fmt, 4)}
}};

constexpr Join kFullWidthJoins[] = {{
{rows(sorted(joins), "{0x%04X, 0x%04X, 0x%04X},", 4)}
}};

constexpr Shift kHalfWidthShifts[] = {{
{rows(half_shifts, shift_fmt, 4)}
}};

constexpr Split kHalfWidthSplits[] = {{
{rows(sorted(splits), "{0x%04X, 0x%04X, 0x%04X},", 4)}
}};

}} // namespace

const std::span<const Shift> fullWidthShifts{{kFullWidthShifts}};
const std::span<const Join> fullWidthJoins{{kFullWidthJoins}};
const std::span<const Shift> halfWidthShifts{{kHalfWidthShifts}};
const std::span<const Split> halfWidthSplits{{kHalfWidthSplits}};

}} // namespace qv::width_table
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tsv", default=DEFAULT_TSV, help="the reference table (default: %(default)s)")
    parser.add_argument("--check", action="store_true", help="only check the rules against the reference table")
    args = parser.parse_args()

    full, half, splits, joins = derive()
    if os.path.exists(args.tsv):
        if not check(args.tsv, full, half, splits, joins):
            return 1
    else:
        print("warning: %s is absent; the tables are not checked" % args.tsv, file=sys.stderr)
    if args.check:
        return 0
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(emit(full, half, splits, joins))
    print("wrote %s" % os.path.relpath(OUTPUT, ROOT), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
