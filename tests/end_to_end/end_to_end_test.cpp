// The tool and the stand-in host program as a user runs them: two processes on one session bus, the tool's real
// window driven by mouse and keys, the host's drawing saved and read back by an independent DXF reader.
#include "host/dbus/dbus_automation_server.h"
#include "host/host_error.h"
#include "host/host_link.h"
#include "scripted/tool_driver.h"
#include "standin/app/host_control_client.h"
#include "tests/dbus/host_process.h"
#include "tests/end_to_end/drawing_listing.h"
#include "tests/standin/dxf_text.h"
#include "tests/support/fake_platform.h"

#include <QFile>
#include <QJsonArray>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

namespace qv::testing {
namespace {

// Tests that save work on a copy of this file, so that it can still be read as the state before
// the edits.
const QString kSample = QStringLiteral(QV_SAMPLE_DRAWING);
// The parts list of the sample drawing, wholly inside this window; the revision table below it is not.
const QStringList kPickParts = {QStringLiteral("--pick-window"), QStringLiteral("-1"), QStringLiteral("39"),
                                QStringLiteral("161"), QStringLiteral("101")};

// The host program as a user starts it beside the tool, with the controls the tests steer it by.
struct HostProgram : HostProcess {
    explicit HostProgram(const QStringList& arguments)
        : HostProcess(QStringLiteral(QV_HOST_PROGRAM), arguments + QStringList{QStringLiteral("--test-controls")}) {}
};

QStringList sampleHost() {
    return QStringList{kSample} + kPickParts;
}

// The tool's windows with settings of their own.
struct ToolWindow : MemoryIni, scripted::ToolDriver {
    // MemoryIni stands first among the bases and is therefore constructed before the driver that
    // receives a reference to it. Swapping the two bases would hand the driver settings that do
    // not exist yet.
    ToolWindow() : scripted::ToolDriver(static_cast<MemoryIni&>(*this)) {}
};

// Keyed by handle, so that two listings can be compared entity by entity whatever order they were
// printed in. Of two entities with one handle the first is kept.
std::map<QString, ListedEntity> byHandle(const QList<ListedEntity>& entities) {
    std::map<QString, ListedEntity> out;
    for (const ListedEntity& entity : entities)
        out.emplace(entity.handle, entity);
    return out;
}

// Gives the first entity whose text matches exactly. It throws when there is none, so a test
// cannot go on with an empty handle.
QString handleOfText(const QList<ListedEntity>& entities, const QString& text) {
    for (const ListedEntity& entity : entities)
        if (entity.text.value(QStringLiteral("text")).toString() == text)
            return entity.handle;
    throw std::runtime_error("no text " + text.toStdString());
}

// A table of rows x 4 cells ruled by lines, one text per cell: large enough that reading it over the bus takes
// a while.
std::string largeTable(int rows) {
    standin::testing::Tags tags;
    // Handles count up from 0x100 in upper-case hexadecimal, one per entity, and drawingText gets
    // the next one still free. With 100 rows there are 101 + 5 lines and 400 texts, 506 entities
    // from 100 to 2F9, which leaves 2FA.
    int handle = 0x100;
    auto next = [&handle] { return QString::number(handle++, 16).toUpper().toStdString(); };
    auto line = [&](double x1, double y1, double x2, double y2) {
        tags.insert(tags.end(), {{0, "LINE"},
                                 {5, next()},
                                 {8, "0"},
                                 {10, std::to_string(x1)},
                                 {20, std::to_string(y1)},
                                 {11, std::to_string(x2)},
                                 {21, std::to_string(y2)}});
    };
    for (int r = 0; r <= rows; ++r)
        line(0, -10.0 * r, 80, -10.0 * r);
    for (int c = 0; c <= 4; ++c)
        line(20.0 * c, 0, 20.0 * c, -10.0 * rows);
    // Each text starts 2 to the right of its cell's left line and 7 below its top line. Row 0
    // spans y 0 to -10, so R0C0 lies at (2, -7), and its height of 3 keeps it clear of the ruling.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            tags.insert(tags.end(), {{0, "TEXT"},
                                     {5, next()},
                                     {8, "0"},
                                     {10, std::to_string(20.0 * c + 2)},
                                     {20, std::to_string(-10.0 * r - 7)},
                                     {40, "3"},
                                     {1, "R" + std::to_string(r) + "C" + std::to_string(c)}});
    return standin::testing::drawingText("AC1015", "ANSI_1252", tags, next());
}

