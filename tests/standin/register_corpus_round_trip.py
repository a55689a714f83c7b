"""A register harvested from the corpus, edited in a spreadsheet and pushed back.

The register is edited with openpyxl and saved once more by LibreOffice Calc, as a person's spreadsheet would
leave it; the pushed drawings are harvested again and must hold exactly the edited cells.

usage: register_corpus_round_trip.py BATCH_PROGRAM CORPUS_FOLDER
"""
import glob
import os
import subprocess
import sys
import tempfile

import ezdxf
import openpyxl


def revised(text):
    """The text with its last character replaced by one of the same width.

    A justified text is placed by the point its justification keeps, so a text that grows may reach into the next
    cell, which the update reports instead of moving the text; an edit of the same width stays in its cell.
    """
    last = text[-1]
    full = "\u1100" <= last <= "\u115f" or "\u2e80" <= last <= "\ua4cf" or "\uac00" <= last <= "\ud7a3" or \
        "\uf900" <= last <= "\ufaff" or "\ufe30" <= last <= "\ufe4f" or "\uff00" <= last <= "\uff60" or \
        "\uffe0" <= last <= "\uffe6"
    mark = ("Ｂ", "Ｃ") if full else ("B", "C")
    return text[:-1] + (mark[1] if last == mark[0] else mark[0])


def block_texts(path):
    """The texts of the drawing's block definitions: the grid shows them but never writes them, since every
    reference of a block draws them, so the register's edits keep away from them."""
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        return set()
    texts = set()
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        for entity in block:
            if entity.dxftype() == "TEXT":
                texts.add(entity.dxf.text)
            elif entity.dxftype() == "MTEXT":
                texts.add(entity.plain_text())
            elif entity.dxftype() == "INSERT":
                texts.update(attrib.dxf.text for attrib in entity.attribs)
    return texts


def cells(sheet):
    rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
    while rows and not any(rows[-1]):
        rows.pop()
    width = max((max((i + 1 for i, v in enumerate(r) if v), default=0) for r in rows), default=0)
    return [(r + [""] * width)[:width] for r in rows]


def tables(register):
    book = openpyxl.load_workbook(register)
    index = book["index"]
    return {row[0]: cells(book[row[5]]) for row in index.iter_rows(min_row=2, values_only=True) if row[5]}


def main():
    batch, corpus = sys.argv[1], sys.argv[2]
    drawings = sorted(glob.glob(os.path.join(corpus, "*.dxf")))
    if not drawings:
        print(f"skipped: no drawings in {corpus}")
        return
    with tempfile.TemporaryDirectory() as folder:
        harvested = os.path.join(folder, "harvested.xlsx")
        subprocess.run([batch, "harvest", "-o", harvested, *drawings], capture_output=True)
        book = openpyxl.load_workbook(harvested)
        index = book["index"]
        edited_count = 0
        for row in index.iter_rows(min_row=2, values_only=True):
            if not row[5]:
                continue
            changed = 0
            shown_only = block_texts(row[0])
            for sheet_row in book[row[5]].iter_rows():
                for cell in sheet_row:
                    if cell.value and changed < 3 and str(cell.value) not in shown_only:
                        cell.value = revised(str(cell.value))
                        changed += 1
            edited_count += changed
        assert edited_count > 0, "the corpus has tables to edit"
        by_openpyxl = os.path.join(folder, "edited", "register.xlsx")
        os.makedirs(os.path.dirname(by_openpyxl))
        book.save(by_openpyxl)
        subprocess.run(["soffice", "--headless", "--norestore", "--convert-to", "xlsx", "--outdir", folder,
                        by_openpyxl], check=True, capture_output=True, env={**os.environ, "HOME": folder})
        edited = os.path.join(folder, "register.xlsx")
        before = tables(harvested)
        # A drawing with nothing edited is not written to the folder.
        wanted = {path: table for path, table in tables(edited).items() if table != before[path]}

        pushed = os.path.join(folder, "pushed")
        os.makedirs(pushed)
        push = subprocess.run([batch, "push", edited, "-o", pushed], capture_output=True, text=True)
        if push.returncode != 0:
            sys.exit(f"push failed:\n{push.stdout}{push.stderr}")
        again = os.path.join(folder, "again.xlsx")
        outputs = [os.path.join(pushed, os.path.basename(path)) for path in wanted]
        rerun = subprocess.run([batch, "harvest", "-o", again, *outputs], capture_output=True, text=True)
        if rerun.returncode != 0:
            sys.exit(f"harvest of the pushed drawings failed:\n{push.stdout}{rerun.stdout}{rerun.stderr}")
        read_back = {os.path.basename(path): table for path, table in tables(again).items()}
        for path, table in wanted.items():
            if read_back[os.path.basename(path)] != table:
                sys.exit(f"{path}: the pushed drawing does not read back as the edited register")
        assert len(wanted) >= 5, wanted.keys()
        print(f"ok: {len(wanted)} drawings, {edited_count} cells edited")


if __name__ == "__main__":
    main()
