/*
 * Holds one drawing and ties it to the view, the layout tabs, the menus and the automation server.
 * Opening a file assigns a new drawing to the same member, after which the hooks are set, the tabs
 * refilled and the title renewed, in that order. Edits come back through the drawing's onModified
 * hook, which marks the changes unsaved and refreshes the title and the undo action. A pick is
 * answered at once from a scripted window, or runs a nested event loop until the view reports its
 * end.
 */
#include "standin/app/host_window.h"

#include "standin/app/drawing_view.h"
#include "standin/app/pick_geometry.h"
#include "standin/drawing/window_pick.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "standin/dxf/table_block.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <QTimer>
#include <algorithm>
#include <iostream>

namespace qv::standin {

namespace {

const QString kProgramName = QStringLiteral("Qorvex_Vantoro Host");
const QString kDxfFiles = QStringLiteral("DXF drawings (*.dxf);;All files (*)");

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

// Members are built in their declared order, so drawing_ exists before automation_ receives it,
// but view_ does not: the pick callback may run only after construction. winId() creates the
// native window at once so that its handle can be passed on.
HostWindow::HostWindow(QWidget* parent)
    : QMainWindow(parent), automation_(
                               drawing_, [this](const Selectable& selectable) { return pickOnScreen(selectable); },
                               static_cast<host::WindowHandle>(winId())),
      view_(new DrawingView(drawing_)), layoutTabs_(new QTabBar), prompts_(messageBoxPrompts(this)) {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    // Below the drawing, as CAD programs place their layout tabs.
    layoutTabs_->setShape(QTabBar::RoundedSouth);
    layoutTabs_->setExpanding(false);
    layoutTabs_->setDocumentMode(true);
    // A click on a tab leaves the keyboard focus where it was.
    layoutTabs_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(layoutTabs_);
    setCentralWidget(central);
    connect(layoutTabs_, &QTabBar::currentChanged, this, &HostWindow::showTab);
    createMenus();
    watchDrawing();
    updateTitle();
    resize(1000, 700);
}

void HostWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    openAction_ = file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, &HostWindow::chooseAndOpen);
    // The lambda leaves the error pointer null, so a write that fails from the menu is reported
    // through prompts_.
    saveAction_ = file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] { save(); });
    saveAsAction_ =
        file->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, this, &HostWindow::chooseAndSaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    undoAction_ = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, this, &HostWindow::undo);
    undoAction_->setEnabled(false);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("Zoom &Extents"), QKeySequence(Qt::Key_Home), view_, &DrawingView::zoomExtents);
    view->addSeparator();
    previousLayoutAction_ = view->addAction(QStringLiteral("&Previous Layout"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                                            this, [this] { stepLayout(-1); });
    nextLayoutAction_ = view->addAction(QStringLiteral("&Next Layout"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), this,
                                        [this] { stepLayout(1); });
    // There is nothing to write until openDrawing succeeds, which enables both actions.
    saveAction_->setEnabled(false);
    saveAsAction_->setEnabled(false);
}

// Reading a file replaces the drawing object's hooks with those of the file's fresh drawing.
void HostWindow::watchDrawing() {
    drawing_.onUpdate = [this](EntityId) { view_->update(); };
    drawing_.onRegen = [this] { view_->update(); };
    drawing_.onModified = [this] {
        unsaved_ = true;
        updateTitle();
    };
    // Only a starting value: openDrawing calls updateTitle afterwards, which sets the action from
    // canUndo().
    undoAction_->setEnabled(false);
}

void HostWindow::undo() {
    drawing_.undo();
    undoAction_->setEnabled(drawing_.canUndo());
}

void HostWindow::updateTitle() {
    if (!hasDrawing_) {
        setWindowTitle(kProgramName);
        return;
    }
    // Every edit and every undo marks the title, so the undo action follows the drawing's steps from here.
    undoAction_->setEnabled(drawing_.canUndo());
    const QString name = QFileInfo(QString::fromUtf8(drawing_.source.path)).fileName();
    // With unsaved edits to plan.dxf the title reads "plan.dxf * - Qorvex_Vantoro Host".
    setWindowTitle(name + (unsaved_ ? QStringLiteral(" *") : QString()) + QStringLiteral(" - ") + kProgramName);
}

