// Where windows open: a remembered size and place fitted into the screen at any scale, a
// window beside another, and settings that stay the test's own.
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include "dialog_run.h"
#include "ui/assessment_window.h"
#include "ui/growth_chart.h"
#include "ui/settings.h"

namespace vovazed::ui::test {

namespace {

// A screen's available area in the program's pixels: its device pixels over the scale.
QRect Available(const QRect& device, double scale) {
    return QRect(qRound(device.x() / scale), qRound(device.y() / scale),
                 qRound(device.width() / scale), qRound(device.height() / scale));
}

// A window's frame lies within the area; along a side where even its least size is larger,
// it starts where the area starts, so that its title bar can be reached.
bool Within(const QRect& frame, const QRect& area) {
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        return length > areaLength ? start == areaStart
                                   : start >= areaStart && start + length <= areaStart + areaLength;
    };
    return along(frame.x(), frame.width(), area.x(), area.width()) &&
           along(frame.y(), frame.height(), area.y(), area.height());
}

// A new window of the kind kept under `key`; the selection dialog is the run's own.
std::unique_ptr<QWidget> Open(const QString& key, DialogRun& run) {
    if (key == u"result") return run.Result();
    if (key == u"bonitacia")
        return std::make_unique<AssessmentWindow>(run.prompts, run.coefficients);
    if (key != u"chart") return nullptr;
    return SmallGrowthChart();
}

QString Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class WindowPlaceTest : public QObject {
    Q_OBJECT

  private slots:
    void fitIntoArea_data() {
        QTest::addColumn<QRect>("device");  // the screen's available area, device pixels
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("fits: kept") << screen << 1.0 << QRect(100, 80, 900, 700) << QSize(600, 400)
                                    << QRect(100, 80, 900, 700);
        // Maximised at scale 1, then a restart at scale 2: 640 × 512 of the program's pixels.
        QTest::newRow("too large at scale 2")
            << screen << 2.0 << QRect(0, 0, 2000, 1400) << QSize(600, 400) << QRect(0, 0, 640, 512);
        QTest::newRow("off the right and bottom edges")
            << screen << 1.0 << QRect(1100, 900, 800, 600) << QSize(600, 400)
            << QRect(480, 424, 800, 600);
        QTest::newRow("on a screen no longer there") << screen << 1.0 << QRect(3000, -700, 800, 600)
                                                     << QSize(600, 400) << QRect(480, 0, 800, 600);
        QTest::newRow("panel at the top, scale 1.25")
            << QRect(0, 40, 1280, 984) << 1.25 << QRect(10, 0, 1200, 900) << QSize(600, 400)
            << QRect(0, 32, 1024, 787);
        // Larger than the screen even at its least: the title bar at the top left.
        QTest::newRow("least larger than the screen") << screen << 2.0 << QRect(300, 300, 700, 600)
                                                      << QSize(700, 600) << QRect(0, 0, 700, 600);
    }
    void fitIntoArea() {
        QFETCH(QRect, device);
        QFETCH(double, scale);
        QFETCH(QRect, frame);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        const QRect area = Available(device, scale);
        const QRect fitted = FitIntoArea(frame, minimum, area);
        QCOMPARE(fitted, expected);
        QVERIFY2(Within(fitted, area), qPrintable(Text(fitted)));
    }

    void besideArea_data() {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("anchorAfter");
        QTest::addColumn<QRect>("expected");
        const QSize least(620, 480);
        const QRect wide(0, 0, 1920, 1080);
        const QRect dialog(755, 386, 410, 308);  // centred on the wide screen
        QTest::newRow("to the right")
            << dialog << QSize(700, 600) << wide << dialog << QRect(1173, 386, 700, 600);
        // Neither side of the centred dialog holds the window at its width: the dialog moves
        // left just far enough, and the window keeps its width.
        QTest::newRow("the dialog moves left on 1920 × 1080")
            << dialog << QSize(1000, 680) << wide << QRect(502, 386, 410, 308)
            << QRect(920, 386, 1000, 680);
        QTest::newRow("the dialog moves right where the left is roomier")
            << QRect(900, 100, 410, 308) << QSize(1000, 680) << QRect(0, 0, 1680, 1050)
            << QRect(1008, 100, 410, 308) << QRect(0, 100, 1000, 680);
        QTest::newRow("a panel on the left, 2560 × 1440")
            << QRect(1075, 566, 410, 308) << QSize(1000, 680) << QRect(64, 0, 2496, 1440)
            << QRect(1075, 566, 410, 308) << QRect(1493, 566, 1000, 680);
        QTest::newRow("to the left where the right is full")
            << QRect(1400, 100, 410, 308) << QSize(900, 600) << wide << QRect(1400, 100, 410, 308)
            << QRect(492, 100, 900, 600);
        QTest::newRow("tops aligned where the height allows")
            << QRect(755, 700, 410, 308) << QSize(700, 600) << wide << QRect(755, 700, 410, 308)
            << QRect(1173, 480, 700, 600);
        // On 1280 × 1024 the centred dialog leaves room for neither: it moves aside.
        QTest::newRow("the dialog moves aside")
            << QRect(435, 358, 410, 308) << QSize(1000, 680) << QRect(0, 0, 1280, 1024)
            << QRect(0, 358, 410, 308) << QRect(418, 344, 862, 680);
        // At scale 2 both cannot fit: the window at its least at the roomier side.
        QTest::newRow("no room at scale 2")
            << QRect(100, 100, 410, 308) << QSize(630, 500) << QRect(0, 0, 640, 512)
            << QRect(100, 100, 410, 308) << QRect(20, 12, 620, 500);
    }
    void besideArea() {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QRect, anchorAfter);
        QFETCH(QRect, expected);
        const QSize least(620, 480);
        const SideBySide places = BesideArea(anchor, size, least, available);
        QCOMPARE(places.anchor, anchorAfter);
        QCOMPARE(places.window, expected);
        QVERIFY(available.contains(places.window));
        QVERIFY(places.window.width() >= least.width());
        if (places.window.width() + places.anchor.width() < available.width())
            QVERIFY2(!places.window.intersects(places.anchor), qPrintable(Text(places.window)));
        QVERIFY(available.contains(places.anchor));
        // Narrower than asked only where the area cannot hold both side by side.
        if (anchor.width() + 8 + size.width() <= available.width())
            QCOMPARE(places.window.width(), size.width());
    }

