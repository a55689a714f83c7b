#!/usr/bin/python3
"""Writes samples/parts_list.dxf: a small Japanese parts list for trying the tool on the stand-in host.

The drawing holds two tables in model space:
  - 部品表 (parts list), ruled by LINE entities: five columns, left- and centre-aligned texts with full-width and
    half-width characters, an empty 備考 (remarks) column and a last row left blank but for its number;
  - 改訂履歴 (revision history) below it, ruled by one closed LWPOLYLINE per cell.
It is a DXF 2018 (AC1032) file in UTF-8, written tag by tag so that every byte can be followed here.

Usage: /usr/bin/python3 scripts/make_sample_drawing.py [OUT.dxf]
"""
import os
import sys

TEXT_HEIGHT = 3.5
LAYER_LINES = "罫線"
LAYER_TEXT = "文字"
STYLE = "ゴシック"

# 部品表: column edges (x, ascending) and row edges (y, descending); texts per row, None for an empty cell.
PARTS_COLUMNS = [0.0, 15.0, 70.0, 100.0, 120.0, 160.0]
PARTS_ROWS = [100.0, 90.0, 80.0, 70.0, 60.0, 50.0, 40.0]
PARTS_CELLS = [
    ["番号", "品名", "材質", "数量", "備考"],
    ["1", "六角ボルト M10×30", "SS400", "4", None],
    ["2", "ﾅｯﾄ M10", "SS400", "４", None],
    ["3", "平ワッシャー", "ＳＵＳ３０４", "8", None],
    ["4", "ブラケット(ｱﾙﾐ)", "A5052", "2", None],
    ["5", None, None, None, None],
]
# Columns whose texts are centred in their cells; the others start near the left edge.
PARTS_CENTRED = {0, 3}

# 改訂履歴: one closed polyline per cell.
REVISION_COLUMNS = [0.0, 15.0, 50.0, 160.0]
REVISION_ROWS = [30.0, 20.0, 10.0, 0.0]
REVISION_CELLS = [
    ["記号", "日付", "内容"],
    ["A", "2023/02/10", "数量変更(ﾅｯﾄ)"],
    ["B", "2023/03/01", "材質をＳＵＳ３０４に変更"],
]
REVISION_CENTRED = {0, 1}


class Writer:
    def __init__(self):
        self.tags = []
        self.next_handle = 0x20

    def tag(self, code, value):
        self.tags.append(f"{code:>3}")
        self.tags.append(str(value))

    def handle(self):
        value = f"{self.next_handle:X}"
        self.next_handle += 1
        return value

    def number(self, value):
        return repr(float(value))

    def text(self):
        return "\n".join(self.tags) + "\n"


def header(w, seed_marker):
    w.tag(0, "SECTION"); w.tag(2, "HEADER")
    w.tag(9, "$ACADVER"); w.tag(1, "AC1032")
    w.tag(9, "$DWGCODEPAGE"); w.tag(3, "ANSI_932")
    w.tag(9, "$INSUNITS"); w.tag(70, 4)
    w.tag(9, "$MEASUREMENT"); w.tag(70, 1)
    w.tag(9, "$HANDSEED"); w.tag(5, seed_marker)
    w.tag(0, "ENDSEC")
    w.tag(0, "SECTION"); w.tag(2, "CLASSES"); w.tag(0, "ENDSEC")


def table(w, name, records):
    """records: list of functions writing one record's tags after its handle and owner."""
    table_handle = w.handle()
    w.tag(0, "TABLE"); w.tag(2, name); w.tag(5, table_handle); w.tag(330, "0")
    w.tag(100, "AcDbSymbolTable"); w.tag(70, len(records))
    for write in records:
        write(table_handle)
    w.tag(0, "ENDTAB")