bool HostWindow::openDrawing(const QString& path) {
    if (!settleUnsavedChanges())
        return false;
    try {
        // When reading throws, the assignment does not take place, so the current drawing, its
        // hooks and the flags below stay as they were.
        drawing_ = readDxfFileCopy(localPath(path));
    } catch (const std::bad_alloc&) {
        // Handled ahead of std::exception, its base class, because its own text would name neither
        // the file nor the cause.
        prompts_.showError(path + QStringLiteral(": not enough memory to open the drawing"));
        return false;
    } catch (const std::exception& e) {
        prompts_.showError(QString::fromUtf8(e.what()));
        return false;
    }
    hasDrawing_ = true;
    unsaved_ = false;
    watchDrawing();
    saveAction_->setEnabled(true);
    saveAsAction_->setEnabled(true);
    // The highlighted ids belonged to the drawing just replaced.
    view_->highlight({});
    fillLayoutTabs();
    updateTitle();
    return true;
}

void HostWindow::fillLayoutTabs() {
    {
        // The first tab added to an empty bar becomes current before its data is set, so signals
        // stay blocked while the tabs are rebuilt. The direct call of showTab(0) below then shows
        // the model, even if index 0 was current before.
        const QSignalBlocker quiet(layoutTabs_);
        while (layoutTabs_->count() > 0)
            layoutTabs_->removeTab(0);
        layoutTabs_->addTab(QString::fromStdU16String(kModelLayoutName));
        layoutTabs_->setTabData(0, kModelSpace);
        for (const Layout& layout : drawing_.layouts) {
            const int tab = layoutTabs_->addTab(QString::fromStdU16String(layout.name));
            // Each tab carries its space index, so showTab needs no link between a tab's position
            // and the drawing's layouts.
            layoutTabs_->setTabData(tab, layout.space);
        }
        layoutTabs_->setCurrentIndex(0);
    }
    showTab(0);
}

void HostWindow::showTab(int index) {
    // A tab bar without tabs reports -1.
    if (index < 0)
        return;
    view_->showSpace(static_cast<SpaceIndex>(layoutTabs_->tabData(index).toUInt()));
}

QStringList HostWindow::layoutNames() const {
    QStringList names;
    for (int tab = 0; tab < layoutTabs_->count(); ++tab)
        names.push_back(layoutTabs_->tabText(tab));
    return names;
}

QString HostWindow::shownLayout() const {
    // Before a drawing is opened there is no tab, and tabText(-1) gives an empty string.
    return layoutTabs_->tabText(layoutTabs_->currentIndex());
}

bool HostWindow::showLayout(const QString& name) {
    // The match is exact, case included; of two equal names the first tab is taken, and an unknown
    // name gives -1.
    const int tab = static_cast<int>(layoutNames().indexOf(name));
    if (tab < 0 || view_->picking())
        return false;
    // The view follows through currentChanged, which calls showTab; if the tab is already current,
    // no signal comes and nothing changes.
    layoutTabs_->setCurrentIndex(tab);
    return true;
}

void HostWindow::stepLayout(int step) {
    // A pick takes the entities of the layout it began in; the user ends it before turning to another.
    if (view_->picking() || layoutTabs_->count() == 0)
        return;
    // With three tabs, a step of 1 from index 2 gives 3, which is clamped back to 2. The check for
    // no tabs above is needed because std::clamp must not get an upper bound of -1.
    layoutTabs_->setCurrentIndex(std::clamp(layoutTabs_->currentIndex() + step, 0, layoutTabs_->count() - 1));
}

bool HostWindow::writeTo(const QString& path, QString* error) {
    try {
        writeDxfFile(drawing_, localPath(path));
        // The host's own log: what the written file leaves for a CAD program to bring up to date.
        for (const UString& note : tableWriteNotes(drawing_))
            std::cerr << "warning: " << toUtf8(note) << '\n';
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        else
            prompts_.showError(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only after a successful write, so a failed save still leads to the question about
    // unsaved changes.
    unsaved_ = false;
    updateTitle();
    return true;
}

bool HostWindow::save(QString* error) {
    // Saving is a Save As to the drawing's own path, so the check for an open drawing lives in
    // saveAs alone.
    return saveAs(QString::fromUtf8(drawing_.source.path), error);
}

bool HostWindow::saveAs(const QString& path, QString* error) {
    if (!hasDrawing_) {
        if (error)
            *error = QStringLiteral("No drawing is open.");
        return false;
    }
    // The path is changed only after the write succeeds; a failed Save As leaves the document tied
    // to its former file.
    if (!writeTo(path, error))
        return false;
    // The document is now the new file: its name is what the title and the automation model report.
    drawing_.source.path = localPath(path);
    // writeTo has already refreshed the title, but with the former name.
    updateTitle();
    return true;
}

void HostWindow::chooseAndOpen() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Drawing"), QString(), kDxfFiles);
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        openDrawing(path);
}

void HostWindow::chooseAndSaveAs() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Drawing As"),
                                                      QString::fromUtf8(drawing_.source.path), kDxfFiles);
    if (!path.isEmpty())
        saveAs(path);
}

