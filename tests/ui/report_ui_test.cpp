// The reports of a computed series: the growth chart, the CSV export, the printed table.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QValueAxis>
#include <QtTest>
#include <csignal>

#include "report/report_files.h"
#include "report/series_document.h"
#include "series/csv_export.h"
#include "ui/growth_chart.h"
#include "ui/series_export.h"
#include "ui/series_print.h"
#include "user_folders.h"

using namespace vovazed;
using namespace vovazed::ui;

namespace {

// The request keeps its characteristics as UTF-8 std::string, the tests write them as QString.
std::vector<std::string> Labels(const QStringList& labels) {
    std::vector<std::string> out;
    for (const QString& l : labels) out.push_back(l.toStdString());
    return out;
}

// Starts at column 1 because column 0 is the age, which is not a characteristic. The labels come
// in grid order. Data and length are passed together, so nothing depends on a terminating zero.
QStringList AllLabels() {
    QStringList labels;
    for (int c = 1; c < kColumnCount; ++c)
        labels << QString::fromUtf8(
            kFields[static_cast<std::size_t>(c)].label.data(),
            static_cast<qsizetype>(kFields[static_cast<std::size_t>(c)].label.size()));
    return labels;
}

// Species number and name are set side by side and have to agree. Ages go up by 5 a period, so
// startAge 30 with 5 periods covers 30, 35, 40, 45 and 50.
RunRequest SpruceRequest(const QStringList& characteristics, int startAge, int periods) {
    RunRequest q;
    q.species = 1;
    q.speciesName = "Smrek";
    q.siteIndex = 30;
    q.stockingLevel = 2.2;
    q.startAge = startAge;
    q.periodCount = periods;
    q.characteristics = Labels(characteristics);
    return q;
}

// Answers the report's questions in advance and records the errors it shows.
struct ScriptedPrompts {
    // Empty means that the user cancelled. The answer stays in force for every later question
    // until a test changes it.
    std::optional<SaveFileAnswer> answer;
    QList<SaveFileQuestion> questions;
    QStringList errors;
    // Both functions hold a pointer to this object, so it has to outlive the dialog they are given
    // to and must not be moved meanwhile. The tests declare it before the dialog, which makes it
    // the later one to be destroyed.
    ReportPrompts Prompts() {
        return {[this](QWidget*, const SaveFileQuestion& q) {
                    questions << q;
                    return answer;
                },
                [this](QWidget*, const QString& message) { errors << message; }};
    }
};

// Keeps the chart's own order of series. A series of another kind would come out as a null
// pointer, not be left out.
QList<QLineSeries*> LineSeries(QChart* chart) {
    QList<QLineSeries*> lines;
    for (QAbstractSeries* s : chart->series()) lines << qobject_cast<QLineSeries*>(s);
    return lines;
}

// The names the legend below a panel shows.
QStringList LegendNames(const GrowthChartDialog& dialog, std::size_t panel) {
    QStringList names;
    for (const QLabel* label : dialog.LegendLabels().at(panel)) names << label->text();
    return names;
}

// A file that cannot be opened reads as empty, so this does not tell a missing file from an empty
// one.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns what the program wrote to standard output and ignores its exit code. If the program is
// not installed the text is empty, and the caller's check for some content fails. The wait ends
// after 30 seconds.
QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class ReportUiTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs the slots in the order of this list, not in that of the definitions below.
    void chartHasAPanelPerUnit_data();
    void chartHasAPanelPerUnit();
    void chartLinesFollowTheGridAndBreakAtGaps();
    void chartFitsTheScreenAndShowsWholeTexts_data();
    void chartFitsTheScreenAndShowsWholeTexts();
    void chartSavesAsImage_data();
    void chartSavesAsImage();
    void chartSaveFailureIsShownAndLosesNothing();
    void failedWriteKeepsTheExistingFile();
    void csvExportWritesTheChosenConvention_data();
    void csvExportWritesTheChosenConvention();
    void csvExportCancelledWritesNothing();
    void csvExportRefusesWhatIsNotARegularFile_data();
    void csvExportRefusesWhatIsNotARegularFile();
    void csvExportPastTheFileSizeLimitKeepsTheOldFile();
    void pdfLayout_data();
    void pdfLayout();
    void pdfHeaderKeepsUnitsWhole();
    void printerWithoutPrintersWritesPdf();