TEST(EndToEnd, AcquiringTheSampleFillsTheGridWithItsPartsList) {
    HostProgram host(sampleHost());
    ToolWindow tool;
    EXPECT_EQ(tool.press("Button1"), QStringList());
    // One string per row with the cells joined by tabs. The fifth part has nothing but its number,
    // so its string ends in four tabs for the four blank cells.
    EXPECT_EQ(tool.cells(), QStringList({
                                QStringLiteral("番号\t品名\t材質\t数量\t備考"),
                                QStringLiteral("1\t六角ボルト M10×30\tSS400\t4\t"),
                                QStringLiteral("2\tﾅｯﾄ M10\tSS400\t４\t"),
                                QStringLiteral("3\t平ワッシャー\tＳＵＳ３０４\t8\t"),
                                QStringLiteral("4\tブラケット(ｱﾙﾐ)\tA5052\t2\t"),
                                QStringLiteral("5\t\t\t\t"),
                            }));
    const QStringList log = tool.log();
    EXPECT_EQ(log.front(), QStringLiteral("Select = 35"));
    // Ruling lines are counted, not cells: six rows lie between seven horizontal lines and five
    // columns between six vertical ones.
    EXPECT_EQ(log.back(), QStringLiteral("Yoko = 7, Tate = 6"));
    EXPECT_EQ(tool.window().windowTitle(), kSample);
}

// 取得 of the parts list, then an update that renames 平ワッシャー, empties A5052 and writes スペーサー into the blank
// last row.
void updateTheSample(ToolWindow& tool) {
    ASSERT_EQ(tool.press("Button1"), QStringList());
    // Cells are given as column, then row, both from 1 with the heading row included. Row 4 is
    // therefore the third part, and (3, 5) is the material of the fourth.
    tool.typeInto(2, 4, QStringLiteral("平座金"));
    tool.clear(3, 5);
    tool.typeInto(2, 6, QStringLiteral("スペーサー"));
    ASSERT_EQ(tool.press("Button2"), QStringList());
    ASSERT_EQ(tool.log().back(), QStringLiteral("[更新] 編集 = 1, 追加 = 1, 削除 = 1"));
}

TEST(EndToEnd, UpdatedDrawingSavedByTheHostHoldsExactlyTheEdits) {
    // The host edits and saves a copy of the sample in place, as File > Save does.
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("parts_list.dxf"));
    ASSERT_TRUE(QFile::copy(kSample, saved));
    HostProgram host(QStringList{saved} + kPickParts);
    ToolWindow tool;
    // A failed ASSERT in the helper leaves only the helper. This wrapper stops the test as well,
    // so that it does not save and compare a drawing that was not updated.
    ASSERT_NO_FATAL_FAILURE(updateTheSample(tool));
    standin::HostControlClient().save();

    const QList<ListedEntity> before = listDrawing(kSample);
    const QList<ListedEntity> after = listDrawing(saved);
    const QString changed = handleOfText(before, QStringLiteral("平ワッシャー"));
    const QString erased = handleOfText(before, QStringLiteral("A5052"));
    const QString reference = handleOfText(before, QStringLiteral("六角ボルト M10×30"));
    // The expected result is made from the untouched sample: one entity removed, one content
    // replaced, all others as they were. The text added by the update has a handle not known here
    // and is looked for separately.
    auto expected = byHandle(before);
    expected.erase(erased);
    expected[changed].text[QStringLiteral("text")] = QStringLiteral("平座金");

    auto found = byHandle(after);
    ASSERT_EQ(found.size(), expected.size() + 1) << "one entity more than kept: the new text";
    std::optional<ListedEntity> added;
    // Entities found under a known handle must match in type and text properties. One under an
    // unknown handle is remembered as the addition and examined after the loop.
    for (const auto& [handle, entity] : found) {
        const auto kept = expected.find(handle);
        if (kept == expected.end()) {
            added = entity;
            continue;
        }
        EXPECT_EQ(entity.type, kept->second.type) << handle.toStdString();
        EXPECT_EQ(entity.text, kept->second.text) << handle.toStdString();
    }
    ASSERT_TRUE(added);
    EXPECT_EQ(added->type, QStringLiteral("TEXT"));
    // Copied from the column's reference text: everything but the content and the place.
    QJsonObject properties = added->text;
    QJsonObject referenceProperties = expected[reference].text;
    EXPECT_EQ(properties.take(QStringLiteral("text")).toString(), QStringLiteral("スペーサー"));
    // The insertion point is taken out of the comparison because the copy must stand elsewhere,
    // and is then checked against the bounds of its cell.
    const QJsonArray insert = properties.take(QStringLiteral("insert")).toArray();
    properties.remove(QStringLiteral("align"));
    referenceProperties.remove(QStringLiteral("text"));
    referenceProperties.remove(QStringLiteral("insert"));
    referenceProperties.remove(QStringLiteral("align"));
    EXPECT_EQ(properties, referenceProperties);
    // In the 品名 cell of the last row: x 15..70, y 40..50.
    EXPECT_GT(insert.at(0).toDouble(), 15);
    EXPECT_LT(insert.at(0).toDouble(), 70);
    EXPECT_GT(insert.at(1).toDouble(), 40);
    EXPECT_LT(insert.at(1).toDouble(), 50);
}

