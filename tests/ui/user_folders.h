// Every test program of windows keeps its home, configuration, data and cache folders to
// itself, so that test programs running side by side never share a file there and none
// touches the user's own (Qt's file dialogs, for one, remember their folders there).
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace vovazed::ui::test {

// The home folder the test was started with.
inline QString& OriginalHome() {
    static QString home;
    return home;
}

// Points the home and XDG folders of this process at a temporary folder of its own. Call
// before the application is made.
inline void IsolateUserFolders() {
    // Lives as long as the process; removed at its normal end.
    static QTemporaryDir home;
    if (!home.isValid()) qFatal("no temporary folder for the test's home");
    OriginalHome() = QDir::homePath();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }
}

}  // namespace vovazed::ui::test

// QTEST_MAIN with the test's own user folders.
#define VOVAZED_ISOLATED_TEST_MAIN(TestClass)    \
    int main(int argc, char* argv[]) {           \
        vovazed::ui::test::IsolateUserFolders(); \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass test;                          \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&test, argc, argv);  \
    }