  private:
    // Shared by the tests and removed with the class. Rows of one test overwrite each other's
    // files here; a test that depends on what else lies in the folder makes a folder of its own.
    QTemporaryDir dir_;
};

void ReportUiTest::chartHasAPanelPerUnit_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("axes");
    // The choice is mixed on purpose: two heights, two stem numbers and two volumes, interleaved.
    // The panels still come in a fixed order, with one panel for each unit.
    QTest::newRow("heights, stem numbers, volumes")
        << QStringList{"zásoba HBK HP",    "počet stromov ZP", "horná výška ZP",
                       "stredná výška ZP", "počet stromov HP", "zásoba HBK ZP"}
        << QStringList{"Výšky", "Počty stromov", "Zásoby a produkcia"}
        << QStringList{"výška [m]", "počet stromov [ks/ha]", "objem [m³/ha]"};
    QTest::newRow("every characteristic") << AllLabels() << QStringList{"Výšky",
                                                                        "Hrúbky",
                                                                        "Počty stromov",
                                                                        "Kruhové základne",
                                                                        "Zásoby a produkcia",
                                                                        "Prírastky",
                                                                        "Výtvarnica"}
                                          << QStringList{"výška [m]",
                                                         "hrúbka [cm]",
                                                         "počet stromov [ks/ha]",
                                                         "kruhová základňa [m²/ha]",
                                                         "objem [m³/ha]",
                                                         "prírastok [m³/ha/rok]",
                                                         "výtvarnica"};
    // No panels at all, and the check at the end then expects the save button to be disabled.
    QTest::newRow("nothing chosen") << QStringList{} << QStringList{} << QStringList{};
}

void ReportUiTest::chartHasAPanelPerUnit() {
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, axes);
    const RunRequest q = SpruceRequest(chosen, 30, 5);
    ScriptedPrompts prompts;
    GrowthChartDialog dialog(q, ComputeSeries(GrowthModel(), q), prompts.Prompts());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Titles and axes are compared in panel order, while the legend names of all panels are
    // gathered into one list.
    QStringList gotTitles, gotAxes, legend;
    for (std::size_t i = 0; i < dialog.ChartViews().size(); ++i) {
        QChartView* view = dialog.ChartViews()[i];
        QChart* chart = view->chart();
        gotTitles << chart->title();
        const auto vertical = chart->axes(Qt::Vertical);
        QCOMPARE(vertical.size(), 1);
        gotAxes << vertical.first()->titleText();
        const auto horizontal = chart->axes(Qt::Horizontal);
        QCOMPARE(horizontal.size(), 1);
        auto* age = qobject_cast<QValueAxis*>(horizontal.first());
        // Every panel spans the same ages: 5 periods from 30 end at 30 + 4 * 5 = 50.
        QCOMPARE(age->min(), 30.0);
        QCOMPARE(age->max(), 50.0);
        legend << LegendNames(dialog, i);
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotAxes, axes);
    // Every chosen characteristic once in a legend, by its list label.
    QStringList sortedLegend = legend, sortedChosen = chosen;
    // Both lists are sorted because the panels regroup the characteristics by unit, so the legend
    // order differs from the order of choosing.
    sortedLegend.sort();
    sortedChosen.sort();
    QCOMPARE(sortedLegend, sortedChosen);
    QCOMPARE(dialog.SavePngButton()->isEnabled(), !chosen.isEmpty());
}

