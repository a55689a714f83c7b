#!/usr/bin/python3
"""Writes samples/native_table.dxf: a parts list kept as a table object (ACAD_TABLE) in an R2018 drawing.

  - four rows of three columns: a header merged over the first row, the column captions, two items; the last
    item's quantity is empty;
  - the cells are kept three times, as CAD programs of R2007 on write them: in the table entity's value records,
    in a TABLECONTENT object among the objects (reached through the entity's extension dictionary), and drawn by
    the table's anonymous block *T1 (one MTEXT centred in each cell that holds a text, the ruling as LINEs).

ezdxf writes the drawing, its block and handles; it has no way to make a table object, so the entity and the
objects of its copy are written as tags into the same file, with handles ezdxf gave out.

Usage: /usr/bin/python3 scripts/make_native_table.py [OUT_DIR]
"""
import os
import sys

import ezdxf

INSERT = (10.0, 60.0)
WIDTHS = [40.0, 30.0, 20.0]
HEIGHTS = [10.0, 8.0, 8.0, 8.0]
TEXT_HEIGHT = 3.5
# Row by row; None marks a cell inside the header's merged range.
CELLS = [
    ["部品表", None, None],
    ["品名", "材質", "数量"],
    ["六角ボルト M8", "SS400", "4"],
    ["六角ナット M8", "SS400", ""],
]


def tags_text(tags):
    return "".join(f"{code:>3}\n{value}\n" for code, value in tags)


def cell_geometry(row, col):
    span = 3 if row == 0 else 1
    left = sum(WIDTHS[:col])
    right = left + sum(WIDTHS[col:col + span])
    top = -sum(HEIGHTS[:row])
    return left, right, top, top - HEIGHTS[row]


def entity_tags(handle, owner, xdict, block_record, style):
    tags = [(0, "ACAD_TABLE"), (5, handle), (102, "{ACAD_XDICTIONARY"), (360, xdict), (102, "}"),
            (330, owner), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"), (2, "*T1"),
            (10, INSERT[0]), (20, INSERT[1]), (30, 0.0), (100, "AcDbTable"), (280, 0), (342, style),
            (343, block_record), (11, 1.0), (21, 0.0), (31, 0.0), (90, 22), (91, len(HEIGHTS)), (92, len(WIDTHS)),
            (93, 0), (94, 0), (95, 0), (96, 0)]
    tags += [(141, h) for h in HEIGHTS] + [(142, w) for w in WIDTHS]
    for row in CELLS:
        for text in row:
            covered = text is None
            tags += [(171, 1), (172, 0), (173, 1 if covered else 0), (174, 0),
                     (175, 3 if row is CELLS[0] and not covered else 1), (176, 1), (91, 0), (178, 0), (145, 0.0),
                     (92, 0), (301, "CELL_VALUE")]
            if text:
                tags += [(93, 2), (90, 4), (1, text), (94, 0), (300, ""), (302, text)]
            else:
                tags += [(93, 3), (90, 0), (91, 0), (94, 0), (300, ""), (302, "")]
            tags.append((304, "ACVALUE_END"))
    return tags


