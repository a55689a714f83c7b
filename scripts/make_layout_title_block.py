#!/usr/bin/python3
"""Writes samples/layout_title_block.dxf: a drawing whose title blocks lie in paper space, as many sheets keep them.

  - the model holds a part and a note inside the same area the title blocks cover on their sheets, so that a pick
    that reaches into the wrong space shows;
  - layout "Blatt 2" (the drawing's active layout, its entities in ENTITIES) holds the DIN title block of
    make_title_blocks.py, ruled by LINE entities;
  - layout "Blatt 1" (its entities in the block *Paper_Space0) holds the TGL title block, ruled by closed
    LWPOLYLINEs. It comes first among the tabs by its tab order, though its block comes second.

Written with ezdxf, which writes the layouts' objects and blocks as CAD programs do.

Usage: /usr/bin/python3 scripts/make_layout_title_block.py [OUT_DIR]
"""
import os
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_title_blocks as blocks  # noqa: E402

TEXT_HEIGHT = 2.5


def field_texts(space, columns, rows, fields):
    for _, _, _, _, value, (col, row) in fields:
        space.add_text(value, dxfattribs={"height": TEXT_HEIGHT, "insert": (columns[col - 1] + 2.0, rows[row] + 1.0)})


def din(space):
    columns, rows = blocks.DIN_COLUMNS, blocks.DIN_ROWS
    for c0, r0, c1, r1, _, _ in blocks.DIN_FIELDS:
        left, right, top, bottom = columns[c0 - 1], columns[c1], rows[r0 - 1], rows[r1]
        for start, end in (((left, top), (right, top)), ((right, top), (right, bottom)),
                           ((right, bottom), (left, bottom)), ((left, bottom), (left, top))):
            space.add_line(start, end)
    field_texts(space, columns, rows, blocks.DIN_FIELDS)


def tgl(space):
    columns, rows = blocks.TGL_COLUMNS, blocks.TGL_ROWS
    for c0, r0, c1, r1, _, _ in blocks.TGL_FIELDS:
        left, right, top, bottom = columns[c0 - 1], columns[c1], rows[r0 - 1], rows[r1]
        space.add_lwpolyline([(left, bottom), (right, bottom), (right, top), (left, top)], close=True)
    field_texts(space, columns, rows, blocks.TGL_FIELDS)


def write(path):
    doc = ezdxf.new("R2010")
    model = doc.modelspace()
    model.add_lwpolyline([(10, 5), (170, 5), (170, 35), (10, 35)], close=True)
    model.add_text("Welle im Modell", dxfattribs={"height": TEXT_HEIGHT, "insert": (20, 15)})
    active = doc.layouts.get("Layout1")
    doc.layouts.rename("Layout1", "Blatt 2")
    din(active)
    second = doc.layouts.new("Blatt 1")
    tgl(second)
    active.dxf_layout.dxf.taborder = 2
    second.dxf_layout.dxf.taborder = 1
    doc.saveas(path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples")
    write(os.path.join(out, "layout_title_block.dxf"))


if __name__ == "__main__":
    main()
