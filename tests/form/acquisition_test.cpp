/*
 * Checks the acquisition of a table from a drawing held in memory, with a form whose platform,
 * windows and host are test doubles. Some tests run the whole command through the form and look at
 * its log, grids and controls; others call ReadSelection directly to see the lines and texts it
 * collects. A pick is scripted before each reading, and failures are planted in the drawing by the
 * name of the call that is to fail. Several tests first acquire a good table and then check that a
 * later failure leaves it as it was.
 */
#include "host/host_error.h"
#include "host/host_link.h"
#include "host/member_reading.h"
#include "table/acquisition.h"
#include "tests/support/form_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;

// The ruling stands at x 0, 10, 20 and y 0, 5, 10. B's insertion point lies far outside at (99,
// 99), as does A's alignment point, so reading the wrong one of the two points would lose the text
// from the grid.
struct AcquisitionTest : FormFixture, ::testing::Test {
    // A 2 x 2 table: one closed polyline around it, inner lines, and three texts.
    void drawSmallTable() {
        drawing.addPolyline({0, 0, 20, 0, 20, 10, 0, 10}, true);
        drawing.addLine({10, 0, 0}, {10, 10, 0});
        drawing.addLine({0, 5, 0}, {20, 5, 0});
        drawing.addText(u"A", 0, {2, 7, 0}, {99, 99, 0});
        drawing.addText(u"B", 1, {99, 99, 0}, {15, 7, 0});
        drawing.addText(u"C", 0, {2, 2, 0}, {0, 0, 0});
    }
};

// Reads every entity of the fixture's drawing the way 取得 reads a pick, without the table made of it.
PickedEntities readWholePick(FormFixture& fx, Lines* log = nullptr) {
    // The pick is scripted before the set is asked to select, as the selection takes its members
    // from the script. The filter asks for TEXT and for type names ending in LINE, which covers
    // lines and polylines. Without a log the lines are dropped.
    fx.drawing.scriptPick(fx.drawing.ids());
    const auto document = fx.server.activeObject(host::kHostProgId)->ActiveDocument();
    const auto set = host::GetTempSelectionSet(*document);
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    ReadCallbacks callbacks;
    callbacks.beforeItem = [](int, int) {};
    callbacks.log = [log](const UString& line) {
        if (log)
            log->push_back(line);
    };
    return ReadSelection(*set, set->Count(), callbacks);
}

TEST_F(AcquisitionTest, LogLinesInOrder) {
    drawSmallTable();
    platform.ticksPerProcess = 3;
    acquireAll();
    // The closed polyline has four corners, logged as len=5 because the first is repeated, and
    // gives four segments; two single lines make six. Messages are processed once for each of the
    // six entities at 3 ticks a time, hence 0.018 sec.
    EXPECT_EQ(form.Memo1.Lines(),
              (Lines{u"Select = 6", u"len=5", u"0.018 sec", u"Line = 6, Text = 3", u"Yoko = 3, Tate = 3"}));
    EXPECT_EQ(form.Window.Caption(), u"C:\\drawings\\table.dwg");
    EXPECT_EQ(form.StringGrid1.cell(1, 1), u"A");
    EXPECT_EQ(form.StringGrid1.cell(2, 1), u"B") << "alignment 1 is read through its alignment point";
    EXPECT_EQ(form.StringGrid1.cell(1, 2), u"C");
    EXPECT_TRUE(form.Button2.Enabled());
    EXPECT_TRUE(form.N6.Enabled());
    EXPECT_EQ(form.ProgressBar1.Position(), 0);
    EXPECT_EQ(form.StatusBar1.panel(0), u"");
    EXPECT_TRUE(errorsNone());
}