// A title block drawn as a block reference, picked in the host program: its attributes take the edit and the
// erase, its column's text is copied for the addition, and the saved drawing holds just that.
TEST(EndToEnd, ATitleBlockDrawnAsABlockIsEditedInItsAttributes) {
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("block_ruled_table.dxf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BLOCK_RULED_TABLE), saved));
    HostProgram host({saved, QStringLiteral("--pick-window"), QStringLiteral("199"), QStringLiteral("99"),
                      QStringLiteral("321"), QStringLiteral("131")});
    ToolWindow tool;
    ASSERT_EQ(tool.press("Button1"), QStringList());
    EXPECT_EQ(tool.cells(), QStringList({QStringLiteral("名称	材質	"), QStringLiteral("ボルト	SS400	4"),
                                         QStringLiteral("A-001		備考")}));
    // The three changes take different ways: (1, 2) replaces the value of the attribute NAME, (2,
    // 2) empties MAT, and (3, 1) is a blank cell, which needs a new text in the drawing.
    tool.typeInto(1, 2, QStringLiteral("ナット"));
    tool.clear(2, 2);
    tool.typeInto(3, 1, QStringLiteral("注記"));
    ASSERT_EQ(tool.press("Button2"), QStringList());
    // Emptying a cell that shows an attribute counts as an edit, not as a removal: the attribute
    // stays in its block reference with an empty value, listed below as "MAT=".
    EXPECT_EQ(tool.log().back(), QStringLiteral("[更新] 編集 = 2, 追加 = 1, 削除 = 0"));
    standin::HostControlClient().save();

    const QList<ListedEntity> after = listDrawing(saved);
    QStringList shown;
    for (const ListedEntity& entity : after) {
        // The else further down belongs to this test, not to the loop, which has no condition of
        // its own. Each attribute is an array with its tag first and its value second.
        if (entity.type == QStringLiteral("INSERT"))
            for (const QJsonValue& attribute : entity.text.value(QStringLiteral("attribs")).toArray())
                shown.append(attribute.toArray().at(0).toString() + QStringLiteral("=") +
                             attribute.toArray().at(1).toString());
        else if (entity.type == QStringLiteral("TEXT"))
            shown.append(entity.text.value(QStringLiteral("text")).toString());
    }
    // SECRET appears in no cell of the grid, yet it must still be in the saved drawing with its
    // value. The new text comes last, after the one that was there before.
    EXPECT_EQ(shown, QStringList({QStringLiteral("NAME=ナット"), QStringLiteral("MAT="), QStringLiteral("QTY=4"),
                                  QStringLiteral("DWG=A-001"), QStringLiteral("SECRET=hidden"), QStringLiteral("備考"),
                                  QStringLiteral("注記")}));
}

// 更新 is one step back in the host: one undo there takes back its every edit, addition and erasure, and leaves
// nothing more to undo.
TEST(EndToEnd, OneUndoInTheHostTakesBackAWholeUpdate) {
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("parts_list.dxf"));
    ASSERT_TRUE(QFile::copy(kSample, saved));
    HostProgram host(QStringList{saved} + kPickParts);
    ToolWindow tool;
    ASSERT_NO_FATAL_FAILURE(updateTheSample(tool));

    const standin::HostControlClient control;
    control.undo();
    // The first undo must have used up the whole update. Had each edit been a step, this second
    // call would succeed and the expectation would fail.
    EXPECT_THROW(control.undo(), host::HostError) << "the update was more than one step";
    control.save();
    const auto before = byHandle(listDrawing(kSample));
    const auto after = byHandle(listDrawing(saved));
    ASSERT_EQ(after.size(), before.size());
    // With equal sizes, finding each old handle again proves that both drawings hold the same
    // handles. The added text is gone, and the erased one is back under its former handle.
    for (const auto& [handle, entity] : before) {
        const auto found = after.find(handle);
        ASSERT_NE(found, after.end()) << handle.toStdString();
        EXPECT_EQ(found->second.type, entity.type) << handle.toStdString();
        EXPECT_EQ(found->second.text, entity.text) << handle.toStdString();
    }
}

