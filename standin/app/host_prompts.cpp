/*
 * Fills the prompts with modal message boxes whose callbacks hold the raw parent pointer, so they
 * must not be called once that widget is gone.
 */
#include "standin/app/host_prompts.h"

namespace qv::standin {

HostPrompts messageBoxPrompts(QWidget* parent) {
    return {
        [parent](const QString& drawingName) {
            // Escape counts as Cancel, which keeps the drawing open.
            return QMessageBox::question(parent, QStringLiteral("Qorvex_Vantoro Host"),
                                         QStringLiteral("Save the changes to %1?").arg(drawingName),
                                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                         QMessageBox::Save);
        },
        [parent](const QString& message) {
            QMessageBox::warning(parent, QStringLiteral("Qorvex_Vantoro Host"), message);
        },
    };
}

} // namespace qv::standin
