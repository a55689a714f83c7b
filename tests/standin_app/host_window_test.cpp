// The host window with a drawing: opening, picking on screen through the automation model with real mouse and
// key events, saving, and the question before unsaved changes would be lost.
#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/app/drawing_view.h"
#include "standin/app/host_window.h"
#include "standin/drawing/bounds.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin_app/tiny_drawing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace qv::standin {
namespace {

using namespace testing;

// Drives a HostWindow as a user and the automation tool would at once: mouse and key events go to
// its view while the tool's calls go through its automation model. Gestures are given in drawing
// coordinates and turned into pixels by the view's current transform, so they hold at any window
// size. A pick on screen blocks in its own event loop, so the user's actions are queued before the
// call and run inside it. The fixture opens a tiny drawing from a temporary folder and replaces
// the dialogs with functions that record and answer. Later tests use a sample drawing and one with
// several layouts.
QPoint onScreen(DrawingView& view, DrawingPoint point) {
    const ScreenPoint at = view.transform().toScreen(point);
    return QPoint(qRound(at.x), qRound(at.y));
}

// The direction counts: from left to right makes a window, which takes what lies wholly inside,
// and from right to left a crossing, which also takes what it touches.
void drag(DrawingView& view, DrawingPoint from, DrawingPoint to) {
    QTest::mousePress(&view, Qt::LeftButton, {}, onScreen(view, from));
    QTest::mouseMove(&view, onScreen(view, to));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, onScreen(view, to));
}

void click(DrawingView& view, DrawingPoint at) {
    QTest::mouseClick(&view, Qt::LeftButton, {}, onScreen(view, at));
}

// Tells a pick that was cancelled, where the automation call threw, from one that ended normally
// with nothing taken.
struct PickOutcome {
    bool failed = false;
    std::vector<EntityId> kept;
};

class HostWindowTest : public ::testing::Test {
protected:
    // The file must be complete on disk and the prompts in place before the drawing is opened,
    // since opening may already report an error or ask a question. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("tiny.dxf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(tinyDrawingText()));
        file.close();
        // The question function reads answer when it is called, so a test can change the reply
        // between two steps. No real dialog opens, which would wait for a user.
        window.setPrompts({[this](const QString& name) {
                               questions.push_back(name);
                               return answer;
                           },
                           [this](const QString& message) { errors.push_back(message); }});
        ASSERT_TRUE(window.openDrawing(path));
        window.show();
        // Pixel positions come from the view's transform, so gestures have to wait until the
        // window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Runs the tool's acquisition pick with its filter while the user acts on the view.
    PickOutcome pick(const std::function<void(DrawingView&)>& user) {
        // A timer of zero fires at the next turn of an event loop, which here is the one inside
        // SelectOnScreen. The function is captured by value because a scripted pick can return
        // before the timer has fired, when the caller's object may be gone.
        QTimer::singleShot(0, &window, [this, user] { user(window.view()); });
        auto document = window.automation().activeObject(host::kHostProgId)->ActiveDocument();
        auto set = document->SelectionSets()->Add(u"ssTemp");
        PickOutcome outcome;
        try {
            set->SelectOnScreen({0}, {u"TEXT,*LINE"});
        } catch (const host::HostError&) {
            outcome.failed = true;
        }
        // Read after a failure as well, so that a test can check that a cancelled pick left the
        // set empty.
        for (int i = 0; i < set->Count(); ++i)
            outcome.kept.push_back(set->Item(i)->ObjectID());
        // Some tests pick several times under this one name, so the set is removed after each
        // pick.
        set->Delete();
        return outcome;
    }

    // Edits through the automation model, the way the tool does, and changes the text of 0xA4 from
    // AB to CD. The drawing then counts as having unsaved changes.
    void changeText() {
        auto document = window.automation().activeObject(host::kHostProgId)->ActiveDocument();
        document->ObjectIdToObject(0xA4)->queryText()->setTextString(u"CD");
    }

    // Reads the file afresh instead of asking the window, so it shows what was really written. The
    // file must contain 0xA4, as the result of find is dereferenced unchecked.
    QString textOnDisk(const QString& file) {
        const Drawing saved = readDxfFile(QFile::encodeName(file).toStdString());
        return QString::fromStdU16String(saved.text(*saved.find(0xA4)).value);
    }