TEST_F(AcquisitionTest, TextsTheGridLeavesOutAreLoggedAndTheirCellMarked) {
    drawSmallTable();
    drawing.addText(u"below", 0, {2, -3, 0}, {});
    // Lies in the same cell as A, which spans x 0 to 10 and y 5 to 10. The later text takes the
    // cell, and A is the one reported as hidden.
    drawing.addText(u"A2", 0, {3, 8, 0}, {});
    acquireAll();
    const Lines& log = form.Memo1.Lines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(Lines(log.end() - 3, log.end()),
              (Lines{u"[取得] 表示されない文字 = 2", u"X= 2.000, Y= 7.000 「A」 : Row= 1, Col= 1 の文字に隠れています.",
                     u"X= 2.000, Y= -3.000 「below」 : セルの外です."}));
    EXPECT_EQ(form.StringGrid1.cell(1, 1), u"A2");
    EXPECT_EQ(form.StringGrid1.cellNote(1, 1), u"隠れている文字:\n「A」 X= 2.000, Y= 7.000");
}

TEST_F(AcquisitionTest, PolylinesGiveTheirSegments) {
    struct Case {
        std::vector<double> coordinates;
        bool closed;
        const char16_t* logged;
        // The logged length includes the repeated first point of a closed polyline, and there is
        // one segment fewer than points. Four corners give 5 and 4 when closed, 4 and 3 when open;
        // a single closed point gives 2 and a segment of no length.
        std::size_t segments;
    } cases[] = {
        {{0, 0, 10, 0, 10, 10, 0, 10}, true, u"len=5", 4},
        {{0, 0, 10, 0, 10, 10, 0, 10}, false, u"len=4", 3},
        {{3, 4}, false, u"len=1", 0},
        {{3, 4}, true, u"len=2", 1},
    };
    for (const Case& c : cases) {
        FormFixture fx;
        fx.drawing.addPolyline(c.coordinates, c.closed);
        Lines log;
        const PickedEntities picked = readWholePick(fx, &log);
        EXPECT_EQ(log, Lines{c.logged});
        EXPECT_EQ(picked.lines.size(), c.segments);
        // The coordinates are pairs of x and y without a height, so both ends of a segment must
        // come out at z 0.
        for (const TVntLine& l : picked.lines)
            EXPECT_EQ(l.st[2] + l.ed[2], 0.0);
    }
    FormFixture fx;
    fx.drawing.addPolyline({3, 4}, true);
    const PickedEntities picked = readWholePick(fx);
    EXPECT_EQ(picked.lines[0].st, picked.lines[0].ed) << "a one-vertex closed polyline closes on itself";
}

// A centred text is found by its alignment point, every other by its insertion point: the only pairing that reads
// a left text, whose alignment point the host reports as 0,0,0, and a right text whose alignment point lies on
// the ruling line it runs up to.
TEST_F(AcquisitionTest, TextsUseTheAnchorOfTheirAlignmentAndLinesKeepZ) {
    const std::vector<std::pair<int, bool>> alignmentsByInsertion = {{0, true}, {1, false}, {2, true}, {3, true},
                                                                     {4, true}, {5, true},  {6, true}, {14, true}};
    for (const auto& [alignment, byInsertion] : alignmentsByInsertion)
        drawing.addText(u"t", alignment, {1, 2, 3}, {7, 8, 9});
    drawing.addLine({0, 0, 5}, {0, 10, 6});
    const PickedEntities picked = readWholePick(*this);
    const auto& texts = picked.texts;
    ASSERT_EQ(texts.size(), alignmentsByInsertion.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto [alignment, byInsertion] = alignmentsByInsertion[i];
        SCOPED_TRACE(alignment);
        EXPECT_EQ(texts[i].code, alignment);
        EXPECT_EQ(texts[i].base, byInsertion ? (Point{1, 2, 3}) : (Point{7, 8, 9}));
        // The record of calls names the property and the object id. A count of 0 shows that the
        // point not needed was not even asked for, which a check of the result alone would miss.
        const std::string id = "(" + std::to_string(texts[i].objID) + ")";
        const std::string unread = byInsertion ? "Text.TextAlignmentPoint" : "Text.InsertionPoint";
        EXPECT_EQ(std::count(drawing.calls.begin(), drawing.calls.end(), unread + id), 0);
    }
    EXPECT_EQ(picked.lines[0].ed, (Point{0, 10, 6}));
}