void ReportUiTest::chartLinesFollowTheGridAndBreakAtGaps() {
    RunRequest q = SpruceRequest({"horná výška ZP", "stredná výška ZP", "stredná výška PP"}, 20, 6);
    SeriesGrid grid;
    // The loop below fills only the three heights. The ages on the horizontal axis come from this
    // call: rows 0 to 5 stand for 20, 25, 30, 35, 40 and 45.
    InitialiseGrid(grid, 20);
    // A zero means that there is no value. Rows 1 and 2 make the first piece of the line, at ages
    // 25 and 30; the zero in row 3 breaks it; rows 4 and 5 make the second piece, at 40 and 45.
    const double hh[] = {0, 10.5, 12, 0, 15, 16};  // a leading zero and a gap
    const double hs[] = {8, 9, 10, 11, 12, 13};
    const double hsPP[] = {0, 0, 7.5, 0, 0, 0};  // a lone value
    for (int r = 0; r < 6; ++r) {
        grid(r, kHH_ZP) = hh[r];
        grid(r, kHS_ZP) = hs[r];
        grid(r, kHS_PP) = hsPP[r];
    }
    ScriptedPrompts prompts;
    GrowthChartDialog dialog(q, grid, prompts.Prompts());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.ChartViews().size(), std::size_t{1});
    QChart* chart = dialog.ChartViews().front()->chart();
    const QList<QLineSeries*> lines = LineSeries(chart);
    QCOMPARE(lines.size(), 4);  // two segments of HH_ZP, HS_ZP, the lone HS_PP
    QCOMPARE(lines[0]->name(), QStringLiteral("horná výška ZP"));
    QCOMPARE(lines[0]->points(), (QList<QPointF>{{25, 10.5}, {30, 12}}));
    QCOMPARE(lines[1]->name(), QStringLiteral("horná výška ZP"));
    QCOMPARE(lines[1]->points(), (QList<QPointF>{{40, 15}, {45, 16}}));
    // Both pieces share a name and a colour, so that they read as one curve with a gap.
    QCOMPARE(lines[1]->pen().color(), lines[0]->pen().color());
    QCOMPARE(lines[2]->points().size(), 6);
    QVERIFY(lines[2]->pen().color() != lines[0]->pen().color());
    QCOMPARE(lines[3]->points(), (QList<QPointF>{{30, 7.5}}));
    // A single point has no line to draw, so it can be seen only with its marker switched on.
    // Longer pieces go without markers.
    QVERIFY(lines[3]->pointsVisible());
    QVERIFY(!lines[0]->pointsVisible());
    // Three entries for four series: the legend lists characteristics, not pieces of line.
    QCOMPARE(LegendNames(dialog, 0),
             (QStringList{"horná výška ZP", "stredná výška ZP", "stredná výška PP"}));
    auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).first());
    // The value axis begins at zero, not at the smallest value, and reaches at least the largest
    // one, 16.
    QCOMPARE(values->min(), 0.0);
    QVERIFY(values->max() >= 16);

    // A characteristic the model gave nothing for keeps its legend entry.
    for (int r = 0; r < 6; ++r) grid(r, kHS_PP) = 0;
    // The lone 7.5 has just been cleared, so the third height is now zero in every row and has no
    // series to draw.
    GrowthChartDialog empty(q, grid, prompts.Prompts());
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    QVERIFY(LegendNames(empty, 0).contains(QStringLiteral("stredná výška PP (bez údajov)")));
}

void ReportUiTest::chartFitsTheScreenAndShowsWholeTexts_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QRect>("available");  // empty: the screen the window opens on
    const QStringList usual = {"horná výška ZP", "stredná hrúbka ZP", "počet stromov ZP",
                               "zásoba HBK ZP", "celk.bežný prírastok"};
    // A 1280×1024 screen less a panel, at the scales a desktop offers.
    const struct {
        // All sizes are in logical pixels, so 1280×992 shrinks with the scale: divided by 1.25 it
        // is 1024×794 (793.6 rounded), divided by 2 it is 640×496. The laptop area starts at y =
        // 24, which also catches a window placed at the very top.
        const char* name;
        QRect available;
    } screens[] = {{"scale 1", QRect(0, 0, 1280, 992)},
                   {"scale 1.25", QRect(0, 0, 1024, 794)},
                   {"scale 2", QRect(0, 0, 640, 496)},
                   {"laptop", QRect(0, 24, 1366, 744)},
                   {"this screen", QRect()}};
    // Each screen is tried with all characteristics, which need the most panels, and with a usual
    // choice of five.
    for (const auto& screen : screens) {
        QTest::addRow("all, %s", screen.name) << AllLabels() << screen.available;
        QTest::addRow("usual, %s", screen.name) << usual << screen.available;
    }
}

