// The tool's acquisition and update against a host in another process.
#include "host/host_error.h"
#include "host/host_link.h"
#include "tests/dbus/dbus_form_fixture.h"
#include "tests/dbus/host_process.h"
#include "tests/dbus/test_drawings.h"
#include "tests/dbus/test_host_control.h"
#include "tests/support/form_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;

// Changes "A", empties "C" and types "F" into the empty cell under "D", then updates.
void editAndUpdate(TzarnVNTForm& form) {
    form.StringGrid1.setCell(1, 1, u"a");
    form.StringGrid1.setCell(1, 2, u"");
    form.StringGrid1.setCell(2, 3, u"F");
    // In the small table the three cells come out as one edit, one deletion and one addition, in
    // the order they are set above.
    form.Button2Click();
}

// Gives the local drawing the same shape as the host's answer to test_host::Drawing, so the two
// can be compared line by line.
QStringList described(const host::memory::MemoryDrawing& drawing) {
    QStringList lines;
    for (const std::string& line : describe(drawing))
        lines.append(QString::fromStdString(line));
    return lines;
}

// The object id is compared along with the text: two grids are equal when their cells also refer
// to the same entities, which needs both drawings to number them alike.
struct GridCell {
    UString text;
    std::int64_t object;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

std::vector<GridCell> cells(const StringGrid& grid) {
    // Row 0 and column 0 are included, so what the grid holds outside the table's own cells is
    // compared too.
    std::vector<GridCell> out;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            out.push_back({grid.cell(c, r), grid.object(c, r)});
    return out;
}

struct DBusFormTest : ::testing::Test {
    // Declared before the form's fixture, so the host process is set up first and is destroyed
    // after the form that talks to it.
    HostProcess host{QV_TEST_HOST};
    DBusFormFixture remote;

