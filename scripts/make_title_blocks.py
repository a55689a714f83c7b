#!/usr/bin/python3
"""Writes samples/din_title_block.dxf and samples/tgl_title_block.dxf: two title blocks whose fields span several
columns and rows of the lattice their ruling makes, for trying and testing merged fields.

  - din_title_block.dxf: laid out after DIN EN ISO 7200 (180 mm wide), ruled by LINE entities, one for each side
    of each field, so that shared sides are drawn twice and long lines come in pieces;
  - tgl_title_block.dxf: laid out after the old TGL 31031 title block, ruled by one closed LWPOLYLINE per field.

A field is (first column, first row, last column, last row, text, the lattice cell of the text's anchor), columns
and rows counted from 1 in the lattice. The anchor cell lets a field's text stand in another cell than its
top-left one, as a text centred in a tall field does. The drawing's frame and tables come from
make_sample_drawing.py.

Usage: /usr/bin/python3 scripts/make_title_blocks.py [OUT_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sample_drawing as dxf  # noqa: E402

DIN_COLUMNS = [0.0, 40.0, 80.0, 120.0, 180.0]
DIN_ROWS = [40.0, 30.0, 20.0, 10.0, 0.0]
DIN_FIELDS = [
    (1, 1, 1, 1, "Verantw. Abt.", (1, 1)),
    (2, 1, 3, 1, "Techn. Referenz", (2, 1)),
    (4, 1, 4, 1, "Dokumentenart", (4, 1)),
    (1, 2, 1, 2, "Erstellt: Meyer", (1, 2)),
    (2, 2, 2, 2, "Status", (2, 2)),
    (3, 2, 3, 2, "Blatt 1/2", (3, 2)),
    (4, 2, 4, 3, "DIN-7200-001", (4, 3)),
    (1, 3, 1, 3, "Genehmigt: Weber", (1, 3)),
    (2, 3, 3, 4, "Welle", (2, 3)),
    (1, 4, 1, 4, "2024-01-15", (1, 4)),
    (4, 4, 4, 4, "Rev. A", (4, 4)),
]

TGL_COLUMNS = [0.0, 20.0, 50.0, 85.0, 135.0, 185.0]
TGL_ROWS = [25.0, 15.0, 10.0, 5.0, 0.0]
TGL_FIELDS = [
    (1, 1, 1, 1, "Bearb.", (1, 1)),
    (2, 1, 2, 1, "Schulz", (2, 1)),
    (3, 1, 3, 1, "12.03.85", (3, 1)),
    (4, 1, 5, 2, "VEB Werkzeugmaschinen", (5, 2)),
    (1, 2, 1, 2, "Gepr.", (1, 2)),
    (2, 2, 2, 2, "Krause", (2, 2)),
    (3, 2, 3, 2, "14.03.85", (3, 2)),
    (1, 3, 1, 3, "Norm", (1, 3)),
    (2, 3, 3, 3, "TGL 31031", (2, 3)),
    (4, 3, 4, 4, "Zapfenwelle", (4, 4)),
    (5, 3, 5, 3, "Blatt 1", (5, 3)),
    (1, 4, 1, 4, "Massst.", (1, 4)),
    (2, 4, 3, 4, "1:1", (2, 4)),
    (5, 4, 5, 4, "Bl. 1", (5, 4)),
]


def field_texts(w, owner, columns, rows, fields):
    for _, _, _, _, value, (col, row) in fields:
        baseline = rows[row] + 1.0
        dxf.text(w, owner, value, columns[col - 1] + 2.0, baseline, False)


def din_entities(w, owner):
    for c0, r0, c1, r1, _, _ in DIN_FIELDS:
        left, right = DIN_COLUMNS[c0 - 1], DIN_COLUMNS[c1]
        top, bottom = DIN_ROWS[r0 - 1], DIN_ROWS[r1]
        dxf.line(w, owner, left, top, right, top)
        dxf.line(w, owner, right, top, right, bottom)
        dxf.line(w, owner, right, bottom, left, bottom)
        dxf.line(w, owner, left, bottom, left, top)
    field_texts(w, owner, DIN_COLUMNS, DIN_ROWS, DIN_FIELDS)


def tgl_entities(w, owner):
    for c0, r0, c1, r1, _, _ in TGL_FIELDS:
        dxf.rectangle(w, owner, TGL_COLUMNS[c0 - 1], TGL_ROWS[r1], TGL_COLUMNS[c1], TGL_ROWS[r0 - 1])
    field_texts(w, owner, TGL_COLUMNS, TGL_ROWS, TGL_FIELDS)


def write(path, draw):
    w = dxf.Writer()
    seed_marker = "@HANDSEED@"
    block_records = {"*Model_Space": w.handle(), "*Paper_Space": w.handle()}
    dxf.header(w, seed_marker)
    dxf.tables(w, block_records)
    dxf.blocks(w, block_records)
    w.tag(0, "SECTION"); w.tag(2, "ENTITIES")
    draw(w, block_records["*Model_Space"])
    w.tag(0, "ENDSEC")
    dxf.objects(w)
    w.tag(0, "EOF")
    content = w.text().replace(seed_marker, f"{w.next_handle:X}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples")
    write(os.path.join(out, "din_title_block.dxf"), din_entities)
    write(os.path.join(out, "tgl_title_block.dxf"), tgl_entities)


if __name__ == "__main__":
    main()