void ReportUiTest::chartFitsTheScreenAndShowsWholeTexts() {
    QFETCH(QStringList, chosen);
    QFETCH(QRect, available);
    const RunRequest q = SpruceRequest(chosen, 20, 30);
    ScriptedPrompts prompts;
    GrowthChartDialog dialog(q, ComputeSeries(GrowthModel(), q), prompts.Prompts());
    // With an empty rectangle FitInto is not called, so this row checks the size the dialog takes
    // by itself.
    if (available.isEmpty())
        available = dialog.screen()->availableGeometry();
    else
        dialog.FitInto(available);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Lets pending resize and layout events finish, since everything below is measured from the
    // final geometry.
    QCoreApplication::processEvents();

    // The window and its buttons within the screen; it can still be made smaller or larger.
    QVERIFY2(available.contains(dialog.geometry()), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                   .arg(dialog.x())
                                                                   .arg(dialog.y())
                                                                   .arg(dialog.width())
                                                                   .arg(dialog.height())));
    // The minimum size counts as well: if it were larger than the screen, the user could not bring
    // the window back into it.
    QVERIFY(dialog.minimumWidth() <= available.width());
    QVERIFY(dialog.minimumHeight() <= available.height());
    QVERIFY(dialog.maximumHeight() > dialog.height());
    // Buttons may sit inside nested widgets, so their corners are converted to the dialog's
    // coordinates before comparing.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        QVERIFY(button->isVisible());
        QVERIFY(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size())));
    }
    // The number of columns is fixed only for areas at least 1024 wide; on the 640 wide one the
    // dialog may choose.
    if (available.width() >= 1024) QCOMPARE(dialog.PanelColumns(), 2);

    // Each legend entry and axis title whole, as the scene shows it.
    for (std::size_t i = 0; i < dialog.ChartViews().size(); ++i) {
        for (const QLabel* label : dialog.LegendLabels()[i])
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        QChartView* view = dialog.ChartViews()[i];
        QStringList shown;
        // A chart shortens a title that does not fit and draws it with an ellipsis, while
        // titleText() still returns the full one. The texts are therefore taken from the scene,
        // and the full title must be among them.
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
                if (text->isVisible()) shown << text->toPlainText();
        for (QAbstractAxis* axis : view->chart()->axes())
            QVERIFY2(shown.contains(axis->titleText()),
                     qPrintable(axis->titleText() + QStringLiteral(" shown as: ") +
                                shown.join(QStringLiteral(" | "))));
    }
}

void ReportUiTest::chartSavesAsImage_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << static_cast<int>(ImageFormat::kPng) << "graf.png";
    QTest::newRow("svg") << static_cast<int>(ImageFormat::kSvg) << "graf.svg";
}