    QTemporaryDir folder;
    QString path;
    HostWindow window;
    // Cancel by default: a question that a test did not expect keeps the window open and the
    // changes in it.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList questions;
    QStringList errors;
};

// One case of the table below. The gesture has to end the pick itself, by Enter or a right click,
// or the call would not return; kept lists the ids in the order they were picked.
struct GesturePick {
    const char* what;
    std::function<void(DrawingView&)> user;
    std::vector<EntityId> kept;
};

TEST_F(HostWindowTest, PicksByWindowCrossingAndClickKeepWhatTheFilterPasses) {
    const auto enter = [](DrawingView& view) { QTest::keyClick(&view, Qt::Key_Return); };
    const std::vector<GesturePick> cases = {
        {"window around everything, then Enter",
         [&](DrawingView& view) {
             // The drawing spans about 0 to 61.2 across and -25 to 22 upwards, so this rectangle
             // holds all of it, and only the filter leaves anything out.
             drag(view, {-5, -30}, {70, 25});
             enter(view);
         },
         {0xA1, 0xA2, 0xA3, 0xA4, 0xA7}},
        {"crossing along the bottom, then a right click",
         [](DrawingView& view) {
             // Goes from x 36 back to -1, so it is a crossing, and a strip two units high is
             // enough to take the three lines it touches.
             drag(view, {36, 1}, {-1, -1});
             QTest::mouseClick(&view, Qt::RightButton, {}, onScreen(view, {45, 20}));
         },
         {0xA1, 0xA2, 0xA3}},
        {"window from right to left over half a line is a crossing",
         [&](DrawingView& view) {
             // The same rectangle as in the next case, drawn the other way round. 0xA1 reaches
             // beyond x = 5, so only the crossing takes it.
             drag(view, {5, 1}, {-1, -1});
             enter(view);
         },
         {0xA1}},
        {"window over half a line takes nothing",
         [&](DrawingView& view) {
             drag(view, {-1, -1}, {5, 1});
             enter(view);
         },
         {}},
        {"clicks on a text and a circle, and two windows",
         [&](DrawingView& view) {
             // The result follows the order of the gestures, not of the drawing: the text 0xA4
             // first, nothing for the circle, which the filter refuses, then 0xA2 and 0xA1 from
             // the two windows.
             click(view, {1, 21});
             click(view, {47, 5});
             drag(view, {19, -1}, {21, 11});
             drag(view, {-1, -1}, {11, 1});
             enter(view);
         },
         {0xA4, 0xA2, 0xA1}},
    };
    for (const auto& c : cases) {
        const PickOutcome outcome = pick(c.user);
        EXPECT_FALSE(outcome.failed) << c.what;
        EXPECT_EQ(outcome.kept, c.kept) << c.what;
    }
}

TEST_F(HostWindowTest, PickedEntitiesAreHighlightedWhileThePickRuns) {
    std::vector<EntityId> highlightedDuringPick;
    bool secondPickRefused = false;
    pick([&](DrawingView& view) {
        drag(view, {-1, -1}, {11, 1});
        highlightedDuringPick = view.highlighted();
        // This runs inside the first pick's event loop. A second pick has to return empty at once,
        // as waiting in a nested loop would hold up the first.
        secondPickRefused = !window.pickOnScreen().has_value();
        QTest::keyClick(&view, Qt::Key_Enter);
    });
    EXPECT_EQ(highlightedDuringPick, std::vector<EntityId>{0xA1});
    EXPECT_TRUE(secondPickRefused);
    EXPECT_FALSE(window.view().picking());
}

TEST_F(HostWindowTest, EntitiesTheFilterRefusesAreNeverHighlightedDuringThePick) {
    std::vector<EntityId> afterClickOnCircle, afterWindowAroundAll;
    pick([&](DrawingView& view) {
        click(view, {47, 5});
        // Looked at while the pick still runs: the filter applies as entities are taken, not only
        // when the result is handed over.
        afterClickOnCircle = view.highlighted();
        drag(view, {-5, -30}, {70, 25});
        afterWindowAroundAll = view.highlighted();
        QTest::keyClick(&view, Qt::Key_Enter);
    });
    EXPECT_EQ(afterClickOnCircle, std::vector<EntityId>{}) << "a circle is not TEXT or *LINE";
    EXPECT_EQ(afterWindowAroundAll, (std::vector<EntityId>{0xA1, 0xA2, 0xA3, 0xA4, 0xA7})) << "no circle, no MTEXT";
}