    // Every window that remembers its place opens on the screen, whatever was remembered:
    // maximised at another scale, or on a screen that is gone.
    void rememberedPlacesOpenOnTheScreen_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("result") << "result";
        QTest::newRow("chart") << "chart";
        QTest::newRow("assessment") << "bonitacia";
        QTest::newRow("selection") << "selection";
    }
    void rememberedPlacesOpenOnTheScreen() {
        QFETCH(QString, key);
        const ScratchDirectory scratch;
        const SettingsScope settings;
        for (const QPoint position : {QPoint(3000, -800), QPoint(-2500, 2000), QPoint(40, 30)}) {
            {
                QSettings stored(settings.File(), QSettings::IniFormat);
                stored.setValue(QStringLiteral("windows/%1/size").arg(key), QSize(2000, 1400));
                stored.setValue(QStringLiteral("windows/%1/position").arg(key), position);
            }
            DialogRun run;  // the selection dialog reads its place as it is made
            run.Choose({QStringLiteral("horná výška ZP")});
            const std::unique_ptr<QWidget> made = Open(key, run);
            QWidget& opened = made ? *made : run.selection;
            opened.show();
            QVERIFY(QTest::qWaitForWindowExposed(&opened));
            const QRect area = opened.screen()->availableGeometry();
            QVERIFY2(
                Within(opened.frameGeometry(), area),
                qPrintable(Text(opened.frameGeometry()) + QStringLiteral(" in ") + Text(area)));
            // Where it fits, it is where it was left.
            if (position == QPoint(40, 30) && opened.frameGeometry().width() < area.width() - 40)
                QCOMPARE(opened.frameGeometry().topLeft(), position);
            // Every button can be reached.
            for (const QPushButton* button : opened.findChildren<QPushButton*>()) {
                if (!button->isVisible()) continue;
                const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
                QVERIFY2(area.contains(onScreen) || !area.contains(opened.frameGeometry()),
                         qPrintable(button->objectName()));
            }
        }
    }

    // A window keeps the place it was left at, and a maximised one its normal place.
    void placeIsRememberedAsLeft() {
        const SettingsScope settings;
        {
            ScriptedPrompter prompts;
            const Coefficients builtIn{CoefficientTable::BuiltIn(), QString()};
            AssessmentWindow window(prompts, builtIn);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.move(50, 40);
            QTRY_COMPARE(window.pos(), QPoint(50, 40));
            window.showMaximized();
            QTest::qWait(20);
            window.close();
        }
        const std::optional<WindowPlace> place = SavedWindowPlace(QStringLiteral("bonitacia"));
        QVERIFY(place.has_value());
        QVERIFY(place->position.has_value());
        QCOMPARE(*place->position, QPoint(50, 40));
    }

    // The tests' settings and file-dialog memories are in a home of their own.
    void userSettingsAreTheTestsOwn() {
        const QString home = QDir::homePath();
        QVERIFY(!OriginalHome().isEmpty());
        QVERIFY(home != OriginalHome());
        QVERIFY(QDir(home).exists());
        // The home and the XDG folders lie side by side in the test's temporary folder.
        const QString own = QFileInfo(home).absolutePath();
        UseUserSettings();
        const QString file = OpenSettings()->fileName();
        UseSettingsFile(QString());
        for (const QString& path :
             {file, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
              QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)}) {
            QVERIFY2(path.startsWith(own + u'/'), qPrintable(path));
            QVERIFY2(!path.startsWith(OriginalHome() + QStringLiteral("/.")), qPrintable(path));
        }
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::WindowPlaceTest)
#include "window_place_test.moc"