void ReportUiTest::chartSavesAsImage() {
    QFETCH(int, format);
    QFETCH(QString, file);
    const RunRequest q = SpruceRequest({"horná výška ZP", "počet stromov ZP"}, 30, 5);
    ScriptedPrompts prompts;
    const QString path = dir_.filePath(file);
    // The second member is the index of the chosen file filter.
    prompts.answer = SaveFileAnswer{path, 0};
    GrowthChartDialog dialog(q, ComputeSeries(GrowthModel(), q), prompts.Prompts());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto imageFormat = static_cast<ImageFormat>(format);
    (imageFormat == ImageFormat::kPng ? dialog.SavePngButton() : dialog.SaveSvgButton())->click();
    QCOMPARE(prompts.errors, QStringList{});
    QCOMPARE(prompts.questions.size(), 1);
    // The part after the first point, so "graf.png" gives "png": each button has to ask with the
    // suffix of its own format.
    QCOMPARE(prompts.questions[0].suffix, file.section(u'.', 1));
    QCOMPARE(prompts.questions[0].suggestedName, QStringLiteral("Smrek bonita 30"));
    const QSize area = dialog.ChartArea()->size();
    if (imageFormat == ImageFormat::kPng) {
        const QImage image(path);
        // Twice the screen's resolution, with a band for the heading above the panels.
        QCOMPARE(image.width(), 2 * area.width());
        // Height of the heading in screen pixels. The image is at double size, so half its height
        // less the chart area is what was added: an image 1260 high over an area of 600 leaves 30.
        const int band = image.height() / 2 - area.height();
        QVERIFY2(band >= QFontMetrics(dialog.font()).height(), qPrintable(QString::number(band)));
        // The doubled resolution is also written into the file, so that the picture prints at its
        // screen size. At 96 dots per inch this is 2 * 96 / 0.0254 = 7559 dots per metre.
        QCOMPARE(image.dotsPerMeterX(), qRound(2 * dialog.logicalDpiX() / 0.0254));
        // Not a blank picture: the curves and texts are drawn, and the heading too.
        QSet<QRgb> seen, heading;
        // Every seventh pixel in both directions is enough to tell a drawn picture from an empty
        // one and saves reading all of them.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
        // `band` is in screen pixels, so the heading fills the first 2 * band rows of the image.
        // The left half is enough, and more than two colours means that smoothed text was drawn
        // there.
        for (int y = 0; y < 2 * band; ++y)
            for (int x = 0; x < image.width() / 2; ++x) heading.insert(image.pixel(x, y));
        QVERIFY2(seen.size() > 10, qPrintable(QString::number(seen.size())));
        QVERIFY2(heading.size() > 2, qPrintable(QString::number(heading.size())));
    } else {
        QFile svg(path);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        QVERIFY(text.contains(QStringLiteral("<svg")));
        // A curve may be written as either element, so both are accepted.
        QVERIFY(text.contains(QStringLiteral("<polyline")) ||
                text.contains(QStringLiteral("<path")));
        // The heading is kept as text and not turned into outlines, so it can be found as it
        // stands.
        QVERIFY(text.contains(QStringLiteral(">Drevina: Smrek   Bonita: 30   ZU: 2.2<")));
        // The heading's text as large as on screen: its font's pixel size.
        const QRegularExpression size(
            QString::fromLatin1(R"re(font-size="([0-9.]+)"[^>]*>\s*<text[^>]*>Drevina: Smrek)re"));
        // Captures the font size from the element that directly encloses the heading's text.
        // QFontInfo gives the pixel size really in use, which QFont itself does not know when it
        // was set in points.
        const QRegularExpressionMatch match = size.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text.left(3000)));
        QCOMPARE(qRound(match.captured(1).toDouble()), QFontInfo(dialog.font()).pixelSize());
    }
}

void ReportUiTest::chartSaveFailureIsShownAndLosesNothing() {
    const RunRequest q = SpruceRequest({"horná výška ZP"}, 30, 5);
    ScriptedPrompts prompts;
    // The folder "chyba" is never created, so the file cannot be opened for writing.
    const QString path = dir_.filePath(QStringLiteral("chyba/graf.png"));
    prompts.answer = SaveFileAnswer{path, 0};
    GrowthChartDialog dialog(q, ComputeSeries(GrowthModel(), q), prompts.Prompts());
    dialog.show();
    dialog.SavePngButton()->click();
    QCOMPARE(prompts.errors.size(), 1);
    // Only the beginning is compared, because the reason after the colon depends on the system.
    QVERIFY2(prompts.errors[0].startsWith(QStringLiteral("Súbor „%1“ sa nedá zapísať: ").arg(path)),
             qPrintable(prompts.errors[0]));
    QVERIFY(!QFile::exists(path));
    // The dialog stays open after the failure, so the user can try again with another name.
    QVERIFY(dialog.isVisible());

    prompts.answer.reset();  // cancelled: nothing asked further, nothing shown
    dialog.SaveSvgButton()->click();
    QCOMPARE(prompts.errors.size(), 1);
}

