/*
 * Works out where the settings live and ties an IniDocument to that place: the whole file is read
 * once on opening, and the document receives a callback that writes its complete text back and
 * throws SettingsNotSaved on failure.
 */
#include "ui/qt/settings_file.h"

#include "ui/qt/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv::qt {

QString settingsPathFor(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    // Only the last suffix goes: app.v2.exe gives app.v2.ini, and a plain app gives app.ini.
    const QString base = executable.suffix().isEmpty() ? executable.fileName() : executable.completeBaseName();
    return executable.dir().filePath(base + QStringLiteral(".ini"));
}

std::unique_ptr<IniDocument> openSettingsFile(const QString& path) {
    QByteArray content;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    return std::make_unique<IniDocument>(
        std::string_view(content.constData(), static_cast<std::size_t>(content.size())),
        [path](const std::string& text) {
            // A half-written file would lose every setting; the old one stays
            // until the new one is complete.
            QSaveFile out(path);
            // A short write counts as a failure too, and leaving before commit discards the new
            // file.
            const auto size = static_cast<qint64>(text.size());
            if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), size) != size || !out.commit())
                throw SettingsNotSaved(fromQString(QDir::toNativeSeparators(path)), fromQString(out.errorString()));
        });
}

} // namespace qv::qt
