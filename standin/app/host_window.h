#pragma once
// The stand-in host's main window: one drawing at a time, shown in a view with a tab for the model and each of its
// layouts, saved through the DXF writer, and served to the tool through the automation model with the user's
// on-screen pick, which picks in the layout shown as the host picks in its active space.
#include "standin/app/host_arguments.h"
#include "standin/app/host_prompts.h"
#include "standin/automation/drawing_automation.h"
#include "standin/drawing/drawing.h"

#include <QMainWindow>

#include <optional>
#include <vector>

class QAction;
class QTabBar;

namespace qv::standin {

class DrawingView;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(QWidget* parent = nullptr);

    // Replaces the drawing shown, after asking about unsaved changes; false with the reason shown when the file
    // cannot be read, false without a word when the user keeps the current drawing.
    bool openDrawing(const QString& path);
    // With error given, a failure is told there instead of to the user.
    bool save(QString* error = nullptr);
    bool saveAs(const QString& path, QString* error = nullptr);
    // Takes back the drawing's last undo step (Edit > Undo): a whole update of the tool, or one edit.
    void undo();

    // Answers every later pick with this window at once instead of waiting for the user.
    void setScriptedPick(const std::optional<ScriptedPick>& pick) {
        scriptedPick_ = pick;
        escapeScriptedPick_ = false;
    }
    // Ends every later pick as the user's Escape key does.
    void setEscapeEveryPick() {
        scriptedPick_.reset();
        escapeScriptedPick_ = true;
    }
    void setPrompts(HostPrompts prompts) { prompts_ = std::move(prompts); }

    // Runs the user's pick of selectable entities (all when it is empty) while the window keeps handling events;
    // none when the user cancels it.
    std::optional<std::vector<EntityId>> pickOnScreen(const Selectable& selectable = nullptr);
    // Ends a running pick as cancelled, as the host's cancel command does.
    void cancelPick();

    // The tabs' names: the model's, then the layouts' in the drawing's order.
    QStringList layoutNames() const;
    QString shownLayout() const;
    // Shows the layout of that name; false when there is none, or while a pick runs in the layout shown.
    bool showLayout(const QString& name);
    // The next or previous tab (Ctrl+PageDown, Ctrl+PageUp), staying at the last or first.
    void stepLayout(int step);

    host::AutomationServer& automation() { return automation_; }
    const Drawing& drawing() const { return drawing_; }
    DrawingView& view() { return *view_; }
    bool hasUnsavedChanges() const { return unsaved_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void fillLayoutTabs();
    void showTab(int index);
    void watchDrawing();
    void updateTitle();
    // False when the user cancels or saving fails: the changes must not be dropped then.
    bool settleUnsavedChanges();
    bool writeTo(const QString& path, QString* error);
    void chooseAndOpen();
    void chooseAndSaveAs();
    std::vector<EntityId> scriptedPickResult(const Selectable& selectable) const;

    Drawing drawing_;
    bool hasDrawing_ = false;
    bool unsaved_ = false;
    DrawingAutomationServer automation_;
    DrawingView* view_;
    QTabBar* layoutTabs_;
    HostPrompts prompts_;
    std::optional<ScriptedPick> scriptedPick_;
    bool escapeScriptedPick_ = false;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* previousLayoutAction_ = nullptr;
    QAction* nextLayoutAction_ = nullptr;
};

} // namespace qv::standin