// The reason goes to the log and not into a message box, so both presses return an empty list. The
// single log line comes from the first button; the second adds nothing.
TEST(EndToEnd, WithoutARunningHostBothCommandsDoNothingButSayWhy) {
    ToolWindow tool;
    const QString title = tool.window().windowTitle();
    EXPECT_EQ(tool.press("Button1"), QStringList());
    EXPECT_EQ(tool.press("Button2"), QStringList());
    EXPECT_EQ(tool.log(), QStringList{QStringLiteral("[取得] ホスト CAD が起動していません.")})
        << "更新 is not enabled before a table is read";
    EXPECT_EQ(tool.window().windowTitle(), title);
}

TEST(EndToEnd, HostKilledDuringAnAcquisitionIsReportedAndTheTableStaysAsItWas) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(largeTable(100)));
    // Closed before the host starts, so that the buffered end of the file is on disk when the
    // other process reads it.
    file.close();
    HostProgram host({path, QStringLiteral("--pick-window"), QStringLiteral("-1"), QStringLiteral("1"),
                      QStringLiteral("81"), QStringLiteral("-1001")});
    ToolWindow tool;
    // A first complete acquisition gives the test a table to lose. Its cells and list sizes are
    // noted and compared after the second one has been broken off.
    ASSERT_EQ(tool.press("Button1"), QStringList());
    const QStringList cells = tool.cells();
    ASSERT_EQ(cells.size(), 100);
    const std::size_t lines = tool.form().data.LineList.size();
    const std::size_t texts = tool.form().data.TextList.size();

    // The progress bar moves once per entity read: the host dies in the middle of the reading.
    auto* progress = tool.window().findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_TRUE(progress);
    bool killed = false;
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
        // The slot runs inside the tool's reading loop, so the host is gone before the next entity
        // is asked for. At 20 of 506 entities, plenty are left to fail on. The flag keeps a later
        // return to the same value from killing twice.
        if (value == 20 && !killed) {
            killed = true;
            host.kill();
        }
    });
    const QStringList messages = tool.press("Button1");
    EXPECT_TRUE(killed);
    // One failure must give one message box, not one for each entity that could no longer be read.
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(tool.cells(), cells);
    EXPECT_EQ(tool.form().data.LineList.size(), lines);
    EXPECT_EQ(tool.form().data.TextList.size(), texts);
    EXPECT_TRUE(tool.window().isVisible());
    EXPECT_FALSE(tool.form().Busy());
}

TEST(EndToEnd, TextErasedInTheHostAfterAcquisitionIsReportedForItsCell) {
    HostProgram host(sampleHost());
    ToolWindow tool;
    ASSERT_EQ(tool.press("Button1"), QStringList());
    // A connection apart from the tool's own deletes the text, as someone working in the host
    // would. The tool is not told and still holds the object id for cell (2, 2).
    host::dbus::DBusAutomationServer server;
    server.activeObject(host::kHostProgId)
        ->ActiveDocument()
        ->ObjectIdToObject(tool.form().StringGrid1.object(2, 2))
        ->Delete();

    tool.typeInto(2, 2, QStringLiteral("Bolt"));
    EXPECT_EQ(tool.press("Button2"), QStringList());
    const QStringList log = tool.log();
    ASSERT_GE(log.size(), 2);
    // The failed cell is logged with its row and column and is not counted. The update still runs
    // to its end and writes the summary line, without a message box.
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({QStringLiteral("Row= 2, Col= 2 : 無効な ObjectID です."),
                                                    QStringLiteral("[更新] 編集 = 0, 追加 = 0, 削除 = 0")}));
}

TEST(EndToEnd, PickEndedWithEscapeSelectsNothingAndRebuildsThePreviousTable) {
    HostProgram host({kSample});
    const standin::HostControlClient hostControl;
    // The same window as kPickParts, but given over the bus, since this host was started without
    // one. That leaves the test free to change how later picks end.
    hostControl.pickWindow({-1, 39}, {161, 101});
    ToolWindow tool;
    ASSERT_EQ(tool.press("Button1"), QStringList());
    ASSERT_EQ(tool.cells().size(), 6) << "the parts list, picked by the window given over the bus";
    const QStringList cells = tool.cells();

    hostControl.escapeEveryPick();
    EXPECT_EQ(tool.press("Button1"), QStringList());
    // The line is at the front because the log starts afresh with the new pick; the lines of the
    // first acquisition are no longer there.
    EXPECT_EQ(tool.log().front(), QStringLiteral("Select = 0"));
    EXPECT_EQ(tool.cells(), cells);
}

