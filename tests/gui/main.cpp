// The widget tests, one QTest class after another in one application; a class name as the first argument
// runs that class alone.
#include "ui/qt/fonts.h"

#include <QApplication>

#include <cstring>
#include <vector>

namespace qv::testing {
// These are written out by hand, with no shared header, so a new test class needs a declaration
// here and an entry in the table in main.
int runMainWindowTests(int argc, char** argv);
int runSettingsFileTests(int argc, char** argv);
int runAcquisitionGuiTests(int argc, char** argv);
int runGridWidgetTests(int argc, char** argv);
int runPlatformTests(int argc, char** argv);
int runGridEditingTests(int argc, char** argv);
int runGridTextPaintTests(int argc, char** argv);
int runMergedFieldsTests(int argc, char** argv);
int runNativeTableGridTests(int argc, char** argv);
} // namespace qv::testing

int main(int argc, char* argv[]) {
    // Qt needs the application object before any widget or font work, and all the test classes
    // share this one.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvex_Vantoro"));
    qv::qt::installFontSubstitutes();

    struct Suite {
        const char* name;
        int (*run)(int, char**);
    };
    const Suite suites[] = {
        {"MainWindowTest", qv::testing::runMainWindowTests},
        {"SettingsFileTest", qv::testing::runSettingsFileTests},
        {"AcquisitionGuiTest", qv::testing::runAcquisitionGuiTests},
        {"GridWidgetTest", qv::testing::runGridWidgetTests},
        {"PlatformTest", qv::testing::runPlatformTests},
        {"GridEditingTest", qv::testing::runGridEditingTests},
        {"GridTextPaintTest", qv::testing::runGridTextPaintTests},
        {"MergedFieldsTest", qv::testing::runMergedFieldsTests},
        {"NativeTableGridTest", qv::testing::runNativeTableGridTests},
    };
    // A first argument that starts with a dash is an option for QTest, not a class name, so it is
    // passed on and all the classes run.
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    // QTest expects the program name first. For "GridWidgetTest someTest" the class name is
    // dropped and the suite gets the program name and "someTest".
    std::vector<char*> rest{argv[0]};
    for (int i = only ? 2 : 1; i < argc; ++i)
        rest.push_back(argv[i]);

    int failures = 0;
    for (const Suite& suite : suites) {
        if (!only || std::strcmp(only, suite.name) == 0)
            failures += suite.run(static_cast<int>(rest.size()), rest.data());
    }
    // The sum is reduced to 0 or 1 because many systems keep only the low 8 bits of an exit
    // status, where 256 failures would look like success.
    return failures == 0 ? 0 : 1;
}
