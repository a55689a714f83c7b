#!/usr/bin/python3
"""Table objects (ACAD_TABLE) in drawings made with ezdxf, in R2000 (a cell's text in its own groups) and R2018
(a value record per cell), one with a title merged over its first row and one with an empty cell, each picked
with a line and a text drawn beside it. The batch program extracts the table's own grid; an apply without
edits writes the drawing byte for byte; an edit, an emptied cell and a filled one read back by ezdxf as written
into those cells alone, the table's block drawing the new texts (an emptied cell's text kept empty, a filled
cell's added) and every other entity as it was.

Usage: table_read_back_by_ezdxf.py BATCH_PROGRAM
"""
import csv
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf.entities.acad_table import AcadTableBlockContent
from ezdxf.lldxf.extendedtags import ExtendedTags
from ezdxf.lldxf.tags import Tags
from ezdxf.lldxf.types import DXFTag

WIDTHS = (30.0, 20.0, 25.0)
HEIGHTS = (8.0, 6.0, 6.0)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def cell_tags(value_record, text, merge_columns=1, covered=False):
    tags = [(171, 1), (172, 0), (173, 1 if covered else 0), (174, 0), (175, merge_columns), (176, 1), (91, 0),
            (178, 0), (145, 0.0)]
    if not value_record:
        return tags + [(1, text), (7, "Standard"), (140, 2.5), (170, 5)]
    tags += [(92, 0), (301, "CELL_VALUE"), (93, 2 if text else 3), (90, 4 if text else 0)]
    if text:
        tags.append((1, text))
    return tags + [(94, 0), (300, ""), (302, text), (304, "ACVALUE_END")]