// Sorted, so that two listings compare equal when they hold the same texts, whatever their order.
// Repeated texts stay repeated and therefore count.
QStringList textsOf(const QList<ListedEntity>& entities) {
    QStringList texts;
    for (const ListedEntity& entity : entities)
        if (entity.type == QStringLiteral("TEXT"))
            texts.push_back(entity.text.value(QStringLiteral("text")).toString());
    texts.sort();
    return texts;
}

// A title block on a sheet: the pick in the layout shown takes its texts and ruling, not the model's part beneath
// the same window, and the edits land in the layout's block, every other layout and the model as they were.
TEST(EndToEnd, TitleBlockInALayoutIsReadAndWrittenBackIntoItsBlock) {
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("layouts.dxf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_LAYOUT_TITLE_BLOCK), saved));
    HostProgram host({saved, QStringLiteral("--pick-window"), QStringLiteral("-1"), QStringLiteral("-1"),
                      QStringLiteral("200"), QStringLiteral("50")});
    const standin::HostControlClient control;
    // An unknown layout must be refused with an error. The call after it then shows that the host
    // can still be steered.
    EXPECT_THROW(control.showLayout(QStringLiteral("Blatt 9")), host::HostError);
    control.showLayout(QStringLiteral("Blatt 1"));
    ToolWindow tool;
    ASSERT_EQ(tool.press("Button1"), QStringList());
    const QStringList cells = tool.cells();
    ASSERT_EQ(cells.size(), 4) << cells.join(u'\n').toStdString();
    EXPECT_TRUE(cells[1].startsWith(QStringLiteral("Gepr.\tKrause\t14.03.85"))) << cells[1].toStdString();
    EXPECT_FALSE(cells.join(u'\n').contains(QStringLiteral("Modell")));

    tool.typeInto(2, 2, QStringLiteral("Lehmann"));
    tool.clear(1, 3);
    ASSERT_EQ(tool.press("Button2"), QStringList());
    ASSERT_EQ(tool.log().back(), QStringLiteral("[更新] 編集 = 1, 追加 = 0, 削除 = 1"));
    // Reads the layout again, so that the cell emptied by the first update comes in as a blank
    // one. The text typed there is then counted as an addition, not as an edit.
    ASSERT_EQ(tool.press("Button1"), QStringList());
    // Copied from the column's text below the header row, as every new text is.
    tool.typeInto(1, 3, QStringLiteral("Normteil"));
    ASSERT_EQ(tool.press("Button2"), QStringList());
    ASSERT_EQ(tool.log().back(), QStringLiteral("[更新] 編集 = 0, 追加 = 1, 削除 = 0"));
    control.save();

    const QString original = QStringLiteral(QV_LAYOUT_TITLE_BLOCK);
    // Built from the untouched drawing: Krause and Norm go, Lehmann and Normteil come. It is
    // sorted again after the additions because textsOf returns sorted lists.
    QStringList expected = textsOf(listDrawing(original, QStringLiteral("Blatt 1")));
    expected.removeOne(QStringLiteral("Krause"));
    expected.removeOne(QStringLiteral("Norm"));
    expected << QStringLiteral("Lehmann") << QStringLiteral("Normteil");
    expected.sort();
    EXPECT_EQ(textsOf(listDrawing(saved, QStringLiteral("Blatt 1"))), expected);
    // The empty name stands for the model space. Comparing the number of entities as well as the
    // texts also notices an added or lost line, which textsOf leaves out.
    for (const QString& untouched : {QStringLiteral("Blatt 2"), QString()}) {
        SCOPED_TRACE(untouched.toStdString());
        const auto before = listDrawing(original, untouched);
        const auto after = listDrawing(saved, untouched);
        EXPECT_EQ(textsOf(after), textsOf(before));
        EXPECT_EQ(after.size(), before.size());
    }
}

TEST(EndToEnd, HostRefusesToSaveWhereItCannotWriteAndSaysWhy) {
    HostProgram host(sampleHost());
    try {
        standin::HostControlClient().saveAs(QStringLiteral("/nonexistent/folder/edited.dxf"));
        FAIL() << "saved";
    } catch (const host::HostError& e) {
        // The text must name the folder, so the host's own reason has to come through the bus in
        // the exception and not just the fact that saving failed.
        EXPECT_NE(QString::fromStdU16String(e.message()).indexOf(QStringLiteral("/nonexistent/folder")), -1)
            << QString::fromStdU16String(e.message()).toStdString();
    }
}

} // namespace
} // namespace qv::testing
