#!/usr/bin/python3
"""The two title blocks drawn with blocks (samples/attribute_title_block.dxf, samples/block_ruled_table.dxf):
extracted and applied with the batch program, and read back by ezdxf. An apply without edits writes the drawing
byte for byte; an edit and an erase land in the attributes' values alone (the attribute and its reference stay),
an addition is a copy of the column's TEXT, and the BLOCKS section is written as it was read.

Usage: block_read_back_by_ezdxf.py BATCH_PROGRAM SAMPLES_DIR
"""
import csv
import os
import subprocess
import sys
import tempfile

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def attributes(doc):
    return [[(a.dxf.tag, a.dxf.text) for a in insert.attribs] for insert in doc.modelspace().query("INSERT")]


def texts(doc):
    return sorted((round(t.dxf.insert[0], 3), round(t.dxf.insert[1], 3), t.dxf.text)
                  for t in doc.modelspace().query("TEXT"))


def section(data, name):
    begin = data.index(b"\n" + name + b"\n")
    return data[begin:data.index(b"ENDSEC", begin)]


# Drawing, the cells extracted (rows of data cells), the edits (row, column, text; from 0), the attributes and
# TEXTs added after the apply.
CASES = [
    ("block_ruled_table.dxf",
     [["名称", "材質", ""], ["ボルト", "SS400", "4"], ["A-001", "", "備考"]],
     [(1, 0, "ナット"), (1, 1, ""), (0, 2, "注記")],
     [[("NAME", "ナット"), ("MAT", ""), ("QTY", "4"), ("DWG", "A-001"), ("SECRET", "hidden")]],
     [(282.0, 122.0, "注記")]),
    ("attribute_title_block.dxf",
     [["図番", "名称", "尺度"], ["A-100", "ブラケット", "1:2"], ["承認", "設計", ""], ["", "2024-05-01", ""]],
     [(1, 1, "ブラケット改"), (3, 1, ""), (3, 0, "山田")],
     [[("DWG", "A-100"), ("NAME", "ブラケット改"), ("SCALE", "1:2"), ("HIDDEN", "社外秘"), ("DATE", "")]],
     [(2.0, 3.0, "山田")]),
]


def check(batch, samples, work, name, cells, edits, expected_attributes, added_texts):
    drawing = os.path.join(samples, name)
    extracted = os.path.join(work, name + ".csv")
    run = subprocess.run([batch, "extract", drawing, "-o", extracted], capture_output=True)
    if run.returncode != 0:
        fail(name + ": extract failed: " + run.stderr.decode())
    with open(extracted, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    if rows != cells:
        fail("%s: extracted %r, expected %r" % (name, rows, cells))

    same = os.path.join(work, "same_" + name)
    subprocess.run([batch, "apply", drawing, extracted, "-o", same], capture_output=True, check=True)
    with open(drawing, "rb") as a, open(same, "rb") as b:
        if a.read() != b.read():
            fail(name + ": an apply without edits changed the drawing")

    for row, col, text in edits:
        rows[row][col] = text
    edited = os.path.join(work, "edited_" + name + ".csv")
    with open(edited, "w", encoding="utf-8-sig", newline="") as f:
        csv.writer(f).writerows(rows)
    out = os.path.join(work, "out_" + name)
    applied = subprocess.run([batch, "apply", drawing, edited, "-o", out], capture_output=True)
    if applied.returncode != 0:
        fail(name + ": apply failed: " + applied.stdout.decode() + applied.stderr.decode())

    before, after = ezdxf.readfile(drawing), ezdxf.readfile(out)
    if attributes(after) != expected_attributes:
        fail("%s: attributes read back %r, expected %r" % (name, attributes(after), expected_attributes))
    if texts(after) != sorted(texts(before) + added_texts):
        fail("%s: TEXTs read back %r" % (name, texts(after)))
    with open(drawing, "rb") as a, open(out, "rb") as b:
        if section(a.read(), b"BLOCKS") != section(b.read(), b"BLOCKS"):
            fail(name + ": the block definitions changed")


def main():
    batch, samples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        for case in CASES:
            check(batch, samples, work, *case)
    print("ok")


if __name__ == "__main__":
    main()
