#include "ui/qt/fonts.h"

#include <QStringList>

namespace qv::qt {

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kTahoma = QStringLiteral("Tahoma");

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}
} // namespace

void installFontSubstitutes() {
    // Left to fontconfig, the Gothic name would give a proportional Latin font with only the kana and kanji
    // in a Gothic face, so digits and letters would not line up with the Windows look. The IPA and Noto
    // Gothics carry Latin, kana and kanji alike.
    const QStringList gothics{QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                              QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")};
    QFont::insertSubstitutions(kGothic, gothics);
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothics.mid(1));
    // Tahoma is narrow; DejaVu Sans is the metric-wise nearest sans face Debian installs by default, and the
    // proportional IPA Gothic picks up the Japanese captions in a matching sans style.
    QFont::insertSubstitutions(kTahoma, {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")});
}

QFont windowFont() {
    return pixelFont(kTahoma, 11);
}
QFont toleranceLabelFont() {
    return pixelFont(kTahoma, 13);
}
QFont gridFont() {
    return pixelFont(kGothic, 13);
}

} // namespace qv::qt