def make_drawing(path, version, cells, merged):
    """A 3 x 3 table at (100, 50), its block drawn as the table looks, a line and a text beside it."""
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    block = doc.blocks.new("*T1")
    xs = [0.0, WIDTHS[0], WIDTHS[0] + WIDTHS[1], sum(WIDTHS)]
    ys = [0.0, -HEIGHTS[0], -HEIGHTS[0] - HEIGHTS[1], -sum(HEIGHTS)]
    for y in ys:
        block.add_line((0, y), (xs[-1], y))
    for x in xs:
        block.add_line((x, 0), (x, ys[-1]))
    for index, text in enumerate(cells):
        if text:
            row, col = divmod(index, 3)
            block.add_mtext(text, dxfattribs={"insert": ((xs[col] + xs[col + 1]) / 2, (ys[row] + ys[row + 1]) / 2),
                                              "char_height": 2.5, "attachment_point": 5})
    value_record = version != "R2000"
    tags = [(0, "ACAD_TABLE"), (5, doc.entitydb.next_handle()), (330, msp.block_record_handle),
            (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"), (2, "*T1"), (10, 100.0), (20, 50.0),
            (30, 0.0), (100, "AcDbTable"), (280, 0), (11, 1.0), (21, 0.0), (31, 0.0), (90, 22), (91, 3), (92, 3),
            (93, 0), (94, 0), (95, 0), (96, 0)]
    tags += [(141, h) for h in HEIGHTS] + [(142, w) for w in WIDTHS]
    for index, text in enumerate(cells):
        if merged and index == 0:
            tags += cell_tags(value_record, text, merge_columns=3)
        elif merged and index in (1, 2):
            tags += cell_tags(value_record, "", covered=True)
        else:
            tags += cell_tags(value_record, text)
    table = AcadTableBlockContent.load(ExtendedTags(Tags(DXFTag(code, value) for code, value in tags)), doc)
    doc.entitydb.add(table)
    msp.add_entity(table)
    msp.add_line((0, 0), (60, 0))
    msp.add_text("DWG-1", dxfattribs={"insert": (1, -5), "height": 2.5})
    doc.saveas(path)


def table_cells(doc):
    """Each cell's text as the AcDbTable subclass holds it, read from ezdxf's tags."""
    (table,) = doc.modelspace().query("ACAD_TABLE")
    cells, text, in_value = [], None, False
    for tag in table.xtags.get_subclass("AcDbTable"):
        if tag.code == 171:
            if text is not None:
                cells.append(text)
            text, in_value = "", False
        elif tag.code == 301:
            in_value = True
        elif tag.code == 304:
            in_value = False
        elif text is not None and tag.code in (1, 2, 3) and (in_value or tag.code != 3):
            text += tag.value
    cells.append(text)
    return cells


def others(doc):
    """Every entity but the table and the texts of its block, as ezdxf reads them."""
    seen = []
    for entity in list(doc.modelspace()) + list(doc.blocks.get("*T1")):
        if entity.dxftype() not in ("ACAD_TABLE", "MTEXT"):
            seen.append((entity.dxftype(), str(entity.dxf.all_existing_dxf_attribs())))
    return seen


def block_texts(doc):
    """The texts the table's block draws, and each text's other properties."""
    texts, properties = [], []
    for entity in doc.blocks.get("*T1"):
        if entity.dxftype() == "MTEXT":
            texts.append(entity.text)
            attribs = entity.dxf.all_existing_dxf_attribs()
            properties.append(str({key: value for key, value in attribs.items() if key != "handle"}))
    return texts, properties


def run(batch, *args):
    done = subprocess.run([batch, *args], capture_output=True)
    if done.returncode != 0:
        fail(" ".join(args) + ": " + done.stdout.decode() + done.stderr.decode())
    return done


def check(batch, work, version, name, cells, merged, edits, expected):
    drawing = os.path.join(work, "%s_%s.dxf" % (name, version))
    make_drawing(drawing, version, cells, merged)
    extracted = os.path.join(work, "cells.csv")
    log = run(batch, "extract", drawing, "-o", extracted).stderr.decode()
    if "を表として読みました" not in log:
        fail("%s %s: the log does not say the table object was read: %s" % (name, version, log))
    with open(extracted, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    shown = [[(text if not (merged and r == 0 and c > 0) else "") for c, text in enumerate(cells[r * 3:r * 3 + 3])]
             for r in range(3)]
    if rows != shown:
        fail("%s %s: extracted %r, expected %r" % (name, version, rows, shown))

    same = os.path.join(work, "same.dxf")
    run(batch, "apply", drawing, extracted, "-o", same)
    with open(drawing, "rb") as a, open(same, "rb") as b:
        if a.read() != b.read():
            fail("%s %s: an apply without edits changed the drawing" % (name, version))

    for (row, col), text in edits.items():
        rows[row][col] = text
    edited = os.path.join(work, "edited.csv")
    with open(edited, "w", encoding="utf-8-sig", newline="") as f:
        csv.writer(f).writerows(rows)
    out = os.path.join(work, "out.dxf")
    run(batch, "apply", drawing, edited, "-o", out)
    before, after = ezdxf.readfile(drawing), ezdxf.readfile(out)
    if table_cells(after) != expected:
        fail("%s %s: cells read back %r, expected %r" % (name, version, table_cells(after), expected))
    if others(after) != others(before):
        fail("%s %s: entities beside the table or in its block changed" % (name, version))
    drawn, properties = block_texts(after)
    if sorted(t for t in drawn if t) != sorted(t for t in expected if t):
        fail("%s %s: the table's block draws %r, expected %r" % (name, version, drawn, expected))
    _, properties_before = block_texts(before)
    if properties[:len(properties_before)] != properties_before:
        fail("%s %s: the texts of the table's block moved or changed more than their text" % (name, version))


def main():
    batch = sys.argv[1]
    merged_cells = ["Parts list", "", "", "Part", "Qty", "Note", "Bolt", "4", "std"]
    empty_cells = ["Part", "Qty", "Note", "Bolt", "4", "", "Nut", "8", "std"]
    with tempfile.TemporaryDirectory() as work:
        for version in ("R2000", "R2018"):
            check(batch, work, version, "merged", merged_cells, True, {(0, 0): "Parts", (2, 1): ""},
                  ["Parts", "", "", "Part", "Qty", "Note", "Bolt", "", "std"])
            check(batch, work, version, "empty", empty_cells, False, {(1, 2): "zinc", (2, 0): "Nut M8"},
                  ["Part", "Qty", "Note", "Bolt", "4", "zinc", "Nut M8", "8", "std"])
    print("ok")


if __name__ == "__main__":
    main()
