/*
 * Runs an action while a 10 ms timer looks for an active modal message box, notes its text and
 * accepts it.
 */
#include "scripted/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace qv::scripted {

QStringList acceptMessageBoxes(const std::function<void()>& action) {
    QStringList texts;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text());
            box->accept();
        }
    });
    // Must start before the action: a modal box blocks it, and the timer then fires from the box's
    // own event loop.
    watcher.start();
    action();
    return texts;
}

} // namespace qv::scripted