TEST_F(AcquisitionTest, OtherClassesCountOnlyInTheSelectLine) {
    drawing.addEntity(u"AcDbSpline");
    drawing.addLine({0, 0, 0}, {0, 10, 0});
    acquireAll();
    EXPECT_EQ(form.Memo1.Lines()[0], u"Select = 2");
    // With no polyline in the drawing there is no len line, so the counts come third, after Select
    // and the time.
    EXPECT_EQ(form.Memo1.Lines()[2], u"Line = 1, Text = 0");
}

TEST_F(AcquisitionTest, HandOverAroundThePick) {
    // The host window starts out iconic, so the hand-over has to open it as well as bring it
    // forward: openIcon stands between two setForeground calls.
    windows.windows[0].iconic = true;
    drawing.addLine({0, 0, 0}, {0, 10, 0});
    acquireAll();
    EXPECT_EQ(platform.sleeps, std::vector<int>{500});
    EXPECT_EQ(platform.windowEvents, (std::vector<std::string>{"minimize", "restore", "front"}));
    const std::string host = std::to_string(kHostWindow);
    EXPECT_EQ(windows.events, (std::vector<std::string>{"className(" + host + ")", "postNull(" + host + ")",
                                                        "setForeground(" + host + ")", "openIcon(" + host + ")",
                                                        "setForeground(" + host + ")"}));
    ASSERT_EQ(windows.copyData.size(), 1u);
    EXPECT_EQ(windows.copyData[0].text(), u"\u0003");
}

TEST_F(AcquisitionTest, TemporarySetIsRemovedInEveryCase) {
    drawSmallTable();
    acquireAll();
    EXPECT_TRUE(drawing.selectionSets.empty());
    // Given without an object id, so the failure is not tied to one entity. The run through
    // dispatch puts the error into platform.errors, and the temporary set must be gone all the
    // same.
    drawing.failOn("Entity.EntityName");
    form.dispatch([&] { acquireAll(); });
    EXPECT_EQ(platform.errors.size(), 1u);
    EXPECT_TRUE(drawing.selectionSets.empty());
}

// An edited, frozen table: what a 取得 that brings no new table must leave exactly as it is.
struct KeptTable {
    // Expects a table already acquired with "A" in cell (1, 1). It edits that cell and freezes one
    // row before noting the list sizes and row edges, so expectUnchanged covers the user's changes
    // as well as the data read.
    explicit KeptTable(FormFixture& fx) : fx(fx) {
        fx.form.StringGrid1.setCell(1, 1, u"edited");
        fx.form.UpDown1.stepBy(1);
        lines = fx.form.data.LineList.size();
        texts = fx.form.data.TextList.size();
        rowEdges = fx.form.data.RowEdges;
    }
    void expectUnchanged() const {
        EXPECT_EQ(fx.form.StringGrid1.cell(1, 1), u"edited");
        // The second grid keeps the text as it was read. An edit is seen by the difference between
        // the two grids, so if both said "edited" there would be nothing left to write back.
        EXPECT_EQ(fx.form.StringGrid2.cell(1, 1), u"A") << "the edit must stay one to write back";
        EXPECT_EQ(fx.form.StatusBar1.panel(TzarnVNTForm::kPendingPanel), u"未更新 1 件");
        EXPECT_EQ(fx.form.data.LineList.size(), lines);
        EXPECT_EQ(fx.form.data.TextList.size(), texts);
        EXPECT_EQ(fx.form.data.RowEdges, rowEdges);
        EXPECT_EQ(fx.form.UpDown1.Position(), 1);
        // One fixed row belongs to the grid itself and one comes from the frozen row, position 1.
        EXPECT_EQ(fx.form.StringGrid1.FixedRows(), 2);
        EXPECT_TRUE(fx.form.Button2.Enabled());
    }
    FormFixture& fx;
    std::size_t lines = 0;
    std::size_t texts = 0;
    TDblAry rowEdges;
};