TEST_F(HostWindowTest, EscapeCancelsThePickAndTheCallFails) {
    const PickOutcome outcome = pick([](DrawingView& view) {
        // Something is picked before Escape, so the test also shows that entities already taken
        // are dropped and their highlight removed.
        drag(view, {-5, -30}, {70, 25});
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.kept.empty());
    EXPECT_TRUE(window.view().highlighted().empty());
}

TEST_F(HostWindowTest, CancelFromOutsideEndsThePickAsCancelled) {
    const PickOutcome outcome = pick([this](DrawingView& view) {
        click(view, {5, 0});
        // Called from inside the event loop of the very pick it ends; the waiting call then fails
        // just as it does after Escape.
        window.cancelPick();
    });
    EXPECT_TRUE(outcome.failed);
}

TEST_F(HostWindowTest, ClosingTheWindowEndsThePickAsCancelled) {
    const PickOutcome outcome = pick([this](DrawingView& view) {
        click(view, {5, 0});
        // Closing succeeds without a question, since picking does not change the drawing. The
        // blocked call still has to come back, or it would wait on a window that is no longer
        // shown.
        EXPECT_TRUE(window.close());
    });
    EXPECT_TRUE(outcome.failed);
    EXPECT_FALSE(window.view().picking());
}

TEST_F(HostWindowTest, ScriptedPickAnswersAtOnceByWindowOrCrossing) {
    // With a scripted pick set, the call returns without any mouse or key event, hence the empty
    // user function. The order of the corners means the same as in a drag, so the second pick,
    // from x 36 to -1, is a crossing.
    window.setScriptedPick(ScriptedPick{{-5, -30}, {70, 25}});
    EXPECT_EQ(pick([](DrawingView&) {}).kept, (std::vector<EntityId>{0xA1, 0xA2, 0xA3, 0xA4, 0xA7}));
    window.setScriptedPick(ScriptedPick{{36, 1}, {-1, -1}});
    EXPECT_EQ(pick([](DrawingView&) {}).kept, (std::vector<EntityId>{0xA1, 0xA2, 0xA3}));
}

// The star in the title follows the unsaved state: it appears with the edit and goes once the save
// has succeeded.
TEST_F(HostWindowTest, TitleMarksUnsavedChangesUntilSaved) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("tiny.dxf - Qorvex_Vantoro Host"));
    changeText();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("tiny.dxf * - Qorvex_Vantoro Host"));
    ASSERT_TRUE(window.save());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("tiny.dxf - Qorvex_Vantoro Host"));
    EXPECT_EQ(textOnDisk(path), QStringLiteral("CD"));
    EXPECT_TRUE(errors.isEmpty());
}

// Ctrl+Z takes back one step: the edits between the tool's undo marks together, an edit outside marks alone; once
// everything is taken back the drawing writes the bytes it was read from.
TEST_F(HostWindowTest, UndoTakesBackAMarkedUpdateAsOneStep) {
    auto document = window.automation().activeObject(host::kHostProgId)->ActiveDocument();
    // Looks the entity up anew on each call, so the text comes from the drawing as it stands after
    // the undo and not from an object fetched earlier.
    const auto textOf = [&](host::ObjectId id) {
        return QString::fromStdU16String(document->ObjectIdToObject(id)->queryText()->TextString());
    };
    // Three kinds of edit sit between the marks, a changed text, a copy and an erasure, so that
    // taking back the step has to reverse each kind.
    document->StartUndoMark();
    document->ObjectIdToObject(0xA4)->queryText()->setTextString(u"CD");
    const host::ObjectId copy = document->ObjectIdToObject(0xA4)->Copy()->ObjectID();
    document->ObjectIdToObject(0xA7)->Delete();
    document->EndUndoMark();
    document->ObjectIdToObject(0xA4)->queryText()->setTextString(u"EF");

    // The newest step goes first: EF becomes CD again, while the three marked edits stay.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textOf(0xA4), QStringLiteral("CD")) << "the edit outside marks alone";
    // One key press reverses all three marked edits together: the text is AB, the copy can no
    // longer be looked up and the erased line can.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textOf(0xA4), QStringLiteral("AB"));
    EXPECT_THROW(document->ObjectIdToObject(copy), host::HostError) << "the copy is gone";
    EXPECT_NO_THROW(document->ObjectIdToObject(0xA7)) << "the erased entity is back";
    EXPECT_EQ(writeDxf(window.drawing()), tinyDrawingText());
    // With no step left the key must do nothing, so the drawing still gives the original bytes.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writeDxf(window.drawing()), tinyDrawingText()) << "nothing more to take back";
}

