#!/usr/bin/python3
"""Applies edits to the sample drawing with the batch program and reads the result with ezdxf, an independent
DXF reader: it must open without errors and differ from the original by exactly the edits.

Usage: apply_read_back_by_ezdxf.py BATCH_PROGRAM SAMPLE.dxf
"""
import os
import subprocess
import sys
import tempfile

import ezdxf

PARTS_WINDOW = ["--window", "-1", "39", "161", "101"]
ROW_SHIFT = -40.0  # from the first item row (the reference texts) to the blank row 5


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def texts_by_value(doc):
    """The first text of each value in drawing order, which is row by row from the top."""
    texts = {}
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            texts.setdefault(e.dxf.text, e)
    return texts


def attributes(entity):
    return {key: value for key, value in entity.dxf.all_existing_dxf_attribs().items()}


def close(a, b):
    return all(abs(p - q) < 1e-9 for p, q in zip(a, b))


def main():
    batch, sample = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        extracted = subprocess.run([batch, "extract", sample] + PARTS_WINDOW, capture_output=True, check=True)
        rows = [line.split("\t") for line in extracted.stdout.decode("utf-8").splitlines()]
        rows[2][1] = "ﾅｯﾄ M12"                        # changed
        rows[3][3] = ""                               # erased
        rows[5][1:4] = ["ばね座金", "SWRH", "１０"]     # added in the blank row
        edited = os.path.join(work, "edited.tsv")
        with open(edited, "w", encoding="utf-8", newline="\n") as f:
            f.write("".join("\t".join(row) + "\n" for row in rows))
        out = os.path.join(work, "out.dxf")
        applied = subprocess.run([batch, "apply", sample, edited, "-o", out] + PARTS_WINDOW, capture_output=True)
        if applied.returncode != 0:
            fail("apply failed: " + applied.stdout.decode() + applied.stderr.decode())

        original = ezdxf.readfile(sample)
        result = ezdxf.readfile(out)
        auditor = result.audit()
        if auditor.has_errors:
            fail("ezdxf finds errors: " + "; ".join(str(e) for e in auditor.errors))

        before = {e.dxf.handle: e for e in original.modelspace()}
        after = {e.dxf.handle: e for e in result.modelspace()}
        old_texts = texts_by_value(original)

        erased = set(before) - set(after)
        if erased != {old_texts["8"].dxf.handle}:
            fail(f"erased {sorted(erased)}, expected only the text '8'")

        changed_handle = old_texts["ﾅｯﾄ M10"].dxf.handle
        for handle in set(before) & set(after):
            old, new = attributes(before[handle]), attributes(after[handle])
            if handle == changed_handle:
                if new.pop("text") != "ﾅｯﾄ M12":
                    fail("the changed text does not read 'ﾅｯﾄ M12'")
                old.pop("text")
            if old != new:
                fail(f"entity {handle} changed: {old} -> {new}")

        added = [after[h] for h in set(after) - set(before)]
        references = {"ばね座金": "六角ボルト M10×30", "SWRH": "SS400", "１０": "4"}
        if sorted(e.dxf.text for e in added if e.dxftype() == "TEXT") != sorted(references) or len(added) != 3:
            fail("added entities are not the three new texts: " + str([e.dxftype() for e in added]))
        for text in added:
            reference = old_texts[references[text.dxf.text]]
            for key in ("style", "height", "layer", "halign", "valign", "rotation"):
                if text.dxf.get(key) != reference.dxf.get(key):
                    fail(f"new text {text.dxf.text}: {key} {text.dxf.get(key)} differs from {reference.dxf.get(key)}")
            anchor = "align_point" if reference.dxf.halign == 1 else "insert"
            expected = (reference.dxf.get(anchor)[0], reference.dxf.get(anchor)[1] + ROW_SHIFT)
            if not close(text.dxf.get(anchor), expected):
                fail(f"new text {text.dxf.text} at {text.dxf.get(anchor)}, expected {expected}")
            if text.dxf.owner != reference.dxf.owner:
                fail(f"new text {text.dxf.text} has another owner")
        seed = int(result.header["$HANDSEED"], 16)
        if seed <= max(int(h, 16) for h in after):
            fail("$HANDSEED is not above every handle")
    print("ok")


if __name__ == "__main__":
    main()
