#!/usr/bin/python3
"""Writes samples/din_title_block.dxf and samples/tgl_title_block.dxf: two title blocks whose fields span several
columns and rows of the lattice their ruling makes, for trying and testing merged fields; and two title blocks
drawn with blocks, for trying and testing block references:

  - din_title_block.dxf: laid out after DIN EN ISO 7200 (180 mm wide), ruled by LINE entities, one for each side
    of each field, so that shared sides are drawn twice and long lines come in pieces;
  - tgl_title_block.dxf: laid out after the old TGL 31031 title block, ruled by one closed LWPOLYLINE per field.

  - attribute_title_block.dxf: ruled by LINE entities with captions in TEXT, its values the attributes (ATTRIB)
    of one reference to a block of attribute definitions alone: one centred, one invisible;
  - block_ruled_table.dxf: the ruling and the captions lie in a block, drawn turned back a quarter and at half
    size so that only its reference (turned a quarter, scaled twice) puts the table upright; two of its column
    lines come from a nested block, itself turned and scaled. The values are the reference's attributes, and one
    TEXT of the drawing's own lies in the last column. Placed, the table has 3 columns by 3 rows between x 200,
    240, 280, 320 and y 130, 120, 110, 100.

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


def attribute(w, owner, tag, value, x, y, centred=False, invisible=False, layer=dxf.LAYER_TEXT):
    w.tag(0, "ATTRIB"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity"); w.tag(8, layer)
    w.tag(100, "AcDbText")
    w.tag(10, w.number(x)); w.tag(20, w.number(y)); w.tag(30, 0.0)
    w.tag(40, dxf.TEXT_HEIGHT); w.tag(1, value); w.tag(7, dxf.STYLE)
    if centred:
        w.tag(72, 1)
        w.tag(11, w.number(x)); w.tag(21, w.number(y)); w.tag(31, 0.0)
    w.tag(100, "AcDbAttribute"); w.tag(2, tag); w.tag(70, 1 if invisible else 0)


def attribute_definition(w, owner, tag, prompt, x, y):
    w.tag(0, "ATTDEF"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity"); w.tag(8, dxf.LAYER_TEXT)
    w.tag(100, "AcDbText")
    w.tag(10, w.number(x)); w.tag(20, w.number(y)); w.tag(30, 0.0)
    w.tag(40, dxf.TEXT_HEIGHT); w.tag(1, ""); w.tag(7, dxf.STYLE)
    w.tag(100, "AcDbAttributeDefinition"); w.tag(3, prompt); w.tag(2, tag); w.tag(70, 0)


def insert(w, owner, block, x, y, scale, rotation, attributes):
    """A reference to block; attributes is a list of the keyword arguments of attribute()."""
    handle = w.handle()
    w.tag(0, "INSERT"); w.tag(5, handle); w.tag(330, owner); w.tag(100, "AcDbEntity"); w.tag(8, dxf.LAYER_LINES)
    w.tag(100, "AcDbBlockReference")
    if attributes:
        w.tag(66, 1)
    w.tag(2, block)
    w.tag(10, w.number(x)); w.tag(20, w.number(y)); w.tag(30, 0.0)
    w.tag(41, w.number(scale)); w.tag(42, w.number(scale)); w.tag(43, w.number(scale))
    w.tag(50, w.number(rotation))
    if not attributes:
        return
    for a in attributes:
        attribute(w, handle, **a)
    w.tag(0, "SEQEND"); w.tag(5, w.handle()); w.tag(330, handle); w.tag(100, "AcDbEntity"); w.tag(8, dxf.LAYER_LINES)


ATTR_COLUMNS = [0.0, 40.0, 100.0, 140.0]
ATTR_ROWS = [40.0, 30.0, 20.0, 10.0, 0.0]
ATTR_CAPTIONS = [(1, 1, "図番"), (2, 1, "名称"), (3, 1, "尺度"), (1, 3, "承認"), (2, 3, "設計")]
# Tag, value, column, row, centred, invisible.
ATTR_VALUES = [("DWG", "A-100", 1, 2, False, False), ("NAME", "ブラケット", 2, 2, False, False),
               ("SCALE", "1:2", 3, 2, True, False), ("HIDDEN", "社外秘", 3, 3, False, True),
               ("DATE", "2024-05-01", 2, 4, False, False)]


def attribute_block(w, owner):
    for tag, _, col, row, _, _ in ATTR_VALUES:
        attribute_definition(w, owner, tag, tag, ATTR_COLUMNS[col - 1] + 2.0, ATTR_ROWS[row] + 3.0)


def attribute_entities(w, owner):
    for x in ATTR_COLUMNS:
        dxf.line(w, owner, x, ATTR_ROWS[0], x, ATTR_ROWS[-1])
    for y in ATTR_ROWS:
        dxf.line(w, owner, ATTR_COLUMNS[0], y, ATTR_COLUMNS[-1], y)
    for col, row, value in ATTR_CAPTIONS:
        dxf.text(w, owner, value, ATTR_COLUMNS[col - 1] + 2.0, ATTR_ROWS[row] + 3.0, False)
    attributes = []
    for tag, value, col, row, centred, invisible in ATTR_VALUES:
        x = (ATTR_COLUMNS[col - 1] + ATTR_COLUMNS[col]) / 2 if centred else ATTR_COLUMNS[col - 1] + 2.0
        attributes.append(dict(tag=tag, value=value, x=x, y=ATTR_ROWS[row] + 3.0, centred=centred,
                               invisible=invisible))
    insert(w, owner, "TB_ATTRS", 0.0, 0.0, 1.0, 0.0, attributes)


def in_frame(x, y):
    """Where the FRAME block holds the point (x, y) of the upright table: turned back a quarter and halved, off
    its base point (10, 5)."""
    return 10.0 + y / 2, 5.0 - x / 2


def column_block(w, owner):
    dxf.line(w, owner, 0.0, 0.0, 0.0, 7.5)


def frame_text(w, owner, value, x, y):
    """A caption of the FRAME block: turned back and halved with the block, so that it stands upright in the
    table."""
    w.tag(0, "TEXT"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity"); w.tag(8, dxf.LAYER_TEXT)
    w.tag(100, "AcDbText")
    w.tag(10, w.number(x)); w.tag(20, w.number(y)); w.tag(30, 0.0)
    w.tag(40, dxf.TEXT_HEIGHT / 2); w.tag(1, value); w.tag(50, -90.0); w.tag(7, dxf.STYLE)
    w.tag(100, "AcDbText")


def frame_block(w, owner):
    corners = [in_frame(0, 0), in_frame(120, 0), in_frame(120, 30), in_frame(0, 30)]
    w.tag(0, "LWPOLYLINE"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity")
    w.tag(8, dxf.LAYER_LINES); w.tag(100, "AcDbPolyline"); w.tag(90, 4); w.tag(70, 1); w.tag(43, 0.0)
    for x, y in corners:
        w.tag(10, w.number(x)); w.tag(20, w.number(y))
    for y in (10.0, 20.0):
        dxf.line(w, owner, *in_frame(0, y), *in_frame(120, y))
    for x in (40.0, 80.0):
        insert(w, owner, "COLUMN", *in_frame(x, 0), 2.0, -90.0, [])
    frame_text(w, owner, "名称", *in_frame(2, 22))
    frame_text(w, owner, "材質", *in_frame(42, 22))
    attribute_definition(w, owner, "NAME", "名称", *in_frame(2, 12))


def block_ruled_entities(w, owner):
    insert(w, owner, "FRAME", 200.0, 100.0, 2.0, 90.0, [
        dict(tag="NAME", value="ボルト", x=202.0, y=112.0),
        dict(tag="MAT", value="SS400", x=242.0, y=112.0),
        dict(tag="QTY", value="4", x=300.0, y=112.0, centred=True),
        dict(tag="DWG", value="A-001", x=202.0, y=102.0),
        dict(tag="SECRET", value="hidden", x=242.0, y=102.0, invisible=True),
    ])
    dxf.text(w, owner, "備考", 282.0, 102.0, False)


def write(path, draw, named=()):
    w = dxf.Writer()
    seed_marker = "@HANDSEED@"
    block_records = {"*Model_Space": w.handle(), "*Paper_Space": w.handle()}
    for name, _, _, _ in named:
        block_records[name] = w.handle()
    dxf.header(w, seed_marker)
    dxf.tables(w, block_records)
    dxf.blocks(w, block_records, named)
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
    write(os.path.join(out, "attribute_title_block.dxf"), attribute_entities,
          [("TB_ATTRS", (0.0, 0.0), 2, attribute_block)])
    write(os.path.join(out, "block_ruled_table.dxf"), block_ruled_entities,
          [("COLUMN", (0.0, 0.0), 0, column_block), ("FRAME", (10.0, 5.0), 2, frame_block)])


if __name__ == "__main__":
    main()