TEST_F(AcquisitionTest, PickThatBringsNoTableKeepsTheTableAndItsEdits) {
    struct Case {
        const char* name;
        std::function<void(FormFixture&)> pick;
        Lines log;
    } cases[] = {
        {"cancelled",
         [](FormFixture& fx) { fx.drawing.scriptCancelledPick(); },
         {u"Select = 0", u"[取得] 何も選択されませんでした. 表はそのままです."}},
        {"empty",
         [](FormFixture& fx) { fx.drawing.scriptPick({}); },
         {u"Select = 0", u"[取得] 何も選択されませんでした. 表はそのままです."}},
        {"lines without texts",
         [](FormFixture& fx) {
             // These four lines form a closed frame of one cell, two lines each way, but hold no
             // text. They are added to the drawing when the pick is scripted and are the only
             // entities picked.
             fx.drawing.scriptPick({fx.drawing.addLine({0, 0, 0}, {0, 10, 0}),
                                    fx.drawing.addLine({5, 0, 0}, {5, 10, 0}), fx.drawing.addLine({0, 0, 0}, {5, 0, 0}),
                                    fx.drawing.addLine({0, 10, 0}, {5, 10, 0})});
         },
         {u"Select = 4", u"0.000 sec", u"Line = 4, Text = 0", u"Yoko = 2, Tate = 2",
          u"[取得] 表が見つかりませんでした. 表はそのままです."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fx;
        fx.drawing.addPolyline({0, 0, 20, 0, 20, 10, 0, 10}, true);
        fx.drawing.addLine({10, 0, 0}, {10, 10, 0});
        fx.drawing.addLine({0, 5, 0}, {20, 5, 0});
        fx.drawing.addText(u"A", 0, {2, 7, 0}, {});
        fx.acquireAll();
        // Taken after the acquisition and before the new pick, as it edits the table and notes its
        // state in its constructor.
        const KeptTable kept(fx);
        c.pick(fx);
        // Pressed directly, so that the pick just scripted by the case is the one the command
        // gets.
        fx.form.Button1Click();
        EXPECT_TRUE(fx.errorsNone());
        EXPECT_EQ(fx.form.Memo1.Lines(), c.log);
        kept.expectUnchanged();
    }
}

TEST_F(AcquisitionTest, HostNotRunningChangesNothingButSaysWhy) {
    drawSmallTable();
    acquireAll();
    const KeptTable kept(*this);
    server.running = false;
    form.Button1Click();
    // Five lines from the good acquisition and one for the refusal. The log is not emptied when no
    // host is found, unlike after a pick that brings nothing.
    EXPECT_EQ(form.Memo1.Lines().size(), 6u);
    EXPECT_EQ(form.Memo1.Lines().back(), u"[取得] ホスト CAD が起動していません.");
    kept.expectUnchanged();
}

// A right or bottom-right text ends at its alignment point, often right on the ruling line it runs up to; it is
// found where it begins.
TEST_F(AcquisitionTest, TextsEndingOnARulingLineStayInTheirCells) {
    drawing.addPolyline({0, 0, 20, 0, 20, 10, 0, 10}, true);
    drawing.addLine({10, 0, 0}, {10, 10, 0});
    drawing.addLine({0, 5, 0}, {20, 5, 0});
    // Its alignment point is on the inner line at x = 10, where the column would be in doubt. Its
    // insertion point at x = 6 lies clearly in column 1.
    drawing.addText(u"right", 2, {6, 7, 0}, {10, 7, 0});
    drawing.addText(u"bottom right", 14, {11, 1, 0}, {20, 1, 0});
    acquireAll();
    EXPECT_EQ(form.StringGrid1.cell(1, 1), u"right");
    EXPECT_EQ(form.StringGrid1.cell(2, 2), u"bottom right");
    EXPECT_EQ(form.Memo1.Lines().back(), u"Yoko = 3, Tate = 3") << "no text left out";
}

// The set is removed after the reading; when that fails, the lists just read must not end up under the grid of
// the old table, where a later 更新 would look for the edited cells' texts among the new ones.
TEST_F(AcquisitionTest, CleanUpFailureKeepsTheTableItsEditsWriteBackTo) {
    drawSmallTable();
    acquireAll();
    const KeptTable kept(*this);
    // Makes the new reading differ from the old one: four texts against three. If the new lists
    // were taken over in spite of the failure, the size check would show it.
    drawing.addText(u"D", 0, {12, 2, 0}, {});
    drawing.failOn("SelectionSet.Delete", std::nullopt, u"set in use");
    form.dispatch([&] { acquireAll(); });
    EXPECT_EQ(platform.errors, Lines{u"set in use"});
    kept.expectUnchanged();
    // With the planted failure removed, the update must still find the edited cell's text in the
    // old lists, which the one counted edit confirms.
    drawing.clearFailures();
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines().back(), u"[更新] 編集 = 1, 追加 = 0, 削除 = 0");
}

TEST_F(AcquisitionTest, NewTableStartsUnfrozen) {
    drawSmallTable();
    acquireAll();
    form.UpDown1.stepBy(1);
    form.UpDown2.stepBy(1);
    // Makes sure that the row really was frozen; otherwise the checks below would hold even if a
    // new table did not reset anything.
    ASSERT_EQ(form.StringGrid1.FixedRows(), 2);
    acquireAll();
    EXPECT_EQ(form.UpDown1.Position(), 0);
    EXPECT_EQ(form.UpDown2.Position(), 0);
    EXPECT_EQ(form.StringGrid1.FixedRows(), 1);
    EXPECT_EQ(form.StringGrid1.FixedCols(), 1);
}

TEST_F(AcquisitionTest, NewTableClearsTheRangeSelectedInTheOld) {
    drawSmallTable();
    acquireAll();
    form.StringGrid1.setSelection({1, 1, 2, 2});
    acquireAll();
    EXPECT_EQ(form.StringGrid1.Selection(), (GridRect{2, 2, 2, 2})) << "the cursor's cell alone";
}

TEST_F(AcquisitionTest, ReadingFailureKeepsThePreviousListsWhole) {
    drawSmallTable();
    acquireAll();
    const auto before = form.data.TextList;
    // Drawn last, so that the failure comes after the other entities have been read. The lists
    // being built are then nearly complete, and the old ones must still hold three texts with C at
    // the end.
    const host::ObjectId extra = drawing.addText(u"D", 0, {12, 2, 0}, {});
    drawing.failOn("Text.TextString", extra, u"lost connection");
    drawing.scriptPick(drawing.ids());
    form.dispatch([&] { form.Button1Click(); });
    ASSERT_EQ(platform.errors, Lines{u"lost connection"});
    EXPECT_EQ(form.data.TextList.size(), before.size());
    EXPECT_EQ(form.data.LineList.size(), 6u);
    EXPECT_EQ(form.data.TextList.back().sText, before.back().sText);
    EXPECT_EQ(form.ProgressBar1.Position(), 0);
    EXPECT_EQ(form.StatusBar1.panel(0), u"");
    EXPECT_TRUE(drawing.selectionSets.empty());
    EXPECT_FALSE(form.Busy());
}

TEST_F(AcquisitionTest, ProgressShownPerEntity) {
    drawSmallTable();
    std::vector<UString> panels;
    std::vector<int> positions;
    // Runs each time the form lets messages through during the reading and notes what the user
    // would see at that moment. The polyline counts as one entity, so there are six turns and not
    // one for each segment.
    platform.onProcessMessages = [&] {
        panels.push_back(form.StatusBar1.panel(0));
        positions.push_back(form.ProgressBar1.Position());
    };
    acquireAll();
    EXPECT_EQ(panels.front(), u" 1 / 6");
    EXPECT_EQ(panels.back(), u" 6 / 6");
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(form.ProgressBar1.Max(), 6);
}

TEST_F(AcquisitionTest, SecondCommandWhileOneRunsIsRefused) {
    drawSmallTable();
    int nested = 0;
    platform.onProcessMessages = [&] {
        // The counter lets the two commands through on the first turn only. Five log lines are
        // just what an undisturbed acquisition writes, and one attach shows that the nested ones
        // did not reach the host.
        if (nested++ == 0) {
            form.Button1Click();
            form.Button2Click();
        }
    };
    acquireAll();
    EXPECT_EQ(form.Memo1.Lines().size(), 5u) << "the nested commands must not have logged";
    EXPECT_EQ(std::count(drawing.calls.begin(), drawing.calls.end(), "attach"), 1);
}

TEST_F(AcquisitionTest, UpDownsEnabledByGridSize) {
    drawing.addLine({0, 0, 0}, {0, 10, 0});
    drawing.addLine({5, 0, 0}, {5, 10, 0});
    drawing.addLine({0, 10, 0}, {5, 10, 0});
    drawing.addLine({0, 5, 0}, {5, 5, 0});
    drawing.addLine({0, 0, 0}, {5, 0, 0});
    drawing.addText(u"x", 0, {1, 7, 0}, {});
    acquireAll();
    // Both counts include the grid's own row and column 0. Two rows of cells leave one that can be
    // frozen, while the single column leaves none, so the second control stays disabled.
    EXPECT_EQ(form.StringGrid1.RowCount(), 3);
    EXPECT_EQ(form.StringGrid1.ColCount(), 2);
    EXPECT_TRUE(form.UpDown1.Enabled());
    EXPECT_FALSE(form.UpDown2.Enabled());
}

// A set whose host reads its members a few at a time, fewer than asked for, through their own properties, and ends
// a reading at a member it cannot read.
class FewAtATimeSet : public host::SelectionSet {
public:
    // Holds only a reference to the wrapped set, which must outlive it. Everything but readMembers
    // is passed on unchanged.
    FewAtATimeSet(host::SelectionSet& set, int perReading) : set_(set), perReading_(perReading) {}
    UString Name() override { return set_.Name(); }
    void Clear() override { set_.Clear(); }
    void Delete() override { set_.Delete(); }
    void SelectOnScreen(const std::vector<std::int16_t>& types, const std::vector<UString>& data) override {
        set_.SelectOnScreen(types, data);
    }
    int Count() override { return set_.Count(); }
    std::unique_ptr<host::Entity> Item(int index) override { return set_.Item(index); }
    std::optional<std::vector<host::MemberReading>> readMembers(int first, int count) override {
        ++readings;
        std::vector<host::MemberReading> members;
        // May return fewer members than asked for, so the caller has to go on after the last one
        // received. With two per reading and nine wanted from 0, this gives members 0 and 1, and
        // the next reading should start at 2.
        for (int k = first; k < first + std::min(count, perReading_); ++k) {
            try {
                members.push_back(host::readMember(set_, k, {host::MemberKind::Line, host::MemberKind::Polyline}));
            } catch (const host::HostError& error) {
                // The failure is put at its place in the list instead of being thrown, so the
                // members read before it are not lost. Nothing after it is read in this round.
                members.push_back(host::UnreadMember{error.message()});
                break;
            }
        }
        return members;
    }
    // Shows the test that the reading of many members was used at all; without it, a reader that
    // went one by one throughout would pass too.
    int readings = 0;

private:
    host::SelectionSet& set_;
    int perReading_;
};

// Puts the whole result into one string, so that order, points, texts, alignments and ids are
// compared at once. A text's height above the plane is not included.
std::string described(const PickedEntities& picked) {
    std::string out;
    for (const TVntLine& line : picked.lines)
        for (const Point* p : {&line.st, &line.ed})
            out += std::to_string((*p)[0]) + "," + std::to_string((*p)[1]) + "," + std::to_string((*p)[2]) + " ";
    for (const TVntText& text : picked.texts)
        out += toUtf8(text.sText) + "@" + std::to_string(text.base[0]) + "," + std::to_string(text.base[1]) + "#" +
               std::to_string(text.code) + "/" + std::to_string(text.objID) + " ";
    return out;
}

// Texts are left to their entities here, as a kind the host's reading does not know, and a circle is of no
// kind the acquisition reads: both go member by member between the members that came many at once.
TEST_F(AcquisitionTest, MembersReadManyAtOnceGiveWhatMemberByMemberGives) {
    drawing.addPolyline({0, 0, 20, 0, 20, 10, 0, 10}, true);
    drawing.addText(u"A", 0, {2, 7, 0}, {99, 99, 0});
    drawing.addLine({10, 0, 1}, {10, 10, 2});
    drawing.addEntity(u"AcDbCircle");
    drawing.addPolyline({0, 5}, true);
    drawing.addText(u"B", 1, {99, 99, 0}, {15, 7, 0});
    drawing.addPolyline({0, 5, 20, 5}, false);
    // Stands near the end with a text after it, so in the failing round there are members before
    // it that have been read and one behind it that must not be reached.
    const host::ObjectId failing = drawing.addLine({0, 1, 0}, {20, 1, 0});
    drawing.addText(u"C", 0, {2, 2, 0}, {0, 0, 0});
    drawing.scriptPick(drawing.ids());
    const auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    const auto set = host::GetTempSelectionSet(*document);
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    // A failure comes back as a string just like a result, so both rounds can use the same
    // comparison. The log and turns are filled up to the point of failure and are compared as
    // well.
    const auto read = [&](host::SelectionSet& from, Lines& log, std::vector<int>& turns) {
        ReadCallbacks callbacks;
        callbacks.beforeItem = [&turns](int k, int) { turns.push_back(k); };
        callbacks.log = [&log](const UString& line) { log.push_back(line); };
        try {
            return described(ReadSelection(from, from.Count(), callbacks));
        } catch (const host::HostError& error) {
            return "failed: " + toUtf8(error.message());
        }
    };
    // The round without a failure comes first, since the planted failure is not cleared and stays
    // in force once set.
    for (bool fail : {false, true}) {
        if (fail)
            drawing.failOn("Line.StartPoint", failing, u"on a locked layer");
        Lines log;
        std::vector<int> turns;
        const std::string oneByOne = read(*set, log, turns);
        // Readings of 1, 2 and 3 end at different places among the mixed kinds, while 100 is more
        // than the set holds and so puts no limit on a reading.
        for (int perReading : {1, 2, 3, 100}) {
            SCOPED_TRACE(std::to_string(perReading) + (fail ? " failing" : ""));
            FewAtATimeSet fewAtATime(*set, perReading);
            Lines fewLog;
            std::vector<int> fewTurns;
            EXPECT_EQ(read(fewAtATime, fewLog, fewTurns), oneByOne);
            EXPECT_EQ(fewLog, log);
            EXPECT_EQ(fewTurns, turns);
            EXPECT_GT(fewAtATime.readings, 0);
        }
        // Ties the outcome to the round. Without this, two readings that failed alike for some
        // other reason would count as equal and pass.
        EXPECT_EQ(oneByOne.starts_with("failed: on a locked layer"), fail) << oneByOne;
    }
}

} // namespace
} // namespace qv::testing