def tables(w, block_records):
    w.tag(0, "SECTION"); w.tag(2, "TABLES")

    def vport(owner):
        w.tag(0, "VPORT"); w.tag(5, w.handle()); w.tag(330, owner)
        w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbViewportTableRecord")
        w.tag(2, "*Active"); w.tag(70, 0)
        w.tag(12, 80.0); w.tag(22, 50.0); w.tag(40, 140.0); w.tag(41, 1.6)

    def ltype(name, description):
        def write(owner):
            w.tag(0, "LTYPE"); w.tag(5, w.handle()); w.tag(330, owner)
            w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbLinetypeTableRecord")
            w.tag(2, name); w.tag(70, 0); w.tag(3, description); w.tag(72, 65); w.tag(73, 0); w.tag(40, 0.0)
        return write

    def layer(name, colour):
        def write(owner):
            w.tag(0, "LAYER"); w.tag(5, w.handle()); w.tag(330, owner)
            w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbLayerTableRecord")
            w.tag(2, name); w.tag(70, 0); w.tag(62, colour); w.tag(6, "Continuous")
        return write

    def style(name, font):
        def write(owner):
            w.tag(0, "STYLE"); w.tag(5, w.handle()); w.tag(330, owner)
            w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbTextStyleTableRecord")
            w.tag(2, name); w.tag(70, 0); w.tag(40, 0.0); w.tag(41, 1.0); w.tag(50, 0.0); w.tag(71, 0)
            w.tag(42, TEXT_HEIGHT); w.tag(3, font); w.tag(4, "")
        return write

    def appid(owner):
        w.tag(0, "APPID"); w.tag(5, w.handle()); w.tag(330, owner)
        w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbRegAppTableRecord"); w.tag(2, "ACAD"); w.tag(70, 0)

    def dimstyle(owner):
        w.tag(0, "DIMSTYLE"); w.tag(105, w.handle()); w.tag(330, owner)
        w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbDimStyleTableRecord"); w.tag(2, "Standard"); w.tag(70, 0)

    def block_record(name):
        def write(owner):
            w.tag(0, "BLOCK_RECORD"); w.tag(5, block_records[name]); w.tag(330, owner)
            w.tag(100, "AcDbSymbolTableRecord"); w.tag(100, "AcDbBlockTableRecord"); w.tag(2, name)
        return write

    table(w, "VPORT", [vport])
    table(w, "LTYPE", [ltype("ByBlock", ""), ltype("ByLayer", ""), ltype("Continuous", "実線")])
    table(w, "LAYER", [layer("0", 7), layer(LAYER_LINES, 7), layer(LAYER_TEXT, 3)])
    table(w, "STYLE", [style("Standard", "txt"), style(STYLE, "msgothic.ttc")])
    table(w, "VIEW", [])
    table(w, "UCS", [])
    table(w, "APPID", [appid])
    dimstyle_table = w.handle()
    w.tag(0, "TABLE"); w.tag(2, "DIMSTYLE"); w.tag(5, dimstyle_table); w.tag(330, "0")
    w.tag(100, "AcDbSymbolTable"); w.tag(70, 1); w.tag(100, "AcDbDimStyleTable"); w.tag(71, 0)
    dimstyle(dimstyle_table)
    w.tag(0, "ENDTAB")
    table(w, "BLOCK_RECORD", [block_record(name) for name in block_records])
    w.tag(0, "ENDSEC")