    void acquireAll() {
        // The pick is scripted before the click, because Button1Click asks the host for it and
        // returns after it has ended.
        host.control(test_host::PickAll);
        remote.form.Button1Click();
    }
};

TEST_F(DBusFormTest, AcquisitionAndUpdateMatchTheSameRoundInProcess) {
    // The same table is drawn in this process and run through the same steps. Its form serves as
    // the expected result, so the test need not spell out each log line.
    FormFixture local;
    drawSmallTable(local.drawing);
    local.acquireAll();
    // Copied before the update, which appends its own lines to the same memo.
    const Lines acquisitionLines = local.form.Memo1.Lines();
    editAndUpdate(local.form);

    acquireAll();
    EXPECT_EQ(remote.form.Memo1.Lines(), acquisitionLines);
    EXPECT_EQ(remote.form.Window.Caption(), local.form.Window.Caption());
    editAndUpdate(remote.form);

    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    EXPECT_EQ(remote.form.Memo1.Lines().back(), u"[更新] 編集 = 1, 追加 = 1, 削除 = 1");
    EXPECT_EQ(host.strings(test_host::Drawing), described(local.drawing));
    // After the update the ids must agree as well, including that of the text newly added under
    // "D".
    EXPECT_EQ(cells(remote.form.StringGrid1), cells(local.form.StringGrid1));
    EXPECT_EQ(remote.platform.windowEvents, local.platform.windowEvents);
    EXPECT_TRUE(remote.platform.errors.empty());

    const QString cancel = QString::fromStdU16String(host::kCancelCommand);
    EXPECT_EQ(host.strings(test_host::Commands), QStringList({cancel, cancel})) << "one cancel command per command";
    // Acquisition and update each bring the host's window to the front once, so two equal events
    // are expected.
    const QString foreground = QStringLiteral("setForeground(%1)").arg(kTestHostWindow);
    EXPECT_EQ(host.strings(test_host::WindowEvents), QStringList({foreground, foreground}));
}

// Paragraph texts travel as the in-process host gives them: read, edited with a line break, erased and copied.
TEST(DBusParagraphTexts, AcquisitionAndUpdateMatchTheSameRoundInProcess) {
    // The host process draws the table named by its argument; it has to be the one drawn locally
    // below, or the comparisons mean nothing.
    HostProcess host{QV_TEST_HOST, {QStringLiteral("--drawing"), QStringLiteral("paragraphs")}};
    DBusFormFixture remote;
    FormFixture local;
    drawParagraphTable(local.drawing);
    local.acquireAll();
    host.control(test_host::PickAll);
    remote.form.Button1Click();
    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    // A paragraph text of two lines reaches the cell with a plain newline between them.
    EXPECT_EQ(remote.form.StringGrid1.cell(1, 2), u"two\nlines");

    // One loop edits both forms, so a difference found afterwards comes from the way to the host
    // and not from the test's input.
    for (TzarnVNTForm* form : {&local.form, &remote.form}) {
        form->StringGrid1.setCell(1, 1, u"New\ntitle");
        form->StringGrid1.setCell(1, 3, u"");
        form->StringGrid1.setCell(2, 3, u"F\nG");
        form->Button2Click();
    }
    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    EXPECT_EQ(remote.form.Memo1.Lines().back(), u"[更新] 編集 = 1, 追加 = 1, 削除 = 1");
    EXPECT_EQ(host.strings(test_host::Drawing), described(local.drawing));
    EXPECT_EQ(cells(remote.form.StringGrid1), cells(local.form.StringGrid1));
}

// A block reference travels as the in-process host gives it: its ruling, caption and attributes read, an attribute
// edited and emptied, a text of the column copied, the caption left.
TEST(DBusBlockReferences, AcquisitionAndUpdateMatchTheSameRoundInProcess) {
    HostProcess host{QV_TEST_HOST, {QStringLiteral("--drawing"), QStringLiteral("blocks")}};
    DBusFormFixture remote;
    FormFixture local;
    drawBlockTable(local.drawing);
    local.acquireAll();
    host.control(test_host::PickAll);
    remote.form.Button1Click();
    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    // The ruling comes wholly from inside the one block reference: no LINE or LWPOLYLINE stands
    // outside it, while three and one are read within. The texts are 1 outside, 3 attributes and 1
    // inside the block.
    EXPECT_EQ(remote.form.Memo1.Lines().at(3), u"[取得] 読んだ図形: LINE 0, LWPOLYLINE 0, TEXT 1, MTEXT 0, INSERT 1 "
                                               u"(属性 3, ブロック内の LINE 3, LWPOLYLINE 1, TEXT 1, MTEXT 0)");
    EXPECT_EQ(cells(remote.form.StringGrid1), cells(local.form.StringGrid1));
    EXPECT_EQ(remote.form.StringGrid1.cell(1, 1), u"A");
    EXPECT_EQ(remote.form.StringGrid1.cell(2, 3), u"F");

    for (TzarnVNTForm* form : {&local.form, &remote.form}) {
        form->StringGrid1.setCell(1, 1, u"a");
        form->StringGrid1.setCell(2, 1, u"b");
        form->StringGrid1.setCell(1, 2, u"");
        form->StringGrid1.setCell(2, 2, u"G");
        form->Button2Click();
    }
    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    // Four cells are set but three are counted, and deletions stay at 0 although one cell was
    // emptied: emptying a cell held by an attribute is not a deletion.
    EXPECT_EQ(remote.form.Memo1.Lines().back(), u"[更新] 編集 = 2, 追加 = 1, 削除 = 0");
    EXPECT_EQ(host.strings(test_host::Drawing), described(local.drawing));
    EXPECT_EQ(cells(remote.form.StringGrid1), cells(local.form.StringGrid1));
}

// A table object travels as the in-process host gives it: its grid, and each edit written into its cell.
TEST(DBusNativeTable, AcquisitionAndUpdateMatchTheSameRoundInProcess) {
    HostProcess host{QV_TEST_HOST, {QStringLiteral("--drawing"), QStringLiteral("native-table")}};
    DBusFormFixture remote;
    FormFixture local;
    drawNativeTable(local.drawing);
    local.acquireAll();
    host.control(test_host::PickAll);
    remote.form.Button1Click();
    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    EXPECT_EQ(remote.form.StringGrid1.cell(1, 1), u"部品表");
    // Merged cells are part of the grid the table object delivers, and comparing texts and ids
    // alone would not show a lost merge.
    EXPECT_EQ(remote.form.StringGrid1.mergedRegions(), local.form.StringGrid1.mergedRegions());

    for (TzarnVNTForm* form : {&local.form, &remote.form}) {
        form->StringGrid1.setCell(1, 1, u"部品一覧");
        // Emptying this cell is the one deletion in the summary below; the renamed title is the
        // edit and the text put into column 3 is the addition.
        form->StringGrid1.setCell(2, 3, u"");
        form->StringGrid1.setCell(3, 2, u"備考");
        form->Button2Click();
    }
    EXPECT_EQ(remote.form.Memo1.Lines(), local.form.Memo1.Lines());
    EXPECT_EQ(remote.form.Memo1.Lines().back(), u"[更新] 編集 = 1, 追加 = 1, 削除 = 1");
    EXPECT_EQ(host.strings(test_host::Drawing), described(local.drawing));
    EXPECT_EQ(cells(remote.form.StringGrid1), cells(local.form.StringGrid1));
}

TEST_F(DBusFormTest, MinimisedHostWindowIsRestoredBeforeThePick) {
    host.control(test_host::MinimiseWindow);
    acquireAll();
    // One pause is recorded, taken for the window that had to be opened from its icon.
    EXPECT_EQ(remote.platform.sleeps, std::vector<int>{500});
    const QString foreground = QStringLiteral("setForeground(%1)").arg(kTestHostWindow);
    // The order is part of the check: the foreground request is repeated once the window has been
    // opened. A window that is not minimised gets a single request per command, as the first test
    // of this fixture shows.
    EXPECT_EQ(host.strings(test_host::WindowEvents),
              QStringList({foreground, QStringLiteral("openIcon(%1)").arg(kTestHostWindow), foreground}));
    remote.form.Button1Click();
    EXPECT_EQ(remote.platform.sleeps, std::vector<int>{500}) << "restored once, the window stays restored";
}

TEST_F(DBusFormTest, CancelledPickSelectsNothingAndKeepsTheTable) {
    acquireAll();
    // Remembered so that the check below shows the cancelled pick leaving the list that the first
    // acquisition filled.
    const auto texts = remote.form.data.TextList.size();
    host.control(test_host::CancelPick);
    remote.form.Button1Click();
    // Stops the test here if the memo is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(remote.form.Memo1.Lines().empty());
    // An acquisition that reaches the pick starts the memo anew, so this pick's count is the first
    // line and not one added after the lines of acquireAll.
    EXPECT_EQ(remote.form.Memo1.Lines().front(), u"Select = 0");
    EXPECT_EQ(remote.form.data.TextList.size(), texts);
    EXPECT_TRUE(remote.platform.errors.empty());
}

TEST_F(DBusFormTest, TextErasedInTheHostAfterAcquisitionIsReportedForItsCell) {
    acquireAll();
    // The grid keeps each text's object id beside it. Erasing that entity in the host leaves the
    // cell with an id that no longer leads to anything.
    host.control(test_host::Erase, {qlonglong(remote.form.StringGrid1.object(1, 1))});
    remote.form.StringGrid1.setCell(1, 1, u"a");
    const std::size_t before = remote.form.Memo1.Lines().size();
    remote.form.Button2Click();
    const Lines& log = remote.form.Memo1.Lines();
    // One lost text is a failure of its cell: it is logged with row and column, the update still
    // reaches its summary, and the error report stays empty. The tests with a killed host show the
    // other outcome.
    EXPECT_EQ(Lines(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
              (Lines{u"Row= 1, Col= 1 : 無効な ObjectID です.", u"[更新] 編集 = 0, 追加 = 0, 削除 = 0"}));
    EXPECT_TRUE(remote.platform.errors.empty());
}

// The host dies while the picked members are read: between the calls for single members, and before the call for
// many members at once.
TEST(DBusFormHostKilledTest, HostKilledDuringAcquisitionGivesTheErrorReportAndKeepsTheLists) {
    struct Case {
        const char* name;
        QStringList hostArguments;
        int killedAtTurn; // of the window's events, one per member
    } cases[] = {
        {"one member a call", {QStringLiteral("--one-member-a-call")}, 3},
        {"many members a call", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostProcess host(QV_TEST_HOST, c.hostArguments);
        DBusFormFixture remote;
        host.control(test_host::PickAll);
        // This first acquisition succeeds and fills the lists and the grid, so there is something
        // for the failed one to leave alone.
        remote.form.Button1Click();
        const std::vector<GridCell> grid = cells(remote.form.StringGrid1);
        const auto lines = remote.form.data.LineList.size();
        std::vector<UString> texts;
        for (const TVntText& t : remote.form.data.TextList)
            texts.push_back(t.sText);

        host.control(test_host::PickAll);
        int items = 0;
        // The form lets the window's events run while it reads, and the fake platform calls this
        // hook at each such turn. Setting it after the first acquisition makes the count start at
        // the second one.
        remote.platform.onProcessMessages = [&] {
            if (++items == c.killedAtTurn)
                host.kill();
        };
        // Run through dispatch, where a failure that ends the command becomes an entry in
        // platform.errors.
        remote.form.dispatch([&] { remote.form.Button1Click(); });

        // No turn follows the one in which the host died, so the reading stopped there instead of
        // trying the remaining members.
        EXPECT_EQ(items, c.killedAtTurn);
        ASSERT_EQ(remote.platform.errors.size(), 1u);
        // The fixed message comes first and further detail follows on a new line, so just the
        // beginning is compared.
        EXPECT_TRUE(remote.platform.errors[0].starts_with(UString(host::HostGone::kMessage) + u"\n"))
            << toUtf8(remote.platform.errors[0]);
        EXPECT_EQ(remote.form.data.LineList.size(), lines);
        std::vector<UString> textsAfter;
        for (const TVntText& t : remote.form.data.TextList)
            textsAfter.push_back(t.sText);
        // The texts themselves are compared, not just their number: a list half replaced by the
        // second reading could still have the same size.
        EXPECT_EQ(textsAfter, texts);
        EXPECT_EQ(cells(remote.form.StringGrid1), grid);

        // Gone is gone: the next command finds no host and says so.
        Lines log = remote.form.Memo1.Lines();
        remote.form.dispatch([&] { remote.form.Button1Click(); });
        log.push_back(u"[取得] ホスト CAD が起動していません.");
        EXPECT_EQ(remote.form.Memo1.Lines(), log);
        // Still the one report from before: finding no host is a line in the log, not an error.
        EXPECT_EQ(remote.platform.errors.size(), 1u);
    }
}

TEST_F(DBusFormTest, HostKilledDuringThePickBringsTheWindowBackWithTheReport) {
    acquireAll();
    const std::size_t texts = remote.form.data.TextList.size();
    // Drops the events of the successful acquisition, so the comparison below sees those of the
    // failing one alone.
    remote.platform.windowEvents.clear();
    host.control(test_host::DieInPick);
    remote.form.dispatch([&] { remote.form.Button1Click(); });

    ASSERT_EQ(remote.platform.errors.size(), 1u);
    EXPECT_TRUE(remote.platform.errors[0].starts_with(UString(host::HostGone::kMessage) + u"\n"))
        << toUtf8(remote.platform.errors[0]);
    // The tool minimises itself for the pick. The restore has to happen on the failing path too,
    // or the user would be left with a report and no window.
    EXPECT_EQ(remote.platform.windowEvents, (std::vector<std::string>{"minimize", "restore", "front"}));
    EXPECT_EQ(remote.form.data.TextList.size(), texts);
}

// Without the host every later cell would fail on its own, and the update would end with a summary as if it had
// run: it ends at the first call instead, and says why.
TEST_F(DBusFormTest, HostKilledDuringUpdateEndsTheUpdateWithOneReport) {
    acquireAll();
    remote.form.StringGrid1.setCell(1, 1, u"a");
    remote.form.StringGrid1.setCell(2, 1, u"b");
    remote.form.StringGrid1.setCell(2, 3, u"F");
    const std::size_t before = remote.form.Memo1.Lines().size();
    // The update also lets events run as it works; the host dies at the first such turn, before
    // any of the three edits is written.
    remote.platform.onProcessMessages = [&] { host.kill(); };
    remote.form.dispatch([&] { remote.form.Button2Click(); });

    ASSERT_EQ(remote.platform.errors.size(), 1u);
    EXPECT_TRUE(remote.platform.errors[0].starts_with(UString(host::HostGone::kMessage) + u"\n"))
        << toUtf8(remote.platform.errors[0]);
    EXPECT_EQ(remote.form.Memo1.Lines().size(), before) << "no cell failure and no summary is logged";
    // The edits are still counted as pending, all three of them, so none was taken for written
    // when the update broke off.
    EXPECT_EQ(remote.form.StatusBar1.panel(TzarnVNTForm::kPendingPanel), u"未更新 3 件");
}

// The table's ids are those of the drawing it was read from, in the host it was read from: a host started anew on
// the same drawing, or another drawing of the host, may hold other texts under them. 更新 writes nothing then and
// keeps the edits.
TEST(DBusDocumentIdentity, UpdateWritesOnlyIntoTheOpeningTheTableWasReadFrom) {
    struct Case {
        const char* what;
        // Takes over the running host and returns the one the test goes on with, which may be the
        // same process or a new one.
        std::function<std::unique_ptr<HostProcess>(std::unique_ptr<HostProcess>)> change;
        UString line;
    };
    const Case cases[] = {
        {"the host started anew on the same drawing",
         [](std::unique_ptr<HostProcess> host) {
             // The old process has to be gone before the next one starts, because a second host
             // cannot take the bus name while the first holds it.
             host->kill();
             host.reset();
             return std::make_unique<HostProcess>(QV_TEST_HOST);
         },
         u"[更新] 図面「C:\\drawings\\table.dwg」は表を取得した後に開き直されています. 何も書き込みませんでした. "
         u"取得し直してください."},
        {"another drawing opened in the host",
         [](std::unique_ptr<HostProcess> host) {
             // The process and its bus name stay the same here; what changes is the document, so
             // the tool cannot rely on the connection alone to notice.
             host->control(test_host::Reopen, {QStringLiteral("C:\\drawings\\other.dwg")});
             return host;
         },
         u"[更新] 表を取得した図面は「C:\\drawings\\table.dwg」ですが, アクティブな図面は「C:\\drawings\\other.dwg」"
         u"です. 何も書き込みませんでした."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = std::make_unique<HostProcess>(QV_TEST_HOST);
        DBusFormFixture remote;
        host->control(test_host::PickAll);
        remote.form.Button1Click();
        remote.form.StringGrid1.setCell(1, 1, u"a");
        remote.form.StringGrid1.setCell(1, 2, u"");
        host = c.change(std::move(host));
        // Taken after the change and before the update: it is the drawing now open that must stay
        // as it is.
        const QStringList drawing = host->strings(test_host::Drawing);
        const std::size_t before = remote.form.Memo1.Lines().size();
        remote.form.Button2Click();

        const Lines& log = remote.form.Memo1.Lines();
        // Exactly one line is added: the refusal replaces both the messages for single cells and
        // the summary.
        EXPECT_EQ(Lines(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()), Lines{c.line});
        EXPECT_EQ(host->strings(test_host::Drawing), drawing) << "nothing written";
        EXPECT_EQ(remote.form.Pending.count(), 2);
        EXPECT_TRUE(remote.platform.errors.empty());
    }
}

// A host that hangs (stopped, not dead): it keeps its bus name and takes calls, but answers none.
struct HangingHostTest : ::testing::Test {
    // Given to the fixture in place of the normal timeout, so that an unanswered call costs a test
    // half a second.
    static constexpr std::chrono::milliseconds kReplyTimeout{500};
    HostProcess host{QV_TEST_HOST};
    DBusFormFixture remote{QDBusConnection::sessionBus(), kReplyTimeout};
    // Set by a timer started just before the host hangs: true when the tool's events ran while it waited.
    bool eventsRanWhileWaiting = false;

    // Reads the host's own count of calls, so the difference of two readings is what the tool sent
    // in between. A frozen host cannot answer this either: read it before hang() or after thaw().
    quint64 callsTaken() { return host.control(test_host::CallsTaken).at(0).toULongLong(); }
    void hang() {
        host.freeze();
        repaint.setSingleShot(true);
        QObject::connect(&repaint, &QTimer::timeout, [this] { eventsRanWhileWaiting = true; });
        // A zero interval fires at the next turn of the Qt event loop. The flag is therefore set
        // when the tool keeps that loop running during its wait, and stays false if it blocks.
        repaint.start(0);
    }
    QTimer repaint;
    void acquireAll() {
        host.control(test_host::PickAll);
        remote.form.Button1Click();
    }
    // The report is the bare message without detail, and comparing whole vectors also demands that
    // there is exactly one.
    std::vector<UString> hostNotAnswering() const { return {host::HostNotAnswering::kMessage}; }
};

TEST_F(HangingHostTest, AcquisitionStopsAtTheFirstUnansweredCallAndSaysSo) {
    acquireAll();
    const auto texts = remote.form.data.TextList.size();
    host.control(test_host::PickAll);
    quint64 callsBefore = 0;
    int items = 0;
    remote.platform.onProcessMessages = [&] {
        // The host hangs at the third turn, with the reading under way. The count is taken first,
        // while the host can still answer.
        if (++items == 3) {
            callsBefore = callsTaken();
            hang();
        }
    };
    remote.form.dispatch([&] { remote.form.Button1Click(); });

    EXPECT_EQ(remote.platform.errors, hostNotAnswering());
    EXPECT_TRUE(eventsRanWhileWaiting) << "the window repaints while the tool waits";
    EXPECT_EQ(remote.form.data.TextList.size(), texts);
    // Calls sent to the frozen host wait on the bus and are taken once it runs again. A difference
    // of 1 thus means that the tool sent nothing after the call that timed out.
    host.thaw();
    EXPECT_EQ(callsTaken() - callsBefore, 1u) << "the clean-up does not wait for the same host again";
}

TEST_F(HangingHostTest, UpdateStopsAtTheFirstUnansweredCallInsteadOfBlamingEachCell) {
    acquireAll();
    // Three edits are pending. An update that went on to the next cell after a timeout would send
    // more than one call and log a failure for each cell.
    remote.form.StringGrid1.setCell(1, 1, u"a");
    remote.form.StringGrid1.setCell(2, 1, u"b");
    remote.form.StringGrid1.setCell(1, 2, u"c");
    const Lines log = remote.form.Memo1.Lines();
    const quint64 callsBefore = callsTaken();
    // The host is frozen before the update starts, so its very first call is the one left
    // unanswered.
    hang();
    remote.form.dispatch([&] { remote.form.Button2Click(); });

    EXPECT_EQ(remote.platform.errors, hostNotAnswering());
    EXPECT_EQ(remote.form.Memo1.Lines(), log) << "no cell is reported as an invalid ObjectID";
    EXPECT_TRUE(eventsRanWhileWaiting);
    host.thaw();
    EXPECT_EQ(callsTaken() - callsBefore, 1u);
    EXPECT_EQ(remote.form.StringGrid1.cell(1, 1), u"a") << "the edits stay for the next update";
}

TEST_F(HangingHostTest, PickIsAbandonedByPressingAcquireAgain) {
    // With a host that answers, the second press ends the pick as one that selected nothing, and
    // the log says so. With a host that hangs, the command ends with one report and the memo is
    // left empty.
    struct Case {
        bool hostHangs;
        std::vector<UString> errors;
        Lines log;
    } cases[] = {
        {false, {}, {u"Select = 0", u"[取得] 何も選択されませんでした. 表はそのままです."}},
        {true, hostNotAnswering(), {}},
    };
    acquireAll();
    for (const Case& c : cases) {
        remote.platform.errors.clear();
        // Keeps the pick open until it is cancelled or released, so the first click below stays
        // waiting.
        host.control(test_host::HoldPick);
        // The user, tired of waiting, brings the tool back and presses 取得 again.
        QTimer userReturns;
        userReturns.setSingleShot(true);
        QObject::connect(&userReturns, &QTimer::timeout, [&] {
            // Frozen once the pick has begun, so what goes unanswered is the attempt to end it.
            if (c.hostHangs)
                host.freeze();
            remote.form.Button1Click();
        });
        // Started before the click but able to fire only in an event loop, which here is the one
        // dispatch waits in. The second click therefore runs inside the first.
        userReturns.start(100);
        remote.form.dispatch([&] { remote.form.Button1Click(); });

        EXPECT_EQ(remote.platform.errors, c.errors) << c.hostHangs;
        EXPECT_EQ(remote.form.Memo1.Lines(), c.log) << c.hostHangs;
        EXPECT_EQ(remote.form.data.TextList.size(), 5u) << "the table read before stays";
        // The order counts: a frozen host could not take the release. After both calls the host is
        // ready for the next case.
        host.thaw();
        host.control(test_host::ReleasePick);
    }
}

// The host's pick ends with the tool's wait: nothing is left picking for a tool that no longer waits, and the
// next 取得 gets its pick without the host being released by hand.
TEST_F(HangingHostTest, AcquirePressedDuringThePickEndsTheHostsPickToo) {
    acquireAll();
    host.control(test_host::HoldPick);
    QTimer userReturns;
    userReturns.setSingleShot(true);
    QObject::connect(&userReturns, &QTimer::timeout, [&] { remote.form.Button1Click(); });
    userReturns.start(100);
    // Returns when the click from the timer has ended the pick; without that the held pick would
    // keep it waiting.
    remote.form.dispatch([&] { remote.form.Button1Click(); });
    const QString cancel = QString::fromStdU16String(host::kCancelCommand);
    // Three cancels add up: one from acquireAll, one from the first click here and one from the
    // click made by the timer.
    EXPECT_EQ(host.strings(test_host::Commands), QStringList({cancel, cancel, cancel}))
        << "the second 取得 sends the cancel that ends the host's pick";

    // ReleasePick is deliberately not sent in between. If the host were still busy with the held
    // pick, this acquisition could not come back with its nine entities.
    host.control(test_host::PickAll);
    remote.form.dispatch([&] { remote.form.Button1Click(); });
    EXPECT_TRUE(remote.platform.errors.empty());
    EXPECT_EQ(remote.form.Memo1.Lines().front(), u"Select = 9");
}

TEST(DBusFormWithoutHostTest, NoRunningHostMakesBothCommandsDoNothingButSayWhy) {
    DBusFormFixture remote;
    // The form may have written lines before the first command, so the two messages are expected
    // after whatever is already there.
    Lines log = remote.form.Memo1.Lines();
    const UString caption = remote.form.Window.Caption();
    remote.form.dispatch([&] { remote.form.Button1Click(); });
    remote.form.dispatch([&] { remote.form.Button2Click(); });
    log.push_back(u"[取得] ホスト CAD が起動していません.");
    log.push_back(u"[更新] ホスト CAD が起動していません.");
    EXPECT_EQ(remote.form.Memo1.Lines(), log);
    EXPECT_EQ(remote.form.Window.Caption(), caption);
    EXPECT_TRUE(remote.platform.errors.empty());
    // The tool finds out that there is no host before it minimises its window, so the user sees no
    // flicker.
    EXPECT_TRUE(remote.platform.windowEvents.empty());
}

TEST(DBusFormWithoutHostTest, NoSessionBusGoesToTheErrorReport) {
    // The path leads to no bus, so the connection is never established. Its own name keeps it
    // apart from the default session connection that the other tests share.
    const QDBusConnection noBus =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    DBusFormFixture remote(noBus);
    const Lines log = remote.form.Memo1.Lines();
    remote.form.dispatch([&] { remote.form.Button1Click(); });
    remote.form.dispatch([&] { remote.form.Button2Click(); });
    // Without a bus the tool cannot even ask whether a host runs. That is an error for each of the
    // two commands, unlike a missing host, and the memo gets no line.
    EXPECT_EQ(remote.platform.errors.size(), 2u);
    EXPECT_EQ(remote.form.Memo1.Lines(), log);
}

} // namespace
} // namespace qv::testing
