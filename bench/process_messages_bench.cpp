// Times QtPlatform::ProcessMessages called once per item of a 50,000-item loop, as the acquisition and the
// update call it, with a window showing so that there are events to handle.
#include "ui/qt/fonts.h"
#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qv::qt::QtPlatform platform(qv::qt::gridFont());
    QLabel window;
    window.show();
    platform.setMainWindow(&window);

    constexpr int kItems = 50000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kItems; ++i) {
        window.setText(QString::number(i));
        platform.ProcessMessages();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d items with ProcessMessages after each: %.1f ms in all, %.2f us an item\n", kItems, ms,
                ms * 1000.0 / kItems);
    return 0;
}