def content_tags(handle, owner, style):
    tags = [(0, "TABLECONTENT"), (5, handle), (330, owner), (100, "AcDbLinkedData"), (1, ""), (300, ""),
            (100, "AcDbLinkedTableData"), (90, len(WIDTHS))]
    for width in WIDTHS:
        tags += [(300, "COLUMN"), (1, "LINKEDTABLEDATACOLUMN_BEGIN"), (300, ""), (91, 0), (301, "CUSTOMDATA"),
                 (1, "DATAMAP_BEGIN"), (90, 0), (309, "DATAMAP_END"), (309, "LINKEDTABLEDATACOLUMN_END"),
                 (1, "TABLECOLUMN_BEGIN"), (90, 0), (40, width), (309, "TABLECOLUMN_END")]
    tags.append((91, len(HEIGHTS)))
    for row, height in zip(CELLS, HEIGHTS):
        tags += [(301, "ROW"), (1, "LINKEDTABLEDATAROW_BEGIN"), (90, len(row))]
        for text in row:
            tags += [(300, "CELL"), (1, "LINKEDTABLEDATACELL_BEGIN"), (90, 0), (300, ""), (91, 0),
                     (301, "CUSTOMDATA"), (1, "DATAMAP_BEGIN"), (90, 0), (309, "DATAMAP_END"), (92, 0)]
            if text:
                tags += [(95, 1), (302, "CONTENT"), (1, "CELLCONTENT_BEGIN"), (90, 1), (300, "VALUE"), (93, 2),
                         (90, 4), (1, text), (94, 0), (300, ""), (302, text), (304, "ACVALUE_END"), (91, 0),
                         (309, "CELLCONTENT_END"), (1, "FORMATTEDCELLCONTENT_BEGIN"), (170, 0),
                         (309, "FORMATTEDCELLCONTENT_END")]
            else:
                tags.append((95, 0))
            tags += [(309, "LINKEDTABLEDATACELL_END"), (1, "TABLECELL_BEGIN"), (90, 1 if text is not None else 0),
                     (91, 0), (309, "TABLECELL_END")]
        tags += [(91, 0), (301, "CUSTOMDATA"), (1, "DATAMAP_BEGIN"), (90, 0), (309, "DATAMAP_END"),
                 (309, "LINKEDTABLEDATAROW_END"), (1, "TABLEROW_BEGIN"), (90, 0), (40, height),
                 (309, "TABLEROW_END")]
    tags += [(92, 0), (100, "AcDbFormattedTableData"), (90, 1), (91, 0), (92, 0), (93, 0), (94, 2),
             (100, "AcDbTableContent"), (340, style)]
    return tags


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples")
    doc = ezdxf.new("R2018")
    doc.header["$INSUNITS"] = 4
    block = doc.blocks.new("*T1")
    for row, texts in enumerate(CELLS):
        for col, text in enumerate(texts):
            if not text:
                continue
            left, right, top, bottom = cell_geometry(row, col)
            block.add_mtext(text, dxfattribs={"insert": ((left + right) / 2, (top + bottom) / 2),
                                              "char_height": TEXT_HEIGHT, "width": right - left,
                                              "attachment_point": 5})
    width, height = sum(WIDTHS), sum(HEIGHTS)
    ys = [-sum(HEIGHTS[:i]) for i in range(len(HEIGHTS) + 1)]
    xs = [sum(WIDTHS[:i]) for i in range(len(WIDTHS) + 1)]
    for y in ys:
        block.add_line((0, y), (width, y))
    # No line between the header's columns.
    for x in xs:
        block.add_line((x, ys[1] if 0 < x < width else 0), (x, -height))

    db = doc.entitydb
    table, xdict, record, content = (db.next_handle() for _ in range(4))
    owner = doc.modelspace().block_record.dxf.handle
    block_record = block.block_record.dxf.handle
    style = "0"  # ezdxf makes no table style; a CAD program takes its default

    path = os.path.join(out_dir, "native_table.dxf")
    doc.saveas(path)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    entity = tags_text(entity_tags(table, owner, xdict, block_record, style))
    objects = tags_text([(0, "DICTIONARY"), (5, xdict), (330, table), (100, "AcDbDictionary"), (280, 1),
                         (281, 1), (3, "ACAD_XREC_ROUNDTRIP"), (360, record),
                         (0, "XRECORD"), (5, record), (330, xdict), (100, "AcDbXrecord"), (280, 1),
                         (102, "ACAD_ROUNDTRIP_2008_TABLE_ENTITY"), (360, content), (70, 2), (90, 1)])
    objects += tags_text(content_tags(content, record, style))
    entities_end = text.index("  0\nENDSEC\n", text.index("  2\nENTITIES\n"))
    text = text[:entities_end] + entity + text[entities_end:]
    objects_end = text.index("  0\nENDSEC\n", text.index("  2\nOBJECTS\n"))
    text = text[:objects_end] + objects + text[objects_end:]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(path)


if __name__ == "__main__":
    main()