void ReportUiTest::failedWriteKeepsTheExistingFile() {
    const QString path = dir_.filePath(QStringLiteral("existujuci.csv"));
    {
        // This inner block closes the file before the failing write starts, so the old content is
        // really on disk by then.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    try {
        // The callback reports failure by returning a text. By then it has already written
        // something, and that half must not reach the target file.
        WriteFileSafely(path, [](QIODevice& file) {
            file.write("half of the new");
            return QStringLiteral("disk je plný");
        });
        // Reached only if nothing was thrown.
        QFAIL("no error");
    } catch (const ReportFileError& e) {
        QCOMPARE(e.Path(), path);
        // The message is made of the path and the callback's own text, so both come through to the
        // user unchanged.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Súbor „%1“ sa nedá zapísať: disk je plný").arg(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old content"));
}

// Filter 0 is the decimal point and 1 the comma. In the last row the two disagree, and the filter
// the user picked wins over the locale.
void ReportUiTest::csvExportWritesTheChosenConvention_data() {
    QTest::addColumn<int>("localeMark");
    QTest::addColumn<int>("chosenFilter");
    QTest::addColumn<int>("writtenMark");
    QTest::newRow("point locale, point")
        << int(DecimalMark::kPoint) << 0 << int(DecimalMark::kPoint);
    QTest::newRow("comma locale, comma")
        << int(DecimalMark::kComma) << 1 << int(DecimalMark::kComma);
    QTest::newRow("comma locale, point chosen")
        << int(DecimalMark::kComma) << 0 << int(DecimalMark::kPoint);
}

void ReportUiTest::csvExportWritesTheChosenConvention() {
    QFETCH(int, localeMark);
    QFETCH(int, chosenFilter);
    QFETCH(int, writtenMark);
    const RunRequest q = SpruceRequest({"zásoba HBK HP", "horná výška ZP"}, 30, 5);
    const SeriesGrid grid = ComputeSeries(GrowthModel(), q);
    ScriptedPrompts prompts;
    const QString path = dir_.filePath(QStringLiteral("export.csv"));
    prompts.answer = SaveFileAnswer{path, chosenFilter};
    ExportSeriesCsv(nullptr, prompts.Prompts(), q, grid, static_cast<DecimalMark>(localeMark));
    QCOMPARE(prompts.errors, QStringList{});
    QCOMPARE(prompts.questions.size(), 1);
    // The locale decides only which filter is selected when the question opens.
    QCOMPARE(prompts.questions[0].selectedFilter,
             CsvFilterOf(static_cast<DecimalMark>(localeMark)));
    QCOMPARE(prompts.questions[0].filters, CsvFilters());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The file has to match the text from SeriesCsv byte for byte, so no line ends or encoding may
    // be changed on the way to disk.
    QCOMPARE(content.toStdString(), SeriesCsv(q, grid, static_cast<DecimalMark>(writtenMark)));
    // With a decimal comma the fields are separated by semicolons, otherwise 12,7 would read as
    // two fields. The height 12.7 comes before the volume 111 although the volume was chosen
    // first: columns follow the grid, not the choice.
    QVERIFY(content.contains(writtenMark == int(DecimalMark::kComma) ? "30;12,7;111\r\n"
                                                                     : "30,12.7,111\r\n"));
}

void ReportUiTest::csvExportCancelledWritesNothing() {
    const RunRequest q = SpruceRequest({"horná výška ZP"}, 30, 5);
    ScriptedPrompts prompts;
    // No answer is set, which counts as cancelling: the question is asked once and no error
    // follows.
    ExportSeriesCsv(nullptr, prompts.Prompts(), q, ComputeSeries(GrowthModel(), q),
                    DecimalMark::kPoint);
    QCOMPARE(prompts.questions.size(), 1);
    QCOMPARE(prompts.errors, QStringList{});

    // The folders in this path do not exist, so the same call now has to end in an error that
    // names the file.
    prompts.answer = SaveFileAnswer{dir_.filePath(QStringLiteral("nie/je/export.csv")), 0};
    ExportSeriesCsv(nullptr, prompts.Prompts(), q, ComputeSeries(GrowthModel(), q),
                    DecimalMark::kPoint);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY(prompts.errors[0].contains(QStringLiteral("nie/je/export.csv")));
}

// A pipe, a device or a link is never replaced by the export, nor a link's target created.
void ReportUiTest::csvExportRefusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("device") << "device";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a file") << "link";
}

