/*
 * Tests editing in the grid through its widgets: events go to the focused widget, the viewport or
 * the editor, and results are read from StringGrid1, the clipboard, the drawing and the log. Each
 * test makes its own EditingFixture, which acquires the small table first, so the cells start as
 * 表題 and B in row 1 and C below 表題, with 2,2 empty. A modal dialog blocks the test while it is
 * open, so tests that open one hand their answers to whileModal.
 */
#include "tests/gui/gui_fixture.h"
#include "ui/qt/grid_painter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv::testing {

namespace {

// A window that has read the small table and has the grid focused.
struct EditingFixture : GuiFixture {
    // The acquisition runs through dispatch, without a click on the button. The grid gets the
    // focus last, because key() and type() send to whichever widget has it.
    EditingFixture() {
        drawSmallTable();
        drawing.scriptPick(drawing.ids());
        form().dispatch([this] { form().Button1Click(); });
        window().grid().setFocus();
    }
    QWidget* viewport() { return window().grid().viewport(); }
    // The centre is in viewport coordinates, so clicks are sent to the viewport and not to the
    // grid widget around it.
    QPoint centreOf(int col, int row) { return window().grid().cellRect(col, row).center(); }
    void click(int col, int row) { QTest::mouseClick(viewport(), Qt::LeftButton, {}, centreOf(col, row)); }
    // Keys go where the keyboard focus is, as they would for a person typing.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // The focused widget is looked up again for each character, since the first one can open the
    // editor.
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    // A key as the X server hands it over: with the text X11 attaches to it (DEL for Delete).
    void x11Key(int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        // QTest::keyClick works out the text of a key by itself, so these events are built by hand
        // to carry the given one. sendEvent delivers an event before it returns, so the events may
        // live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    QLineEdit& editor() { return window().grid().editor(); }
    // Compares whole lines, so a longer line that contains the text is not counted.
    qsizetype count(const QString& line) { return log().count(line); }
    QStringList log() {
        // The memo is brought up to date before its text is read; count() depends on this too.
        window().memo().synchronise();
        return window().memo().toPlainText().split(u'\n');
    }
};

// Runs action; while a modal dialog is up, answer gets it once.
void whileModal(const std::function<void()>& action, const std::function<void(QWidget&)>& answer) {
    // A modal dialog runs its event loop inside action, so code placed after action cannot reach
    // it. The timer does fire in that loop: every 10 ms it looks for a visible modal widget and
    // hands it to answer.
    bool answered = false;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !answered) {
            // Set before the call, since answer may process events itself and let the timer fire
            // again.
            answered = true;
            answer(*modal);
        }
    });
    watcher.start();
    action();
    // Fails when action ended without a dialog. QVERIFY returns from this function and not from
    // the calling test, which goes on to its own checks.
    QVERIFY(answered);
}

} // namespace

class GridEditingTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlEnterWritesTheTypedTextBack() {
        EditingFixture fx;
        // The cell keeps the id of the drawing object its text came from, which lets the test look
        // up the changed text in the drawing.
        const host::ObjectId b = fx.form().StringGrid1.object(2, 1);
        fx.click(2, 1);
        // Typing replaces the old B, so the new text is typed in full.
        fx.type("Bx");
        fx.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(fx.drawing.find(b)->text, u"Bx");
        // The shortcut is logged first and the outcome after it: one text edited, none added and
        // none deleted.
        QCOMPARE(
            fx.log().mid(fx.log().size() - 2),
            QStringList({QStringLiteral("[Ctrl]+[Enter]"), QStringLiteral("[更新] 編集 = 1, 追加 = 0, 削除 = 0")}));
    }

    void typingOpensTheEditorAndEnterStoresTheText() {
        EditingFixture fx;
        fx.click(2, 2);
        fx.type("xy");
        QLineEdit& editor = fx.window().grid().editor();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.text(), QStringLiteral("xy"));
        // The cell already holds the text while the editor is open, so Enter has nothing new to
        // bring; it closes the editor.
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"xy");
        fx.key(Qt::Key_Return);
        QVERIFY(!fx.form().StringGrid1.EditorMode());
        QVERIFY(!editor.isVisible());
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"xy");
    }

    void typedJapaneseReachesTheCell() {
        EditingFixture fx;
        fx.click(2, 2);
        // The key code is 0 and the character comes as text, so the grid must go by the text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("表"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"表");
    }

    void composedInputOnAClosedCellFillsIt() {
        EditingFixture fx;
        fx.click(2, 2);
        QInputMethodEvent commit;
        // The emoji takes two UTF-16 units. It must arrive whole in both the cell and the editor,
        // although the commit starts on a closed cell and has to open the editor on the way.
        commit.setCommitString(QStringLiteral("配管\U0001F600"));
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"配管\U0001F600");
        QCOMPARE(fx.window().grid().editor().text(), QStringLiteral("配管\U0001F600"));
    }

    void upperCaseOptionChangesTypedLetters() {
        EditingFixture fx;
        // The click is aimed at the box itself, since the middle of a wide check box may lie
        // outside the part that reacts. It can also take the focus, so the grid gets it back
        // before anything is typed.
        QTest::mouseClick(&fx.child<QCheckBox>("CheckBox4"), Qt::LeftButton, {}, QPoint(5, 8));
        fx.window().grid().setFocus();
        fx.click(2, 2);
        fx.type("ab1");
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"AB1");
    }

    void enterMovesRightWhenChosen() {
        EditingFixture fx;
        QTest::mouseClick(&fx.child<QCheckBox>("CheckBox2"), Qt::LeftButton, {}, QPoint(5, 8));
        fx.window().grid().setFocus();
        fx.click(1, 1);
        // With this option the cursor goes from 1,1 to 2,1, and the row stays the same.
        fx.key(Qt::Key_Return);
        QCOMPARE(fx.form().StringGrid1.Col(), 2);
        QCOMPARE(fx.form().StringGrid1.Row(), 1);
    }

    void arrowKeysAndTabMoveTheCursor() {
        EditingFixture fx;
        fx.click(1, 1);
        fx.key(Qt::Key_Down);
        QCOMPARE(fx.form().StringGrid1.Row(), 2);
        fx.key(Qt::Key_Tab);
        QCOMPARE(fx.form().StringGrid1.Col(), 2);
        // By default Tab would take the focus to the next widget; here it moves the cursor and the
        // grid keeps the focus.
        QVERIFY(fx.window().grid().hasFocus());
    }

    void ctrlCCopiesAndCtrlVPastesTheRange() {
        EditingFixture fx;
        fx.form().StringGrid1.setSelection({1, 1, 2, 1});
        fx.key(Qt::Key_C, Qt::ControlModifier);
        // The two cells of row 1 are joined by a tab, and the row ends in CRLF even though it is
        // the last one.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("表題\tB\r\n"));
        QVERIFY(fx.log().contains(QStringLiteral("[Ctrl]+[C]")));

        // A bare LF ends the line here. The two fields fill 1,2 and 2,2 although the click
        // selected one cell.
        QGuiApplication::clipboard()->setText(QStringLiteral("p\tq\n"));
        fx.click(1, 2);
        fx.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.form().StringGrid1.cell(1, 2), u"p");
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"q");
    }

    void draggingSelectsARange() {
        EditingFixture fx;
        QWidget* viewport = fx.viewport();
        // The press fixes one corner of the selection, and the move takes the other to the cell
        // under the pointer.
        QTest::mousePress(viewport, Qt::LeftButton, {}, fx.centreOf(1, 1));
        QTest::mouseMove(viewport, fx.centreOf(2, 2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, fx.centreOf(2, 2));
        QCOMPARE(fx.form().StringGrid1.Selection(), (GridRect{1, 1, 2, 2}));
    }

    void columnHeaderClickSelectsTheColumn() {
        EditingFixture fx;
        // Row 0 is the fixed row. The selection covers data rows 1-2 and leaves row 0 out.
        fx.click(2, 0);
        QCOMPARE(fx.form().StringGrid1.Selection(), (GridRect{2, 1, 2, 2}));
    }

    void doubleClickOffersTheColumnsTexts() {
        EditingFixture fx;
        // A fourth row makes room for D, so that the column has two candidates.
        fx.form().StringGrid1.setRowCount(4);
        fx.form().StringGrid1.setCell(1, 2, u"C");
        fx.form().StringGrid1.setCell(1, 3, u"D");
        QStringList offered;
        // A person's double click: a click, then the second press that the platform reports as the double click.
        whileModal(
            [&] {
                fx.click(1, 2);
                QTest::mouseDClick(fx.viewport(), Qt::LeftButton, {}, fx.centreOf(1, 2));
            },
            [&](QWidget& popup) {
                auto* list = popup.findChild<QListWidget*>(QStringLiteral("ListBox1"));
                for (int i = 0; i < list->count(); ++i)
                    offered.push_back(list->item(i)->text());
                // Index 1 is D, and Enter puts it into the cell in place of C.
                list->setCurrentRow(1);
                QTest::keyClick(list, Qt::Key_Return);
            });
        // The header 表題 (row 1) is no candidate.
        QCOMPARE(offered, (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
        QCOMPARE(fx.form().StringGrid1.cell(1, 2), u"D");
        QVERIFY(fx.log().contains(QStringLiteral("[DblClick]")));
    }

    void escapeClosesTheCandidatesWithoutChange() {
        EditingFixture fx;
        fx.click(1, 2);
        // Here the list is opened from the keyboard, and closing it with Escape must leave C in
        // the cell.
        whileModal([&] { fx.key(Qt::Key_Space, Qt::ControlModifier); },
                   [&](QWidget& popup) {
                       QTest::keyClick(popup.findChild<QListWidget*>(QStringLiteral("ListBox1")), Qt::Key_Escape);
                   });
        QCOMPARE(fx.form().StringGrid1.cell(1, 2), u"C");
        QVERIFY(fx.log().contains(QStringLiteral("[Ctrl]+[Space]")));
    }

    void deleteTypesNothingAndItsRangeClearIsUndoneToTheOldText() {
        EditingFixture fx;
        StringGrid& grid = fx.form().StringGrid1;
        fx.click(2, 1);
        // With the editor closed Delete clears the selected range, and the DEL character that
        // comes with it must not be typed into the cell.
        fx.x11Key(Qt::Key_Delete, QStringLiteral("\x7f"));
        QVERIFY(!grid.EditorMode());
        QCOMPARE(grid.cell(2, 1), u"");
        QCOMPARE(fx.count(QStringLiteral("[DELETE]")), 1);
        fx.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.cell(2, 1), u"B");

        // In an open editor Delete deletes forward, and the editor's undo brings the text back.
        fx.click(1, 1);
        fx.key(Qt::Key_F2);
        fx.key(Qt::Key_Home);
        // Home has put the caret before 表, so Delete removes that character and 題 remains.
        fx.x11Key(Qt::Key_Delete, QStringLiteral("\x7f"));
        QCOMPARE(grid.cell(1, 1), u"題");
        // The count stays at 1, because inside the editor Delete is not the grid's command.
        QCOMPARE(fx.count(QStringLiteral("[DELETE]")), 1);
        fx.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.cell(1, 1), u"表題");
    }

    void escapeInTheEditorTakesTheTypingBackOnceAndASecondEscapeReappliesIt() {
        EditingFixture fx;
        StringGrid& grid = fx.form().StringGrid1;
        fx.click(2, 1);
        fx.key(Qt::Key_F2);
        fx.key(Qt::Key_End);
        fx.type("xyz");
        QCOMPARE(grid.cell(2, 1), u"Bxyz");
        // Escape swaps the typed text with the one the editor opened with, so a second press
        // brings Bxyz back.
        fx.x11Key(Qt::Key_Escape, QStringLiteral("\x1b"));
        QCOMPARE(grid.cell(2, 1), u"B");
        QCOMPARE(fx.editor().text(), QStringLiteral("B"));
        QCOMPARE(fx.count(QStringLiteral("[ESC]")), 1);
        fx.x11Key(Qt::Key_Escape, QStringLiteral("\x1b"));
        QCOMPARE(grid.cell(2, 1), u"Bxyz");
        // Ctrl+Z works on the same single step as Escape but logs no [ESC], so the count ends at
        // 2.
        fx.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.cell(2, 1), u"B");
        QCOMPARE(fx.count(QStringLiteral("[ESC]")), 2);
    }

    void theEditorOpensWithItsWholeTextSelected() {
        EditingFixture fx;
        StringGrid& grid = fx.form().StringGrid1;
        // This option makes Enter go down, from 1,1 to 1,2.
        QTest::mouseClick(&fx.child<QCheckBox>("CheckBox3"), Qt::LeftButton, {}, QPoint(5, 8));
        fx.window().grid().setFocus();
        fx.click(1, 1);
        fx.key(Qt::Key_Return);
        QCOMPARE(grid.Row(), 2);
        // The 9 replaces C and is not added to it.
        fx.type("9");
        QCOMPARE(grid.cell(1, 2), u"9");

        fx.click(2, 1);
        // The first click makes the cell current, and the second one on the same cell opens its
        // editor.
        fx.click(2, 1);
        QVERIFY(fx.editor().isVisible());
        QCOMPARE(fx.editor().selectedText(), QStringLiteral("B"));
        fx.key(Qt::Key_Escape);
        fx.key(Qt::Key_Down);
        fx.key(Qt::Key_F2);
        // Cell 2,2 is empty, so there is nothing to select, but the editor has to be open all the
        // same.
        QCOMPARE(fx.editor().selectedText(), QStringLiteral(""));
        QVERIFY(fx.editor().isVisible());
        fx.key(Qt::Key_End);
        QCOMPARE(grid.Col(), 2);
    }

    void altWithAKeyTypesNothing() {
        EditingFixture fx;
        StringGrid& grid = fx.form().StringGrid1;
        fx.click(2, 1);
        // With Alt held the event still carries the letter as its text, so the modifier has to be
        // looked at as well. The second half repeats this with the editor open, where the line
        // edit must not take the letter either.
        fx.x11Key(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
        QVERIFY(!grid.EditorMode());
        QCOMPARE(grid.cell(2, 1), u"B");
        fx.key(Qt::Key_F2);
        fx.x11Key(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
        QCOMPARE(grid.cell(2, 1), u"B");
        QCOMPARE(fx.editor().text(), QStringLiteral("B"));
    }

    void composedTextIntoAnOpenEditorGoesThroughTheKeyHandling() {
        EditingFixture fx;
        QTest::mouseClick(&fx.child<QCheckBox>("CheckBox4"), Qt::LeftButton, {}, QPoint(5, 8));
        fx.window().grid().setFocus();
        fx.click(2, 2);
        fx.key(Qt::Key_F2);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ab配"));
        // The commit goes straight to the editor widget. AB配 shows that its text passes through
        // the upper-case option and is not inserted as it came.
        QApplication::sendEvent(&fx.editor(), &commit);
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"AB配");
    }

    void ctrlShortcutsActOnThePressOnce() {
        EditingFixture fx;
        fx.form().StringGrid1.setSelection({2, 1, 2, 1});
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        // Ctrl is let go before C, so the release of C carries no modifier. A command run on that
        // release would miss the shortcut, and one run on press and release alike could be logged
        // twice.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("B\r\n"));
        QCOMPARE(fx.count(QStringLiteral("[Ctrl]+[C]")), 1);
        // The last argument marks the press as an auto-repeat, which must not copy again.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        QCOMPARE(fx.count(QStringLiteral("[Ctrl]+[C]")), 1);
    }

    void doubleClickOnTheOpenEditorReachesTheGrid() {
        EditingFixture fx;
        fx.click(1, 2);
        fx.key(Qt::Key_F2);
        QVERIFY(fx.editor().isVisible());
        // The open editor lies over the cell and receives the double click itself, so the point is
        // in the editor's own coordinates. The grid must still log it and offer the candidates.
        whileModal([&] { QTest::mouseDClick(&fx.editor(), Qt::LeftButton, {}, QPoint(4, 4)); },
                   [&](QWidget& popup) {
                       QTest::keyClick(popup.findChild<QListWidget*>(QStringLiteral("ListBox1")), Qt::Key_Escape);
                   });
        QCOMPARE(fx.count(QStringLiteral("[DblClick]")), 1);
    }

    void theCandidatesAreThoseOfTheCurrentColumn() {
        EditingFixture fx;
        StringGrid& grid = fx.form().StringGrid1;
        grid.setRowCount(4);
        grid.setCell(2, 2, u"Z");
        grid.setCell(1, 3, u"D");
        grid.setCell(2, 3, u"Y");
        // Makes row 2 of the column current, opens the list, collects its items and takes the one
        // at index pick.
        const auto offered = [&](int col, int pick) {
            QStringList items;
            fx.click(col, 2);
            whileModal([&] { fx.key(Qt::Key_Space, Qt::ControlModifier); },
                       [&](QWidget& popup) {
                           auto* list = popup.findChild<QListWidget*>(QStringLiteral("ListBox1"));
                           for (int i = 0; i < list->count(); ++i)
                               items.push_back(list->item(i)->text());
                           list->setCurrentRow(pick);
                           QTest::keyClick(list, Qt::Key_Return);
                       });
            return items;
        };
        // Index 0 is C, which the cell already holds, so this call leaves the grid as it was for
        // the next one.
        QCOMPARE(offered(1, 0), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
        // Y comes before Z although Z stands higher in the column, so the list is sorted and not
        // in row order. B in row 1 is left out as the header.
        QCOMPARE(offered(2, 0), (QStringList{QStringLiteral("Y"), QStringLiteral("Z")}));
        QCOMPARE(grid.cell(2, 2), u"Y");
    }

    void replaceDialogChangesTheSelection() {
        EditingFixture fx;
        fx.form().StringGrid1.setCell(2, 2, u"b-b");
        fx.form().StringGrid1.setSelection({1, 1, 2, 2});
        QAction* replace = fx.window().popupMenu().findChild<QAction*>(QStringLiteral("N21"));
        // trigger() returns when the dialog has closed, so the checks below see the finished
        // replacement.
        whileModal([&] { replace->trigger(); },
                   [&](QWidget& dialog) {
                       QCOMPARE(dialog.windowTitle(), QStringLiteral("文字列置換"));
                       QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Edit1")), "b");
                       QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Edit2")), "Z");
                       QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
                   });
        // The search ignores case, as b also finds B, and it replaces both hits in b-b. The cell
        // without a hit keeps its text.
        QCOMPARE(fx.form().StringGrid1.cell(2, 1), u"Z");
        QCOMPARE(fx.form().StringGrid1.cell(2, 2), u"Z-Z");
        QCOMPARE(fx.form().StringGrid1.cell(1, 1), u"表題");
    }

    void enterInTheReplaceDialogRunsIt() {
        EditingFixture fx;
        fx.form().StringGrid1.setSelection({2, 1, 2, 1});
        QAction* replace = fx.window().popupMenu().findChild<QAction*>(QStringLiteral("N21"));
        whileModal([&] { replace->trigger(); },
                   [&](QWidget& dialog) {
                       QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Edit1")), "B");
                       auto* edit2 = dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"));
                       QTest::keyClicks(edit2, "Y");
                       // Enter in the second field must start the replacement without a click on
                       // Button1.
                       QTest::keyClick(edit2, Qt::Key_Return);
                   });
        QCOMPARE(fx.form().StringGrid1.cell(2, 1), u"Y");
    }

    void escapeInTheReplaceDialogClosesItAsCancelled() {
        EditingFixture fx;
        fx.form().StringGrid1.setSelection({2, 1, 2, 1});
        QAction* replace = fx.window().popupMenu().findChild<QAction*>(QStringLiteral("N21"));
        whileModal([&] { replace->trigger(); },
                   [&](QWidget& dialog) {
                       auto* edit2 = dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"));
                       QTest::keyClicks(edit2, "Y");
                       QTest::keyClick(edit2, Qt::Key_Escape);
                   });
        // The main form holds the dialog's form object, so the result can still be read after the
        // dialog has closed.
        QCOMPARE(fx.form().nTextTikanForm.modalResult(), ModalResult::Cancel);
        QCOMPARE(fx.form().StringGrid1.cell(2, 1), u"B");
    }

    void cancelledReplaceDialogChangesNothing() {
        EditingFixture fx;
        fx.form().StringGrid1.setSelection({1, 1, 2, 2});
        // The undo range is noted before the dialog opens, because cancelling must leave it alone
        // as well as the cells.
        const GridRect undoRect = fx.form().UndoRect;
        QAction* replace = fx.window().popupMenu().findChild<QAction*>(QStringLiteral("N21"));
        whileModal([&] { replace->trigger(); },
                   [&](QWidget& dialog) {
                       QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Edit2")), "Z");
                       QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
                   });
        QCOMPARE(fx.form().StringGrid1.cell(1, 1), u"表題");
        QCOMPARE(fx.form().StringGrid1.cell(2, 1), u"B");
        QVERIFY(fx.form().UndoRect == undoRect);
    }

    void columnsWithoutTextsArePaintedGreyed() {
        EditingFixture fx;
        StringGrid& grid = fx.form().StringGrid1;
        // The added column 3 has no texts.
        grid.setColCount(4);
        const QImage image = fx.viewport()->grab().toImage();
        const QRect greyed = fx.window().grid().cellRect(3, 2);
        // The pixels are taken 12 to the right of the centre. Cell 2,2 is empty as well but has
        // the normal base colour, since its column holds B: the grey goes by column and not by
        // cell.
        QCOMPARE(image.pixelColor(greyed.center() + QPoint(12, 0)),
                 fx.window().grid().palette().color(QPalette::Button));
        QCOMPARE(image.pixelColor(fx.centreOf(2, 2) + QPoint(12, 0)),
                 fx.window().grid().palette().color(QPalette::Base));
    }
};

int runGridEditingTests(int argc, char** argv) {
    GridEditingTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "grid_editing_test.moc"