def blocks(w, block_records, named=()):
    """The layouts' blocks, then each named block (name, base point, flags, a function drawing its entities)."""
    w.tag(0, "SECTION"); w.tag(2, "BLOCKS")
    defined = [(name, layout_space, (0.0, 0.0), 0, None) for name, layout_space in
               (("*Model_Space", 0), ("*Paper_Space", 1))]
    defined += [(name, 0, base, flags, draw) for name, base, flags, draw in named]
    for name, layout_space, (base_x, base_y), flags, draw in defined:
        owner = block_records[name]
        w.tag(0, "BLOCK"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity")
        if layout_space:
            w.tag(67, 1)
        w.tag(8, "0"); w.tag(100, "AcDbBlockBegin"); w.tag(2, name); w.tag(70, flags)
        w.tag(10, base_x); w.tag(20, base_y); w.tag(30, 0.0); w.tag(3, name); w.tag(1, "")
        if draw:
            draw(w, owner)
        w.tag(0, "ENDBLK"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity")
        if layout_space:
            w.tag(67, 1)
        w.tag(8, "0"); w.tag(100, "AcDbBlockEnd")
    w.tag(0, "ENDSEC")


def line(w, owner, x1, y1, x2, y2):
    w.tag(0, "LINE"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity"); w.tag(8, LAYER_LINES)
    w.tag(100, "AcDbLine")
    w.tag(10, w.number(x1)); w.tag(20, w.number(y1)); w.tag(30, 0.0)
    w.tag(11, w.number(x2)); w.tag(21, w.number(y2)); w.tag(31, 0.0)


def rectangle(w, owner, left, bottom, right, top):
    w.tag(0, "LWPOLYLINE"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity")
    w.tag(8, LAYER_LINES); w.tag(100, "AcDbPolyline"); w.tag(90, 4); w.tag(70, 1); w.tag(43, 0.0)
    for x, y in ((left, bottom), (right, bottom), (right, top), (left, top)):
        w.tag(10, w.number(x)); w.tag(20, w.number(y))


def text(w, owner, value, x, y, centred):
    """A text standing on a baseline at y: left-aligned at x, or centred on x."""
    w.tag(0, "TEXT"); w.tag(5, w.handle()); w.tag(330, owner); w.tag(100, "AcDbEntity"); w.tag(8, LAYER_TEXT)
    w.tag(100, "AcDbText")
    w.tag(10, w.number(x)); w.tag(20, w.number(y)); w.tag(30, 0.0)
    w.tag(40, TEXT_HEIGHT); w.tag(1, value); w.tag(7, STYLE)
    if centred:
        w.tag(72, 1)
        w.tag(11, w.number(x)); w.tag(21, w.number(y)); w.tag(31, 0.0)
    w.tag(100, "AcDbText")


def cell_texts(w, owner, columns, rows, cells, centred):
    for r, row in enumerate(cells):
        baseline = rows[r + 1] + (rows[r] - rows[r + 1] - TEXT_HEIGHT) / 2
        for c, value in enumerate(row):
            if value is None:
                continue
            if c in centred:
                text(w, owner, value, (columns[c] + columns[c + 1]) / 2, baseline, True)
            else:
                text(w, owner, value, columns[c] + 2.0, baseline, False)


def entities(w, model_space):
    w.tag(0, "SECTION"); w.tag(2, "ENTITIES")
    left, right = PARTS_COLUMNS[0], PARTS_COLUMNS[-1]
    top, bottom = PARTS_ROWS[0], PARTS_ROWS[-1]
    for y in PARTS_ROWS:
        line(w, model_space, left, y, right, y)
    for x in PARTS_COLUMNS:
        line(w, model_space, x, top, x, bottom)
    cell_texts(w, model_space, PARTS_COLUMNS, PARTS_ROWS, PARTS_CELLS, PARTS_CENTRED)
    for r in range(len(REVISION_ROWS) - 1):
        for c in range(len(REVISION_COLUMNS) - 1):
            rectangle(w, model_space, REVISION_COLUMNS[c], REVISION_ROWS[r + 1], REVISION_COLUMNS[c + 1],
                      REVISION_ROWS[r])
    cell_texts(w, model_space, REVISION_COLUMNS, REVISION_ROWS, REVISION_CELLS, REVISION_CENTRED)
    w.tag(0, "ENDSEC")


def objects(w):
    w.tag(0, "SECTION"); w.tag(2, "OBJECTS")
    root, groups = w.handle(), w.handle()
    w.tag(0, "DICTIONARY"); w.tag(5, root); w.tag(330, "0"); w.tag(100, "AcDbDictionary"); w.tag(281, 1)
    w.tag(3, "ACAD_GROUP"); w.tag(350, groups)
    w.tag(0, "DICTIONARY"); w.tag(5, groups); w.tag(330, root); w.tag(100, "AcDbDictionary"); w.tag(281, 1)
    w.tag(0, "ENDSEC")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples",
                                                             "parts_list.dxf")
    w = Writer()
    seed_marker = "@HANDSEED@"
    block_records = {"*Model_Space": w.handle(), "*Paper_Space": w.handle()}
    header(w, seed_marker)
    tables(w, block_records)
    blocks(w, block_records)
    entities(w, block_records["*Model_Space"])
    objects(w)
    w.tag(0, "EOF")
    content = w.text().replace(seed_marker, f"{w.next_handle:X}")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


if __name__ == "__main__":
    main()