void ReportUiTest::csvExportRefusesWhatIsNotARegularFile() {
    QFETCH(QString, kind);
    // A new folder for each row, because every row puts something different under the same name.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("export.csv"));
    const QString linked = dir.filePath(QStringLiteral("linked.csv"));
    if (kind == u"pipe") {
        // Opening a pipe for writing normally waits until somebody reads from it. The export has
        // to look at the kind of file first, or this row would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    } else if (kind == u"device") {
        // Replaces the path in the temporary folder, which stays unused in this row.
        path = QStringLiteral("/dev/null");
    } else {
        // Only the "link" row creates the target. In the "dangling" row the link points to a name
        // that does not exist.
        if (kind == u"link") {
            QFile file(linked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        // The first argument is the target and the second the link, so the export is given the
        // link.
        QVERIFY(QFile::link(linked, path));
    }
    const RunRequest q = SpruceRequest({"horná výška ZP"}, 30, 5);
    ScriptedPrompts prompts;
    prompts.answer = SaveFileAnswer{path, 0};
    ExportSeriesCsv(nullptr, prompts.Prompts(), q, ComputeSeries(GrowthModel(), q),
                    DecimalMark::kPoint);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors[0].contains(QStringLiteral("nie je to obyčajný súbor")),
             qPrintable(prompts.errors[0]));
    // isFile() follows a link to its target, while isSymLink() asks about the entry itself; the
    // checks below need both.
    const QFileInfo info(path);
    if (kind == u"pipe") QVERIFY(!info.isFile() && info.exists());
    if (kind == u"device") QVERIFY(QFileInfo(QStringLiteral("/dev/null")).isFile() == false);
    // Writing through the link would have created this file.
    if (kind == u"dangling") QVERIFY(!QFile::exists(linked));
    if (kind == u"link") QCOMPARE(ReadBytes(linked), QByteArray("kept"));
    // A link must still be a link afterwards: replacing it by a regular file of the same name
    // would leave the target untouched and so pass the checks above.
    if (kind != u"device") QVERIFY(info.isSymLink() || kind == u"pipe");
}

// A file that cannot grow (a full disk, a size limit) fails the export with the error box and
// leaves the old file as it was: no cut or empty file in its place, no temporary beside it.
void ReportUiTest::csvExportPastTheFileSizeLimitKeepsTheOldFile() {
    // A folder of its own, because the last check lists everything in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    // All columns and 35 periods make the export larger than the limit of 1000 bytes set below, so
    // the write is bound to fail part of the way.
    const RunRequest q = SpruceRequest(AllLabels(), 5, 35);
    const SeriesGrid grid = ComputeSeries(GrowthModel(), q);
    // The limit holds for the whole process, and a lowered hard limit cannot be raised again
    // without privileges. Setting it in a child keeps the remaining tests free of it.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error code that the export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        // Exit code 2 means that the limit could not be set, 1 that the error was not reported as
        // expected, 0 success. _exit runs no destructors, so the child does not delete the
        // temporary folder that the parent still needs.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        ScriptedPrompts prompts;
        prompts.answer = SaveFileAnswer{path, 0};
        ExportSeriesCsv(nullptr, prompts.Prompts(), q, grid, DecimalMark::kPoint);
        const bool reported = prompts.errors.size() == 1 &&
                              prompts.errors[0].contains(QStringLiteral("väčší, ako je dovolené"));
        ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Checked first, because a child ended by a signal has no exit code to read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(ReadBytes(path), QByteArray("old content"));
    // Hidden files are listed too, since a temporary file left behind could have a name starting
    // with a point.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.csv"});
}

// Page sizes are in points as pdfinfo prints them: 595 x 842 is A4 upright, 842 x 595 the same
// sheet on its side.
void ReportUiTest::pdfLayout_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<int>("periods");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<int>("pages");
    QTest::newRow("narrow and long: portrait")
        << QStringList{"horná výška ZP", "zásoba HBK HP"} << 35 << "595 x 842" << 1;
    // Fewer columns do not mean fewer pages: twelve characteristics keep the normal type and run
    // to two pages, while all of them force a smaller type with which 35 rows fit on one.
    QTest::newRow("wide and long: landscape, two pages")
        << AllLabels().mid(0, 12) << 35 << "842 x 595" << 2;
    QTest::newRow("every column: landscape, smaller type") << AllLabels() << 35 << "842 x 595" << 1;
    QTest::newRow("one age") << AllLabels() << 1 << "842 x 595" << 1;
}