bool HostWindow::settleUnsavedChanges() {
    // Returning here also keeps askToSave from being called while main.cpp has left it empty for
    // the first drawing; calling an empty std::function throws.
    if (!unsaved_)
        return true;
    switch (prompts_.askToSave(QFileInfo(QString::fromUtf8(drawing_.source.path)).fileName())) {
    case QMessageBox::Save:
        // The result of the save decides: if the write fails, the caller must keep the drawing.
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // The question comes before cancelPick, so a close the user takes back leaves a running pick
    // alone.
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // Lets the nested loop in pickOnScreen end; otherwise it would go on waiting for a pick in a
    // closed window.
    cancelPick();
    event->accept();
}

std::vector<EntityId> HostWindow::scriptedPickResult(const Selectable& selectable) const {
    // The caller must have checked that scriptedPick_ is set.
    const auto [from, to] = *scriptedPick_;
    const Box box = boxSpanning(from, to);
    const SpaceIndex space = view_->space();
    // The box has lost the direction of the drag, so it is read from the corners as given: x from
    // 0 to 10 is a window, x from 10 to 0 a crossing, and equal x values count as a window.
    std::vector<EntityId> picked =
        to.x >= from.x ? pickByWindow(drawing_, box, space) : pickByCrossing(drawing_, box, space);
    if (selectable)
        std::erase_if(picked, [&selectable](EntityId id) { return !selectable(id); });
    return picked;
}

std::optional<std::vector<EntityId>> HostWindow::pickOnScreen(const Selectable& selectable) {
    // A second pick while one runs would take the view away from the first; the host refuses it as failed.
    if (view_->picking())
        return std::nullopt;
    // Answered without raising the window or starting a loop. An empty list here is a finished
    // pick that took nothing, unlike no value, which means cancelled or refused.
    if (scriptedPick_) {
        const auto picked = scriptedPickResult(selectable);
        view_->highlight(picked);
        return picked;
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // Another drawing would pull the entities away from under the pick, and another layout would mix its
    // entities into a pick of this one.
    openAction_->setEnabled(false);
    layoutTabs_->setEnabled(false);
    statusBar()->showMessage(QStringLiteral("Select objects: click them, drag a window (left to right) or a crossing "
                                            "(right to left); Enter or right click ends, Esc cancels."));
    // Stays without a value unless pickFinished arrives, which is how a cancelled pick is told
    // from an empty one.
    std::optional<std::vector<EntityId>> result;
    QEventLoop loop;
    // The loop is the context object of both connections, so they end with it when this method
    // returns and the captured references are not used after that.
    connect(view_, &DrawingView::pickFinished, &loop, [&](const std::vector<EntityId>& picked) {
        result = picked;
        loop.quit();
    });
    connect(view_, &DrawingView::pickCancelled, &loop, &QEventLoop::quit);
    view_->beginPick(selectable);
    // The zero timer fires only once loop.exec() handles events. A key sent directly from here
    // would quit a loop not yet running, which has no effect, and exec() would then wait on.
    if (escapeScriptedPick_) {
        // Through the view's own key handling, so that a script cancels exactly as the user's key does.
        QTimer::singleShot(0, view_, [this] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(view_, &escape);
        });
    }
    // Other events are handled during this call, so automation calls and menu actions can re-enter
    // the window; the picking() checks here and in the layout methods guard against that.
    loop.exec();
    statusBar()->clearMessage();
    openAction_->setEnabled(true);
    layoutTabs_->setEnabled(true);
    return result;
}

void HostWindow::cancelPick() {
    view_->cancelPick();
}

} // namespace qv::standin
