// The two commands that talk to the host: 取得 reads a picked table into the grid, 更新 writes the grid back.
#include "app/zarn_vnt_form.h"

#include "host/host_error.h"
#include "host/host_link.h"
#include "table/acquisition.h"
#include "table/cell_placement.h"
#include "table/grid_lines.h"
#include "table/left_out_texts.h"
#include "table/merged_cells.h"
#include "table/native_table.h"
#include "writeback/write_back.h"

namespace qv {

double TzarnVNTForm::tolerance() const {
    return ParseTolerance(Edit1.Text(), services_.platform.DecimalSeparator());
}

namespace {

// Without a host the commands end at once, as they always have; the line says why nothing happened.
constexpr char16_t kNoHostToAcquireFrom[] = u"[取得] ホスト CAD が起動していません.";
constexpr char16_t kNoHostToUpdate[] = u"[更新] ホスト CAD が起動していません.";

// Clears and deletes the temporary set however the reading ends; a clean-up failure after another error is
// passed over so that the first error is the one reported.
template <class Body>
void withTempSet(host::SelectionSet& set, Body body) {
    try {
        body();
    } catch (...) {
        try {
            set.Clear();
            set.Delete();
        } catch (const std::exception&) {
        }
        throw;
    }
    set.Clear();
    set.Delete();
}

} // namespace

void TzarnVNTForm::Button1Click() {
    CommandGate::Hold busy(gate_);
    if (!busy.entered()) {
        // 取得 pressed again while the pick waits is the user giving up on the pick, the one way out of a pick in
        // a host that no longer answers.
        if (picking_) {
            services_.server.abandonPick();
            // The host would go on picking for a tool that no longer waits: its pick ends as Escape ends it. The
            // host may be the very one that stopped answering, so the command is not waited for.
            acadCtrl_.PostAcadCommand(host::kCancelCommand);
        }
        return;
    }
    if (!mayDropPending(u"取得すると失われます。続けますか？"))
        return;
    try {
        if (host::IsHostRunning(services_.server))
            acquireFromHost();
        else
            Memo1.append(kNoHostToAcquireFrom);
    } catch (...) {
        ProgressBar1.setPosition(0);
        StatusBar1.setPanel(0, u"");
        refreshPendingAfterCommand();
        throw;
    }
    refreshPendingAfterCommand();
    ProgressBar1.setPosition(0);
    StatusBar1.setPanel(0, u"");
    StatusBar1.setPanel(1, u"");
    UpDown1.setEnabled(StringGrid1.RowCount() >= 3);
    UpDown2.setEnabled(StringGrid1.ColCount() >= 3);
}

std::unique_ptr<host::Application> TzarnVNTForm::cancelHostCommand(std::optional<host::WindowHandle>& reportedFrame) {
    std::unique_ptr<host::Application> application;
    acadCtrl_.SendAcadCommand(host::kCancelCommand, [&] {
        application = services_.server.activeObject(host::kHostProgId);
        reportedFrame = application->HWND();
        return *reportedFrame;
    });
    if (!application)
        application = services_.server.activeObject(host::kHostProgId);
    return application;
}

void TzarnVNTForm::acquireFromHost() {
    Platform& platform = services_.platform;
    host::WindowSystem& windows = services_.windows;
    std::optional<host::WindowHandle> reportedFrame;
    auto application = cancelHostCommand(reportedFrame);
    const host::WindowHandle hostWindow = reportedFrame ? *reportedFrame : application->HWND();
    windows.setForeground(hostWindow);
    const auto document = application->ActiveDocument();
    const UString drawingName = document->FullName();
    const std::shared_ptr<const host::DocumentOpening> opening = document->Opening();

    const auto set = host::GetTempSelectionSet(*document);
    PickedEntities picked;
    int count = 0;
    withTempSet(*set, [&] {
        set->Clear();
        if (windows.isIconic(hostWindow)) {
            windows.openIcon(hostWindow);
            platform.Sleep(500);
        }
        platform.MinimizeMainWindow();
        windows.setForeground(hostWindow);
        const auto endPick = [&] {
            picking_ = false;
            platform.RestoreMainWindow();
            platform.BringMainWindowToFront();
        };
        picking_ = true;
        try {
            set->SelectOnScreen({0}, {host::kTablePickFilter});
        } catch (const host::HostError&) {
            // A cancelled or abandoned pick is an ordinary end of the pick, not an error.
        } catch (...) {
            // A host that went away during the pick: the window comes back to show why.
            endPick();
            throw;
        }
        endPick();

        Memo1.clear();
        count = set->Count();
        Memo1.append(u"Select = " + decimal(count));
        if (count > 0)
            picked = readPicked(*set, count);
    });
    // The lists change only now that the set is gone: a clean-up that fails leaves the table, its edits and the
    // lists they will be written back through as they were.
    if (count <= 0) {
        Memo1.append(u"[取得] 何も選択されませんでした. 表はそのままです.");
        return;
    }
    DrawingData next;
    next.LineList = std::move(picked.lines);
    next.TextList = std::move(picked.texts);
    Memo1.append(u"Line = " + decimal(static_cast<std::int64_t>(next.LineList.size())) + u", Text = " +
                 decimal(static_cast<std::int64_t>(next.TextList.size())));
    for (const UString& line : PickedKindsReport(picked.kinds))
        Memo1.append(line);
    if (picked.table) {
        // A table object defines its own rows, columns and merges; lines drawn beside it would only cut it up.
        for (const UString& line : PickedTableReport(picked))
            Memo1.append(line);
        next = NativeTableData(picked.table->id, picked.table->reading);
    } else {
        const double tol = tolerance();
        ClassifySegments(next.LineList, tol, next.ColEdges, next.RowEdges);
        SortAndMergeEdges(tol, next.ColEdges, next.RowEdges);
        next.MergedCells = FindMergedCells(next, tol);
    }
    Memo1.append(u"Yoko = " + decimal(static_cast<std::int64_t>(next.RowEdges.size())) + u", Tate = " +
                 decimal(static_cast<std::int64_t>(next.ColEdges.size())));
    // A pick that makes no table would empty the lists under a grid that still shows the old one, whose edits
    // could then no longer be written: the old table stays.
    if (!HasTable(next)) {
        Memo1.append(u"[取得] 表が見つかりませんでした. 表はそのままです.");
        return;
    }
    data = std::move(next);
    tableSource_ = TableSource{drawingName, opening};
    Window.setCaption(drawingName);
    finishAcquisition();
}

PickedEntities TzarnVNTForm::readPicked(host::SelectionSet& set, int count) {
    Platform& platform = services_.platform;
    const std::uint32_t t0 = platform.TickCount();
    ProgressBar1.setMax(count);
    ReadCallbacks callbacks;
    callbacks.beforeItem = [&](int k, int n) {
        StatusBar1.setPanel(0, UString(u" ").append(decimal(k + 1)).append(u" / ").append(decimal(n)));
        ProgressBar1.setPosition(k + 1);
        platform.ProcessMessages();
    };
    callbacks.log = [this](const UString& line) { Memo1.append(line); };
    PickedEntities picked = ReadSelection(set, count, callbacks);
    ProgressBar1.setPosition(0);
    const std::uint32_t elapsed = platform.TickCount() - t0;
    Memo1.append(fixed3(elapsed / 1000.0) + u" sec");
    return picked;
}

void TzarnVNTForm::finishAcquisition() {
    textIndex_ = TextIndex(data.TextList);
    FillMainGrid(StringGrid1, data, [this](const UString& text) { return services_.platform.GridTextWidth(text); });
    const std::vector<LeftOutText> leftOut = FindLeftOutTexts(data);
    for (const UString& line : LeftOutReport(data, leftOut))
        Memo1.append(line);
    NoteHiddenTexts(StringGrid1, data, leftOut);
    // A new table starts unfrozen, its counters and the grid saying the same.
    UpDown1.setPosition(0);
    UpDown2.setPosition(0);
    StringGrid1.setFixedRows(1);
    StringGrid1.setFixedCols(1);
    // A range selected in the old table means nothing in the new one; the cursor's cell alone stays selected.
    StringGrid1.setSelection({StringGrid1.Col(), StringGrid1.Row(), StringGrid1.Col(), StringGrid1.Row()});
    CopyGrid(StringGrid1, StringGrid2);
    Pending.forgetFailures();
    Pending.tableRead(leftOut);
    Pending.refresh(StringGrid1, drawnTexts());
    ProgressBar1.setPosition(0);
    StatusBar1.setPanel(0, u"");
    StringGrid1.beginUpdate();
    for (int r = 0; r < StringGrid1.RowCount(); ++r)
        StringGrid1.setRowHeight(r, StringGrid::kDefaultRowHeight);
    StringGrid1.endUpdate();
    Button2.setEnabled(true);
    N6.setEnabled(true);
    // The steps belong to the table that was shown: undone into the new one, they would write into cells that
    // hold other texts.
    history_.clear();
    historyMoved();
}

// The table's object ids are those of the drawing it was read from; another drawing, or the same file opened
// again, may hold other texts under the same ids, which an update would overwrite or erase. Nothing is written
// then, and the grid, its edits and their states stay as they are for the user to go back to that drawing. The
// opening decides, not the name: a drawing saved under another name is still the one the ids belong to.
bool TzarnVNTForm::isTableSource(host::Document& document) {
    if (!tableSource_)
        return true;
    const UString active = document.FullName();
    if (document.Opening()->sameAs(*tableSource_->opening))
        return true;
    if (active == tableSource_->fullName)
        Memo1.append(u"[更新] 図面「" + active +
                     u"」は表を取得した後に開き直されています. 何も書き込みませんでした. 取得し直してください.");
    else
        Memo1.append(u"[更新] 表を取得した図面は「" + tableSource_->fullName + u"」ですが, アクティブな図面は「" +
                     active + u"」です. 何も書き込みませんでした.");
    return false;
}

void TzarnVNTForm::Button2Click() {
    CommandGate::Hold busy(gate_);
    if (!busy.entered())
        return;
    if (!host::IsHostRunning(services_.server)) {
        Memo1.append(kNoHostToUpdate);
        ProgressBar1.setPosition(0);
        return;
    }
    std::optional<host::WindowHandle> reportedFrame;
    const auto application = cancelHostCommand(reportedFrame);
    const auto document = application->ActiveDocument();
    if (!isTableSource(*document))
        return;

    ProgressBar1.setMax((StringGrid1.RowCount() - 1) * (StringGrid1.ColCount() - 1));
    ProgressBar1.setPosition(0);
    WriteBack writeBack(StringGrid1, data, textIndex_, [this](const UString& line) { Memo1.append(line); });
    Pending.forgetFailures();
    writeBack.onCellFailed = [this](int col, int row, const UString& reason) {
        Pending.failed(StringGrid1, col, row, reason);
    };
    writeBack.onCellWarned = [this](int col, int row, const UString& warning) {
        Pending.warned(StringGrid1, col, row, warning);
    };
    // A cell's write changes only its own text and id; what that means for the column's other cells (a first
    // reference text for new ones) is brought up to date with the marks the grid left, after the update.
    writeBack.afterCell = [this](int col, int row) {
        if (!Pending.refreshCell(StringGrid1, drawnTexts(), col, row))
            return;
        showPendingCount();
        StringGrid1.ownerStateChanged();
    };
    WriteBackCounts counts;
    // One undo in the host takes back the whole update, and a tool killed half-way leaves its edits one step.
    // Nothing to write leaves the host's undo as it is.
    const bool marked = Pending.count() > 0;
    if (marked)
        document->StartUndoMark();
    try {
        counts = writeBack.run(*document, [this] {
            ProgressBar1.setPosition(ProgressBar1.Position() + 1);
            services_.platform.ProcessMessages();
        });
    } catch (...) {
        // The mark is closed however the update ends; a host that cannot close it has already failed the update,
        // and that first error is the one reported.
        try {
            if (marked)
                document->EndUndoMark();
        } catch (const std::exception&) {
        }
        ProgressBar1.setPosition(0);
        refreshPendingAfterCommand();
        throw;
    }
    if (marked)
        document->EndUndoMark();
    ProgressBar1.setPosition(0);
    refreshPendingAfterCommand();
    CopyGrid(StringGrid1, StringGrid2);
    Memo1.append(u"[更新] 編集 = " + decimal(counts.edits) + u", 追加 = " + decimal(counts.additions) + u", 削除 = " +
                 decimal(counts.deletions));
    if (counts.regenerate)
        document->Regen(0);
    ProgressBar1.setPosition(0);
}

} // namespace qv