void ReportUiTest::pdfLayout() {
    QFETCH(QStringList, chosen);
    QFETCH(int, periods);
    QFETCH(QString, pageSize);
    QFETCH(int, pages);
    const RunRequest q = SpruceRequest(chosen, 5, periods);
    const QString path = dir_.filePath(QStringLiteral("tabulka.pdf"));
    // A fixed date gives the same "1. 3. 2024" on every run, and the comma mark gives "ZU: 2,2".
    WriteSeriesPdf(path, SeriesDocument(q, ComputeSeries(GrowthModel(), q), QDate(2024, 3, 1),
                                        DecimalMark::kComma));
    QVERIFY(QFileInfo(path).size() > 1000);
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pages))),
             qPrintable(info));
    // The spaces are those with which pdfinfo aligns its values, so the text has to match exactly.
    QVERIFY2(info.contains(QStringLiteral("Page size:       %1 pts").arg(pageSize)),
             qPrintable(info));
    // Equal -f and -l limit the output to one page, and the last "-" sends it to standard output,
    // where Run picks it up.
    for (int page = 1; page <= pages; ++page) {
        const QString text =
            Run(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                 QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
        // The title and the column titles on every page.
        QVERIFY2(text.contains(QStringLiteral("Vovazed ider z rastových tabuliek")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Drevina: Smrek")));
        QVERIFY(text.contains(QStringLiteral("Bonita: 30")));
        QVERIFY(text.contains(QStringLiteral("ZU: 2,2")));
        QVERIFY(text.contains(QStringLiteral("Dátum: 1. 3. 2024")));
        QVERIFY(text.contains(QStringLiteral("VEK")));
        QVERIFY(text.contains(QStringLiteral("Strana %1 z %2").arg(page).arg(pages)));
    }
    const QString all =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Every age once, in order.
    qsizetype at = 0;
    // Ages run from 5 in steps of 5, so 35 periods end at 175. Each search starts where the last
    // match ended, which enforces the order. The pattern wants the age first on its line with a
    // space after it, so 5 does not match 50 or a value inside a row.
    for (int r = 0; r < periods; ++r) {
        const QRegularExpression age(QStringLiteral("\n *%1 ").arg(5 + 5 * r));
        const auto match = age.match(all, at);
        QVERIFY2(match.hasMatch(), qPrintable(QString::number(5 + 5 * r)));
        at = match.capturedEnd();
    }
}

void ReportUiTest::printerWithoutPrintersWritesPdf() {
    const RunRequest q = SpruceRequest({"horná výška ZP"}, 30, 5);
    const SeriesDocument document(q, ComputeSeries(GrowthModel(), q), QDate(2024, 3, 1),
                                  DecimalMark::kPoint);
    const QString path = dir_.filePath(QStringLiteral("tlac.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // The path is where the output goes when the system has no printer.
    SetUpPrinter(printer, document, path);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // With a printer installed the output is turned to the same file, so nothing is printed on
    // paper and the text can be read back either way.
    if (printer.outputFormat() != QPrinter::PdfFormat) {  // a printer is installed here
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    PrintDocument(printer, document);
    QVERIFY(Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                .contains(QStringLiteral("Drevina: Smrek")));
}

// Laid out as narrow as its longest word, at the table's type, every title breaks only
// between words: never inside a unit such as "[ks/ha]" or "[m³/ha/rok]".
void ReportUiTest::pdfHeaderKeepsUnitsWhole() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(9);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    int units = 0;
    for (int c = 1; c < kColumnCount; ++c) {
        const QString title = SeriesDocument::WrappableTitle(c);
        double widest = 0;
        // A title may break at a space or at the invisible zero-width space U+200B, so these two
        // separate the words. The widest word sets the narrowest line that can still hold each
        // word whole.
        for (const QString& word :
             title.split(QRegularExpression(QStringLiteral("[ \u200B]")), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        QTextLayout layout(title, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        // The width has to be set before the next line is created, because it decides where that
        // line starts. The extra 1 keeps rounding from pushing the widest word over the edge.
        // createLine() returns an invalid line once the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widest + 1);
            lines << title.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        const QString shown = lines.join(u'|');
        if (title.contains(u'[')) ++units;
        // Three signs of a unit broken in the middle: a line ending in a slash, a line ending in
        // the word joiner U+2060, which forbids a break, or a bracket opened on one line and
        // closed on another, as in "[m³/ha" followed by "/rok]".
        for (const QString& line : lines)
            QVERIFY2(!line.endsWith(u'/') && !line.endsWith(QChar(0x2060)) &&
                         line.count(u'[') == line.count(u']'),
                     qPrintable(shown));
    }
    // Makes sure that some titles did contain a unit; otherwise the bracket check would have had
    // nothing to test.
    QVERIFY(units > 0);
}

VOVAZED_ISOLATED_TEST_MAIN(ReportUiTest)
#include "report_ui_test.moc"
