"""Workbooks between the batch program and other spreadsheet programs.

The batch program's workbook is read by openpyxl (strings, column widths from the grid); a workbook LibreOffice
Calc saves is applied back to the drawing, also when its parts are named by absolute paths; one openpyxl saves,
which keeps its texts inline, is refused without a drawing written.

usage: spreadsheet_other_writers.py BATCH_PROGRAM SAMPLE.dxf
"""
import os
import subprocess
import sys
import tempfile
import zipfile

import ezdxf
import openpyxl

WINDOW = ["--window", "-1", "39", "161", "101"]


def run(batch, *args, expect=0):
    done = subprocess.run([batch, *args], capture_output=True, text=True)
    if done.returncode != expect:
        sys.exit(f"{args}: exit {done.returncode}, wanted {expect}\n{done.stderr}{done.stdout}")
    return done


def libreoffice_xlsx(csv_path, folder):
    # Column A as numbers, the others as text, as a user would import the parts list.
    subprocess.run(["soffice", "--headless", "--norestore", "--infilter=CSV:44,34,76,1,1/1/2/2/3/2/4/2/5/2",
                    "--convert-to", "xlsx", "--outdir", folder, csv_path],
                   check=True, capture_output=True, env={**os.environ, "HOME": folder})
    return os.path.splitext(csv_path)[0] + ".xlsx"


def with_absolute_targets(path, out):
    with zipfile.ZipFile(path) as zin, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/_rels/workbook.xml.rels":
                data = data.replace(b'Target="', b'Target="/xl/')
            zout.writestr(item, data)
    return out


def main():
    batch, sample = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        ours = os.path.join(folder, "cells.xlsx")
        run(batch, "extract", sample, "-o", ours, *WINDOW)
        sheet = openpyxl.load_workbook(ours).worksheets[0]
        assert sheet["B2"].value == "六角ボルト M10×30", sheet["B2"].value
        assert sheet["A2"].data_type == "s", "texts stay strings, numbers in them too"
        widths = [sheet.column_dimensions[c].width for c in "ABCDE"]
        assert widths[1] > widths[0] and widths[2] > widths[0], widths

        edited_csv = os.path.join(folder, "edited.csv")
        run(batch, "extract", sample, "-o", edited_csv, *WINDOW)
        with open(edited_csv, encoding="utf-8-sig", newline="") as f:
            text = f.read()
        text = text.replace("ﾅｯﾄ M10", "ナット M12").replace("A5052,2", "A5052,").replace("5,,,,", "5,ばね座金,SWRH,１０,")
        with open(edited_csv, "w", encoding="utf-8-sig", newline="") as f:
            f.write(text)
        wanted = text.replace(",", "\t").replace("\r\n", "\n")

        calc = libreoffice_xlsx(edited_csv, folder)
        absolute = with_absolute_targets(calc, os.path.join(folder, "absolute.xlsx"))
        for workbook in (calc, absolute):
            out = os.path.join(folder, "out.dxf")
            run(batch, "apply", sample, workbook, "-o", out, *WINDOW)
            assert run(batch, "extract", out, *WINDOW).stdout == wanted, workbook
            texts = {e.dxf.text for e in ezdxf.readfile(out).modelspace().query("TEXT")}
            assert {"ナット M12", "ばね座金", "SWRH", "１０"} <= texts and "ﾅｯﾄ M10" not in texts, texts
            os.remove(out)

        book = openpyxl.load_workbook(calc)
        book.worksheets[0]["B3"] = "ナット M16"
        inline = os.path.join(folder, "inline.xlsx")
        book.save(inline)
        refused = run(batch, "apply", sample, inline, "-o", os.path.join(folder, "x.dxf"), *WINDOW, expect=1)
        assert "keep texts inline" in refused.stderr, refused.stderr
        assert not os.path.exists(os.path.join(folder, "x.dxf"))
    print("ok")


if __name__ == "__main__":
    main()
