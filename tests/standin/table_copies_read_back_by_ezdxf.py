#!/usr/bin/python3
"""Edits the cells of table objects with the batch program and reads the result with ezdxf, an independent DXF
reader: the table entity's value records, the copy of the cells among the objects (TABLECONTENT, reached through
the entity's extension dictionary) and the texts of the table's block must all hold the edited cells, and a
drawing applied without edits must come back byte for byte.

Drawings: the project's sample, the table of the shared corpus (R2013) and that table saved by ezdxf as R2018.

Usage: table_copies_read_back_by_ezdxf.py BATCH_PROGRAM SAMPLE.dxf CORPUS_DIR
"""
import os
import subprocess
import sys
import tempfile

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def value_texts(tags, cell_begin, value_begin):
    """The text of each cell's value record, in the order of the tags ("" for a cell without one)."""
    cells, in_value = [], False
    for tag in tags:
        if (tag.code, tag.value) == cell_begin:
            cells.append("")
        elif cells and (tag.code, tag.value) == value_begin:
            in_value = True
        elif tag.code == 304:
            in_value = False
        elif in_value and tag.code in (1, 2, 3):
            cells[-1] += tag.value
    return cells


def all_tags(entity):
    return [tag for subclass in entity.xtags.subclasses for tag in subclass]


def table_content(doc, table):
    """The TABLECONTENT the table entity leads to through its extension dictionary."""
    record = table.get_extension_dict()["ACAD_XREC_ROUNDTRIP"]
    tags = list(record.tags)
    for i, tag in enumerate(tags):
        if (tag.code, tag.value) == (102, "ACAD_ROUNDTRIP_2008_TABLE_ENTITY"):
            handle = next(t.value for t in tags[i + 1:] if t.code == 360)
            return doc.entitydb[handle]
    fail("the table leads to no TABLECONTENT")


def block_texts(doc, table, insert, widths, heights):
    """The text of each cell as the table's block draws it, row by row ("" where it draws none)."""
    tags = all_tags(table)
    name = next(t.value for t in tags if t.code == 2)
    texts = [""] * (len(widths) * len(heights))
    # A text drawn anywhere in a merged range is the range's top-left cell's.
    spans = [t.value for t in tags if t.code in (175, 176)]
    anchor = list(range(len(texts)))
    for k in range(len(texts)):
        if anchor[k] != k:
            continue
        row, col = divmod(k, len(widths))
        for r in range(row, row + spans[2 * k + 1]):
            for c in range(col, col + spans[2 * k]):
                anchor[r * len(widths) + c] = k
    xs = [sum(widths[:i]) for i in range(len(widths) + 1)]
    ys = [-sum(heights[:i]) for i in range(len(heights) + 1)]
    for e in doc.blocks.get(name):
        if e.dxftype() != "MTEXT":
            continue
        x, y = e.dxf.insert[0], e.dxf.insert[1]
        col = next(i for i in range(len(widths)) if x <= xs[i + 1] + 1e-6)
        row = next(i for i in range(len(heights)) if y >= ys[i + 1] - 1e-6)
        texts[anchor[row * len(widths) + col]] = e.text
    return texts


def run(batch, drawing, window, edits, work, name):
    extracted = subprocess.run([batch, "extract", drawing] + window, capture_output=True, check=True)
    rows = [line.split("\t") for line in extracted.stdout.decode("utf-8").splitlines()]
    unchanged = os.path.join(work, name + ".tsv")
    with open(unchanged, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join("\t".join(row) + "\n" for row in rows))
    same = os.path.join(work, name + "-same.dxf")
    subprocess.run([batch, "apply", drawing, unchanged, "-o", same] + window, capture_output=True, check=True)
    with open(drawing, "rb") as a, open(same, "rb") as b:
        if a.read() != b.read():
            fail(name + ": applied without edits, the drawing is not written byte for byte")
    for row, col, text in edits:
        rows[row][col] = text
    edited = os.path.join(work, name + "-edited.tsv")
    with open(edited, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join("\t".join(row) + "\n" for row in rows))
    out = os.path.join(work, name + "-out.dxf")
    applied = subprocess.run([batch, "apply", drawing, edited, "-o", out] + window, capture_output=True)
    if applied.returncode != 0:
        fail(name + ": apply failed: " + applied.stdout.decode() + applied.stderr.decode())
    return rows, out


def check(batch, drawing, window, edits, work, name):
    rows, out = run(batch, drawing, window, edits, work, name)
    doc = ezdxf.readfile(out)
    auditor = doc.audit()
    if auditor.has_errors:
        fail(name + ": ezdxf finds errors: " + "; ".join(str(e) for e in auditor.errors))
    table = next(e for e in doc.modelspace() if e.dxftype() == "ACAD_TABLE")
    tags = all_tags(table)
    columns = next(t.value for t in tags if t.code == 92)
    heights = [t.value for t in tags if t.code == 141]
    widths = [t.value for t in tags if t.code == 142]
    insert = next((t.value for t in tags if t.code == 10), (0, 0, 0))
    # The grid's rows: a merged range's text is in its top-left cell, the rest of the range empty.
    wanted = [cell for row in rows for cell in (row + [""] * columns)[:columns]]
    entity = value_texts(tags, (171, 1), (301, "CELL_VALUE"))
    entity += value_texts(tags, (171, 2), (301, "CELL_VALUE"))
    if entity != wanted:
        fail(f"{name}: the table entity holds {entity}, not {wanted}")
    copy = value_texts(all_tags(table_content(doc, table)), (1, "LINKEDTABLEDATACELL_BEGIN"), (300, "VALUE"))
    if copy != wanted:
        fail(f"{name}: the copy among the objects holds {copy}, not {wanted}")
    drawn = block_texts(doc, table, insert, widths, heights)
    if drawn != wanted:
        fail(f"{name}: the table's block draws {drawn}, not {wanted}")


def main():
    batch, sample, corpus = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as work:
        check(batch, sample, ["--window", "9", "25", "101", "61"],
              [(2, 0, "六角ボルト M10"), (2, 2, ""), (3, 2, "８")], work, "sample")
        shared = os.path.join(corpus, "ezdxf_acad_table_simple.dxf")
        if not os.path.exists(shared):
            print("SKIP: the drawing corpus is not beside the project:", corpus)
            return
        window = ["--window", "104", "115", "562", "146"]
        check(batch, shared, window, [(2, 1, "五"), (1, 0, "")], work, "corpus")
        doc = ezdxf.readfile(shared)
        doc.dxfversion = "AC1032"
        r2018 = os.path.join(work, "r2018.dxf")
        doc.saveas(r2018)
        check(batch, r2018, window, [(2, 1, "五"), (1, 0, ""), (0, 0, "Titel")], work, "r2018")
    print("OK")


if __name__ == "__main__":
    main()
