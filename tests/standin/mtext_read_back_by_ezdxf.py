#!/usr/bin/python3
"""A table captioned with MTEXT, made by ezdxf: extracted and applied with the batch program, and read back by
ezdxf. An apply without edits writes the drawing byte for byte; an edit with a line break, an erase and an
addition land as MTEXT, the edit under the whole-content formatting it had, every other entity as it was.

Usage: mtext_read_back_by_ezdxf.py BATCH_PROGRAM
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def make_table(path):
    """3 columns by 3 rows of 40 x 10 between x 0..120 and y 0..30."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    for x in (0, 40, 80, 120):
        msp.add_line((x, 0), (x, 30))
    for y in (0, 10, 20, 30):
        msp.add_line((0, y), (120, y))
    captions = {
        (0, 0): "{\\fArial|b1|i0;\\H3;Name}", (1, 0): "Qty", (2, 0): "Note",
        (0, 1): "Bolt\\PM10", (1, 1): "{\\H2.5;1{\\C1;2}}", (2, 1): "%%c12",
        (0, 2): "Nut",
    }
    for (col, row), text in captions.items():
        msp.add_mtext(text, dxfattribs={"insert": (col * 40 + 2, 28 - row * 10), "char_height": 2.5,
                                        "attachment_point": 1})
    doc.saveas(path)


def mtexts(doc):
    return {(round(e.dxf.insert[0]), round(e.dxf.insert[1])): e.text for e in doc.modelspace().query("MTEXT")}


def main():
    batch = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        drawing = os.path.join(work, "table.dxf")
        make_table(drawing)
        extracted = os.path.join(work, "cells.csv")
        subprocess.run([batch, "extract", drawing, "-o", extracted], capture_output=True, check=True)
        with open(extracted, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
        if rows[1][0] != "Bolt\nM10" or rows[1][1] != "12" or rows[1][2] != "Ø12" or rows[0][0] != "Name":
            fail("extracted cells: %r" % rows)

        same = os.path.join(work, "same.dxf")
        subprocess.run([batch, "apply", drawing, extracted, "-o", same], capture_output=True, check=True)
        with open(drawing, "rb") as a, open(same, "rb") as b:
            if a.read() != b.read():
                fail("an apply without edits changed the drawing")

        rows[0][0] = "Part\nname"  # edited, with a line break
        rows[2][0] = ""            # erased
        rows[2][1] = "7"           # added, copied from the MTEXT above it
        edited = os.path.join(work, "edited.csv")
        with open(edited, "w", encoding="utf-8-sig", newline="") as f:
            csv.writer(f).writerows(rows)
        out = os.path.join(work, "out.dxf")
        applied = subprocess.run([batch, "apply", drawing, edited, "-o", out], capture_output=True)
        if applied.returncode != 0:
            fail("apply failed: " + applied.stdout.decode() + applied.stderr.decode())

        before, after = mtexts(ezdxf.readfile(drawing)), mtexts(ezdxf.readfile(out))
        expected = dict(before)
        expected[(2, 28)] = "{\\fArial|b1|i0;\\H3;Part\\Pname}"
        del expected[(2, 8)]
        expected[(42, 8)] = "{\\H2.5;7}"
        if after != expected:
            fail("MTEXT read back: %r, expected %r" % (after, expected))
        lines_before = len(ezdxf.readfile(drawing).modelspace().query("LINE"))
        if len(ezdxf.readfile(out).modelspace().query("LINE")) != lines_before:
            fail("the ruling changed")
    print("ok")


if __name__ == "__main__":
    main()