TEST_F(HostWindowTest, SaveAsWritesTheNewFileAndTheDocumentTakesItsName) {
    changeText();
    const QString copy = folder.filePath(QStringLiteral("copy.dxf"));
    ASSERT_TRUE(window.saveAs(copy));
    EXPECT_EQ(textOnDisk(copy), QStringLiteral("CD"));
    // The file first opened keeps its old text: saving under a new name writes only there.
    EXPECT_EQ(textOnDisk(path), QStringLiteral("AB"));
    // The new name stands without a star, so the changes count as saved in the copy.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("copy.dxf - Qorvex_Vantoro Host"));
    auto document = window.automation().activeObject(host::kHostProgId)->ActiveDocument();
    EXPECT_EQ(QString::fromStdU16String(document->FullName()), copy);
}

TEST_F(HostWindowTest, ClosingWithUnsavedChangesAsksAndNeverLosesThem) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        const char* onDisk;
    };
    // The order matters: each round reopens the same file and expects AB in it at first, so Save,
    // the only answer that changes it to CD, comes last.
    for (const Case c : {Case{QMessageBox::Cancel, false, "AB"}, Case{QMessageBox::Discard, true, "AB"},
                         Case{QMessageBox::Save, true, "CD"}}) {
        ASSERT_TRUE(window.openDrawing(path));
        window.show();
        changeText();
        // Drops the question that reopening may have asked because of the round before, leaving
        // only the one asked by close().
        questions.clear();
        answer = c.answer;
        EXPECT_EQ(window.close(), c.closes) << c.answer;
        EXPECT_EQ(questions, QStringList{QStringLiteral("tiny.dxf")}) << c.answer;
        EXPECT_EQ(textOnDisk(path), QString::fromLatin1(c.onDisk)) << c.answer;
        // After Cancel the window still holds unsaved changes, and opening the drawing for the
        // next round asks about them; Discard lets it go ahead.
        if (!c.closes)
            answer = QMessageBox::Discard;
    }
}

TEST_F(HostWindowTest, ClosingUnchangedDrawingAsksNothing) {
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(HostWindowTest, FailedSaveKeepsTheWindowOpenWithTheChanges) {
    changeText();
    // With its folder gone the file cannot be written, so the Save answer leads to a failed save,
    // which has to stop the closing.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    answer = QMessageBox::Save;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(window.hasUnsavedChanges());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" *")));
    answer = QMessageBox::Discard;
}

TEST_F(HostWindowTest, OpeningAnotherDrawingAsksFirst) {
    changeText();
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(window.openDrawing(QStringLiteral(QV_SAMPLE_DRAWING)));
    // A cancelled question leaves the old drawing open with its changes, and the star still shows
    // them.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("tiny.dxf * - Qorvex_Vantoro Host"));
    answer = QMessageBox::Discard;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Counts up until a test sets it back to zero.
    int paints = 0;

protected:
    // Returning false passes the event on, so the view still paints as usual while being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a paint event and 0 for any other.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(HostWindowTest, UpdateAndRegenFromTheAutomationSideRepaint) {
    const std::vector<std::pair<const char*, std::function<void(host::Document&)>>> cases = {
        {"Update", [](host::Document& document) { document.ObjectIdToObject(0xA1)->Update(); }},
        {"Regen", [](host::Document& document) { document.Regen(0); }},
    };
    PaintCounter counter;
    window.view().installEventFilter(&counter);
    auto document = window.automation().activeObject(host::kHostProgId)->ActiveDocument();
    for (const auto& [what, call] : cases) {
        // Handles paints still waiting from the start or the case before, so that those counted
        // next come from the call itself.
        QCoreApplication::processEvents();
        counter.paints = 0;
        call(*document);
        QCoreApplication::processEvents();
        // At least one, not exactly one: the window system may merge repaints or ask for more of
        // its own.
        EXPECT_GE(counter.paints, 1) << what;
    }
}

TEST_F(HostWindowTest, WheelZoomsAboutTheCursorMiddleDragPansAndExtentsFitAgain) {
    DrawingView& view = window.view();
    const double fitted = view.transform().scale();
    const QPoint cursor(300, 200);
    // Uses the transform at the time of each call, so the same pixel can be compared before and
    // after a zoom or a pan.
    const auto drawingAt = [&](QPoint at) { return view.transform().toDrawing({double(at.x()), double(at.y())}); };
    const DrawingPoint under = drawingAt(cursor);
    // An angle delta of 120 is one notch on an ordinary wheel, and one notch forward is expected
    // to enlarge by the factor 1.2.
    QWheelEvent wheel(cursor, view.mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.transform().scale(), fitted * 1.2);
    // Zooming about the cursor means that the drawing point beneath it stays where it was, within
    // rounding.
    EXPECT_NEAR(drawingAt(cursor).x, under.x, 1e-9);
    EXPECT_NEAR(drawingAt(cursor).y, under.y, 1e-9);

    // The pointer moves by (30, -20) pixels while holding the drawing, so the point first found
    // under the cursor has to lie under the new position.
    const QPoint moved = cursor + QPoint(30, -20);
    QTest::mousePress(&view, Qt::MiddleButton, {}, cursor);
    QTest::mouseMove(&view, moved);
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, moved);
    EXPECT_NEAR(drawingAt(moved).x, under.x, 1e-9);
    EXPECT_NEAR(drawingAt(moved).y, under.y, 1e-9);

    // The view has kept its size, so fitting the extents again gives the very scale it started
    // with.
    view.zoomExtents();
    EXPECT_DOUBLE_EQ(view.transform().scale(), fitted);
}

TEST(HostWindowSample, OpensTheSampleDrawingAndShowsAllOfIt) {
    HostWindow window;
    ASSERT_TRUE(window.openDrawing(QStringLiteral(QV_SAMPLE_DRAWING)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("parts_list.dxf - Qorvex_Vantoro Host"));
    DrawingView& view = window.view();
    int shown = 0;
    for (const Entity& entity : window.drawing().entities()) {
        // Two opposite corners are enough: the other two share their coordinates, so if both of
        // these are visible the whole box is.
        const auto box = boundsOf(window.drawing().shape(entity));
        ASSERT_TRUE(box);
        for (const DrawingPoint corner : {DrawingPoint{box->minX, box->minY}, DrawingPoint{box->maxX, box->maxY}})
            EXPECT_TRUE(view.rect().contains(onScreen(view, corner)));
        ++shown;
    }
    // The fixed count guards against a drawing read only in part, for which the loop above would
    // pass just as well.
    EXPECT_EQ(shown, 53);
}

// A drawing with two sheets: the model's tab, then the layouts' in their tab order; Ctrl+PageDown and Ctrl+PageUp
// step through them, the view fits the layout shown and its picks take only that layout's entities.
TEST(HostWindowLayouts, TabsShowEachLayoutAndThePickTakesOnlyItsEntities) {
    HostWindow window;
    ASSERT_TRUE(window.openDrawing(QStringLiteral(QV_LAYOUT_TITLE_BLOCK)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.layoutNames(),
              QStringList({QStringLiteral("Model"), QStringLiteral("Blatt 1"), QStringLiteral("Blatt 2")}));
    EXPECT_EQ(window.shownLayout(), QStringLiteral("Model"));
    DrawingView& view = window.view();
    const auto ctrl = [&view](Qt::Key key) { QTest::keyClick(&view, key, Qt::ControlModifier); };
    // The third and the last step repeat a key at an end of the row: the tab stays where it is and
    // does not wrap round to the other end.
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_PageDown, "Blatt 1"}, {Qt::Key_PageDown, "Blatt 2"}, {Qt::Key_PageDown, "Blatt 2"},
                 {Qt::Key_PageUp, "Blatt 1"},   {Qt::Key_PageUp, "Model"},     {Qt::Key_PageUp, "Model"}};
    for (const auto& step : steps) {
        ctrl(step.key);
        EXPECT_EQ(window.shownLayout(), QString::fromUtf8(step.shown));
    }

    ASSERT_TRUE(window.showLayout(QStringLiteral("Blatt 1")));
    const Drawing& drawing = window.drawing();
    // Kept so that the entities picked below can be compared with the layout that was on show when
    // the pick began.
    const SpaceIndex shown = view.space();
    EXPECT_NE(shown, kModelSpace);
    // The view fits the TGL title block (185 x 25) of this layout, not the model's part.
    EXPECT_TRUE(view.rect().contains(onScreen(view, {0, 0})));
    EXPECT_TRUE(view.rect().contains(onScreen(view, {185, 25})));
    // Queued before pickOnScreen, which blocks until the Return key at the end of these actions.
    QTimer::singleShot(0, &window, [&] {
        drag(view, {-1, -1}, {200, 50});
        // Another layout would mix its entities into this pick: the keys leave the tab alone while it runs.
        ctrl(Qt::Key_PageDown);
        QTest::keyClick(&view, Qt::Key_Return);
    });
    const auto picked = window.pickOnScreen();
    ASSERT_TRUE(picked);
    EXPECT_EQ(window.shownLayout(), QStringLiteral("Blatt 1"));
    EXPECT_EQ(picked->size(), 28u);
    // Each entity is checked on its own, since a right count alone could still hide one from
    // another layout.
    for (EntityId id : *picked)
        EXPECT_EQ(drawing.find(id)->space, shown);

    // A click where the model's note lies beneath the sheet's text takes the sheet's.
    QTimer::singleShot(0, &window, [&] {
        click(view, {24, 17});
        QTest::keyClick(&view, Qt::Key_Return);
    });
    const auto clicked = window.pickOnScreen();
    ASSERT_TRUE(clicked);
    // Stops the test before front() would be called on an empty list.
    ASSERT_EQ(clicked->size(), 1u);
    EXPECT_EQ(drawing.text(*drawing.find(clicked->front())).value, u"Schulz");

    // A scripted pick is bound to the shown layout too: the same rectangle that took 28 entities
    // by mouse on the sheet takes 2 in the model.
    window.setScriptedPick(ScriptedPick{{-1, -1}, {200, 50}});
    ASSERT_TRUE(window.showLayout(QStringLiteral("Model")));
    EXPECT_EQ(window.pickOnScreen()->size(), 2u) << "the model's part and its note";
    // An unknown name is answered with false instead of an exception.
    EXPECT_FALSE(window.showLayout(QStringLiteral("Blatt 9")));
}

TEST(HostWindowSample, UnreadableFileIsReportedAndNothingIsOpened) {
    HostWindow window;
    QStringList errors;
    // The question function can stay empty because no drawing with unsaved changes is open that
    // could be asked about.
    window.setPrompts({nullptr, [&](const QString& message) { errors.push_back(message); }});
    EXPECT_FALSE(window.openDrawing(QStringLiteral("/nonexistent/drawing.dxf")));
    EXPECT_EQ(errors.size(), 1);
    // The title without a file name shows that no drawing was taken over from the failed attempt.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Qorvex_Vantoro Host"));
}

// A named pipe would block the open until some program wrote to it, and a folder has no bytes: both are refused
// at once with what they are.
TEST(HostWindowSample, AFolderOrANamedPipeIsRefusedAtOnce) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.dxf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString path;
        QString reason;
    };
    for (const Case& c : {Case{folder.path(), QStringLiteral("it is a folder")},
                          Case{pipe, QStringLiteral("it is not a regular file")}}) {
        // A new window for each case keeps the error count at one and leaves nothing over from the
        // case before.
        HostWindow window;
        QStringList errors;
        window.setPrompts({nullptr, [&](const QString& message) { errors.push_back(message); }});
        EXPECT_FALSE(window.openDrawing(c.path));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(c.reason)) << errors[0].toStdString();
    }
}

} // namespace
} // namespace qv::standin
