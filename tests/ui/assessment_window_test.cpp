// The stand assessment window: its results against the assessment layer's, the reasons in
// place of numbers, the species that cannot be chosen, the fan chart, the batch of a file
// through the window's worker against the command line's, Cancel, and what it remembers.
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>

#include "assessment/assessment.h"
#include "model/coefficient_file.h"
#include "report/report_files.h"
#include "request/request.h"
#include "series/chart_data.h"
#include "series/series.h"
#include "tables/table_registry.h"
#include "ui/assessment_window.h"
#include "ui/result_grid.h"
#include "ui/site_index_fan.h"
#include "ui/stand_growth_table.h"
#include "ui_test_support.h"

namespace vovazed::ui::test {

namespace {

// The coefficients most windows here start with. The path is not opened by these tests; it appears
// in the texts that tell the user where coefficients are to be installed, and those texts are
// compared.
const Coefficients kBuiltIn{CoefficientTable::BuiltIn(),
                            QStringLiteral("/data/vovazed-ider/koeficienty.csv")};

// A window with scripted answers in place of its dialogs. The prompter is declared first because
// the window is constructed with it and goes on asking it: members are built in this order and
// destroyed in reverse.
struct Window {
    ScriptedPrompter prompts;
    AssessmentWindow window{prompts, kBuiltIn};

    template <class T>
    T& Get(const char* name) {
        // Widgets are found by their object names, so renaming one in the window breaks the tests
        // that ask for it.
        return Child<T>(window, QString::fromLatin1(name));
    }
    void SetSpecies(const QString& name) {
        auto& combo = Get<QComboBox>("SpeciesCombo");
        // findText gives -1 for a name that is not in the list, and index -1 leaves the box
        // without a choice. A misspelt species thus shows up in the checks that follow, not here.
        combo.setCurrentIndex(combo.findText(name));
    }
    // The stand of the inputs, typed as a user types them.
    void SetStand(const QString& species, int variant, int age, bool top, double height,
                  std::optional<double> basalArea) {
        // The species goes first: it decides whether the choice of tables and the top height are
        // offered, and changing it can set the tables back to the first entry. A variant set
        // before it could be lost.
        SetSpecies(species);
        Get<QComboBox>("VariantCombo").setCurrentIndex(variant);
        Get<QSpinBox>("AgeSpin").setValue(age);
        Get<QRadioButton>(top ? "TopHeightRadio" : "MeanHeightRadio").setChecked(true);
        Get<QDoubleSpinBox>("HeightSpin").setValue(height);
        // The check box comes before the value, since the basal area field is disabled while the
        // box is not ticked.
        Get<QCheckBox>("BasalAreaCheck").setChecked(basalArea.has_value());
        if (basalArea) Get<QDoubleSpinBox>("BasalAreaSpin").setValue(*basalArea);
    }
    QString Value(int column) {
        // Column 0 of the model's fields, the age, has no row in the list, so field c stands in
        // row c - 1. Cell 0 of a row is the label, cell 1 the figure.
        return Get<QTableWidget>("ValuesTable").item(column - 1, 1)->text();
    }
    QStringList Values() {
        QStringList values;
        for (int c = 1; c < kColumnCount; ++c) values << Value(c);
        return values;
    }
    // isVisibleTo asks whether the panel would be seen if the window were. Many cases never show
    // the window, and isVisible would be false for them in any case.
    bool ResultsShown() { return Get<QWidget>("ResultPanel").isVisibleTo(&window); }
    QString Text(const char* name) { return Get<QLabel>(name).text(); }
    bool ReasonShown() { return Get<QLabel>("ReasonLabel").isVisibleTo(&window); }
    // Wrapped at the form's width; whole in the tooltip.
    QString Reason() {
        // Takes the line breaks of the wrapping out again and compares with the tooltip. If the
        // label lost any text, "(cut)" comes back, which matches no expected reason and so fails
        // the caller's check.
        const QString shown = Get<QLabel>("ReasonLabel").text().replace(u'\n', u' ');
        return shown == Get<QLabel>("ReasonLabel").toolTip() ? shown : QStringLiteral("(cut)");
    }
};

// Writes a number as the window is expected to, in the default locale of the moment. Thousands are
// not grouped, so 1377 stays 1377 in any locale.
QString Number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// The decimal mark of the locale the windows use.
DecimalMark Mark() {
    return DecimalMarkOf(QLocale());
}

// Lines of copied text, without the last line's end.
QStringList Lines(const QString& text) {
    // Text that ends with a line break splits into one empty string too many, and just that one is
    // dropped. Empty lines inside the text stay, as the one between the stand and the values list
    // must.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

// The chart of the window's fan drawn on its own at `size`.
struct ChartAt {
    // Draws a fan without a window or a view. The scene takes ownership of the chart when it is
    // added and deletes it at the end, so the pointer is not freed here and is good as long as
    // this object lives.
    QGraphicsScene scene;
    SiteIndexFanChart* chart;
    ChartAt(const SiteIndexFan& fan, const QSizeF& size) : chart(new SiteIndexFanChart(fan)) {
        scene.addItem(chart);
        chart->LayOutAt(size);
    }
};

// The class labels shown: none touches another and each lies inside the chart; of the curves
// that reach the last age every n-th is labelled, the first among them.
QString LabelsApart(const SiteIndexFanChart& chart) {
    // Returns a text that names the first fault found, or an empty string when all labels are in
    // order, so that a failing check can print the reason.
    const auto& labels = chart.ClassLabels();
    qreal right = 0;
    // The labels of curves that reach the last age share the rightmost x. Those within half a
    // pixel of it count as being at the end; a class whose curve stops earlier has its label
    // further left.
    for (const QGraphicsSimpleTextItem* label : labels) right = std::max(right, label->x());
    std::vector<std::size_t> atEnd;
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool end = labels[i]->x() > right - 0.5;
        if (end) atEnd.push_back(i);
        if (labels[i]->isVisible()) shown.push_back(i);
    }
    if (atEnd.empty() || !labels[atEnd.front()]->isVisible())
        return QStringLiteral("the first label is hidden");
    // Holds positions among the labels at the end, not class numbers. A class that ends early thus
    // leaves no gap in the count: without class 5, classes 4 and 6 are still neighbours.
    std::vector<std::size_t> endShown;
    for (std::size_t k = 0; k < atEnd.size(); ++k)
        if (labels[atEnd[k]]->isVisible()) endShown.push_back(k);
    // Every gap must equal the first one: positions 0, 3, 6 pass, while 0, 3, 5 are uneven. With
    // fewer than two labels shown the loop does not run, so endShown[1] is not read.
    for (std::size_t a = 1; a < endShown.size(); ++a)
        if (endShown[a] - endShown[a - 1] != endShown[1] - endShown[0])
            return QStringLiteral("uneven steps");
    // Label boxes are taken in scene coordinates and the chart's area from the scene's origin, so
    // the comparison holds for a chart that lies at the origin.
    const QRectF whole(QPointF(), chart.size());
    // All visible labels are compared here, each pair once, including those of curves that end
    // early. These are not part of the even steps but must not touch a neighbour either.
    for (std::size_t a = 0; a < shown.size(); ++a) {
        const QRectF box = labels[shown[a]]->sceneBoundingRect();
        if (!whole.contains(box)) return labels[shown[a]]->text() + QStringLiteral(" outside");
        for (std::size_t b = a + 1; b < shown.size(); ++b)
            if (box.intersects(labels[shown[b]]->sceneBoundingRect()))
                return labels[shown[a]]->text() + QStringLiteral(" on ") + labels[shown[b]]->text();
    }
    return {};
}

// Series cells of a height column as ComputeSeries gives them for start age 5, 35 periods.
std::vector<ChartSegment> SeriesHeights(SpeciesCode species, StockingLevel level, int siteIndex,
                                        int column) {
    // The expected curve is computed by a growth model of its own, apart from the grids the window
    // holds. What is not set here keeps the defaults of RunRequest.
    RunRequest request;
    request.startAge = 5;
    request.periodCount = 35;
    request.species = species;
    request.siteIndex = siteIndex;
    request.stockingLevel = level;
    const SeriesGrid grid = ComputeSeries(GrowthModel(), request);
    return ChartSegments(grid, 35, column);
}

// QVERIFY and QCOMPARE leave the function they stand in, so this one has to return void, and a
// failure here ends the helper and not the calling case. The file is flushed and closed when it
// goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A small inventory with pass-through columns, both height kinds, an error row and a
// decimal comma under ";".
const QByteArray kInventory =
    "id;drevina;vek;stredna_vyska;horna_vyska;kruhova_zakladna;porast\n"
    "1;Smrek;60;24,0;;38;Dolina\n"
    "2;smrek;85;;29,5;;Hrebeň\n"
    "3;Smrek;180;20;;;mimo\n"
    "4;1;35;12,3;;22,5;\n";

// Measured class values, rising heights; at age 25 class 7.8 has HS_ZP 8.5, G_ZP 15 and
// V_HBK_ZP 65.
const QByteArray kFir =
    "# title: Made-up fir\n# class: made-up classes [m]\n# species: Jedľa\n"
    "BONITA,VEK,HS_ZP,G_ZP,V_HBK_ZP\n"
    "5.1,20,4,10,30\n5.1,30,8,14,60\n"
    "7.8,20,6,12,40\n7.8,30,11,18,90\n"
    "10.9,20,8,15,55\n10.9,30,14,22,120\n";

// The tables a test added to the user's folder (of this test program's own home) go, so that
// the next test finds none.
void RemoveUserTables() {
    // Removes the whole folder with all that is in it, which is right only because the home
    // belongs to the test program. Cases that add a table through the window call this as their
    // last step.
    QDir(QString::fromStdString(assessment::UserTableFolder().string())).removeRecursively();
}

// The command line's batch of the same input in Slovak, the bytes the window's must equal; its
// exit status, or -1 when it did not finish.
int CliBatch(const QString& input, const QStringList& outputs) {
    QProcess cli;
    // The arguments go to the program as a list and not through a shell, so paths need no quoting.
    cli.start(QStringLiteral(VOVAZED_CLI),
              QStringList{"assess", "--input", input, "--language", "sk"} + outputs);
    if (!cli.waitForFinished(60000)) return -1;
    // Callers expect 4 where the batch ran through but a row could not be assessed. That is not a
    // failure of the batch: its output is written and compared.
    return cli.exitCode();
}

bool WaitFinished(AssessmentWindow& window) {
    // A batch that is over has sent its signal already. Waiting for it then would use up the full
    // minute and report a failure.
    if (!window.Batch().Running()) return true;
    QSignalSpy finished(&window.Batch(), &BatchRunner::Finished);
    return finished.wait(60000);
}

QStringList FilesIn(const QString& folder) {
    // Hidden and system files are listed too, so a leftover temporary file shows even if its name
    // starts with a dot. The order by name lets the result be compared with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The axis titles as the chart shows them: whole, or the first one cut.
QString AxisTitlesWhole(const QChart& chart) {
    // Collects every visible text item of the scene, whichever part of the chart it belongs to.
    // The items are of mixed kinds, hence the cast.
    QStringList shown;
    for (QGraphicsItem* item : chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            if (text->isVisible()) shown << text->toPlainText();
    // Along its axis, or under the heading.
    const auto whole = [&shown](const QString& title) {
        // Equal when the title has an item to itself, at the end of the text when it shares one
        // with the heading. A shortened title matches neither way.
        for (const QString& text : shown)
            if (text == title || text.endsWith(title)) return true;
        return false;
    };
    for (const QAbstractAxis* axis : chart.axes())
        if (!whole(axis->titleText()))
            return axis->titleText() + QStringLiteral(" shown as: ") + shown.join(u'|');
    return {};
}

// Every legend text inside the legend's box, and the box inside the chart: in the plot, or
// below it where the plot is too narrow.
bool LegendWhole(const SiteIndexFanChart& chart) {
    // Two changes of coordinates: the box is mapped into the chart to compare it with the chart
    // and its plot, and further down each text is mapped into the box.
    const QGraphicsRectItem& box = *chart.LegendBox();
    const QRectF inChart = box.mapRectToParent(box.rect());
    if (!QRectF(QPointF(), chart.size()).contains(inChart)) return false;
    // Fails only if the box is neither wholly in the plot nor wholly below it. With a plot ending
    // at y = 300, a box starting at 310 is accepted, one that starts at 290 and sticks out is not.
    if (!chart.plotArea().contains(inChart) && inChart.top() < chart.plotArea().bottom())
        return false;
    for (const QGraphicsSimpleTextItem* text : chart.LegendTexts())
        if (!box.rect().contains(text->mapRectToParent(text->boundingRect()))) return false;
    return true;
}

// The chart reads at its size: labels apart, the legend and the axis titles whole; the first
// fault found, or nothing.
QString ChartFault(const SiteIndexFanChart& chart) {
    // The checks run in a fixed order and the first fault is returned. Callers test the text for
    // emptiness and print it when the check fails.
    if (const QString labels = LabelsApart(chart); !labels.isEmpty()) return labels;
    if (!LegendWhole(chart)) return QStringLiteral("legend");
    return AxisTitlesWhole(chart);
}

}  // namespace

// QtTest runs the private slots as cases. A slot ending in _data fills the rows for the slot of
// the same name, and init and cleanup run around every row, so no row sees what an earlier one
// remembered.
class AssessmentWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Each case remembers into a settings file of its own.
    void init() { settings_.emplace(); }
    void cleanup() { settings_.reset(); }

    // Tests the display, not the growth figures: the expected numbers come from the assessment
    // layer, asked with the window's own grids for the same stand.
    void knownStandEqualsTheAssessmentLayer() {
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, 38.0);
        assessment::StandInput stand;
        stand.species = 1;
        stand.age = 60;
        stand.height = 24.0;
        stand.basalArea = 38.0;
        const auto expected = assessment::AssessStand(w.window.Grids(), stand);
        QVERIFY(expected);
        const assessment::StandAssessment& a = expected.Value();
        QVERIFY(w.ResultsShown());
        QVERIFY(!w.ReasonShown());
        // Two decimals: 34.955 is not "35.0" beside "Bonita 34".
        QCOMPARE(w.Get<QLabel>("SiteIndexValue").text(), Number(a.siteIndex, 2));
        QCOMPARE(w.Get<QLabel>("ClassValue").text(),
                 QStringLiteral("Bonita %1").arg(a.siteIndexClass));
        QVERIFY(a.stocking.has_value());
        QCOMPARE(w.Get<QLabel>("StockingValue").text(), Number(*a.stocking, 2));
        for (int c = 1; c < kColumnCount; ++c) {
            // A field the tables give no value for is empty here and must appear as a dash. The
            // decimals come from the description of the field, so each row is rounded in its own
            // way.
            const auto& value = a.values[static_cast<std::size_t>(c)];
            QCOMPARE(w.Value(c), value
                                     ? Number(*value, kFields[static_cast<std::size_t>(c)].decimals)
                                     : QStringLiteral("–"));
        }
        // The list says what each figure is, with its unit.
        auto& table = w.Get<QTableWidget>("ValuesTable");
        QCOMPARE(table.item(kHS_ZP - 1, 0)->text(), QStringLiteral("stredná výška ZP [m]"));
        QCOMPARE(table.item(kG_ZP - 1, 0)->text(), QStringLiteral("kruhová základňa ZP [m²/ha]"));
        QCOMPARE(table.item(kF_HBK_ZP - 1, 0)->text(), QStringLiteral("výtvarnica HBK ZP"));
        // The interpolated mean height at the stand's own site index is the measured one.
        QCOMPARE(w.Value(kHS_ZP), Number(24.0, 1));

        // Without a basal area there is no stocking, and no stale one either.
        w.Get<QCheckBox>("BasalAreaCheck").setChecked(false);
        // The dash has to replace the stocking worked out above. The other results stay, as the
        // stand can be assessed without a basal area.
        QCOMPARE(w.Get<QLabel>("StockingValue").text(), QStringLiteral("–"));
        QVERIFY(!w.Get<QDoubleSpinBox>("BasalAreaSpin").isEnabled());
    }

    void fanChartShowsEveryClassAndTheStand() {
        Window w;
        // Index 2 in the choice of tables is level 2 of the differentiated ones, as the heading
        // below says; index 0 is the undifferentiated set.
        w.SetStand(QStringLiteral("Smrek"), 2, 60, false, 24.0, std::nullopt);
        const SiteIndexFan& fan = w.window.Fan();
        QCOMPARE(fan.heading, QStringLiteral("Smrek, diferencované RT, zásobová úroveň 2"));
        QCOMPARE(fan.heightAxis, QStringLiteral("stredná výška [m]"));
        QCOMPARE(static_cast<int>(fan.classes.size()), 16);  // 12, 14, ..., 42
        // Sixteen classes: from 12 to 42 in steps of 2 is (42 - 12) / 2 + 1. The curves must equal
        // the series exactly, point for point, without a tolerance.
        for (std::size_t i = 0; i < fan.classes.size(); ++i) {
            const int s = 12 + 2 * static_cast<int>(i);
            QCOMPARE(fan.classes[i].siteIndex, s);
            QVERIFY(fan.classes[i].segments == SeriesHeights(1, 2, s, kHS_ZP));
        }
        auto* chart = qobject_cast<SiteIndexFanChart*>(w.window.FanView()->chart());
        QVERIFY(chart != nullptr);
        // There is a label object for every class even where the chart hides some for want of
        // room, so the count does not depend on the size of the window.
        QCOMPARE(static_cast<int>(chart->ClassLabels().size()), 16);
        QCOMPARE(chart->ClassLabels().front()->text(), QStringLiteral("12"));
        QCOMPARE(chart->ClassLabels().back()->text(), QStringLiteral("42"));

        // The stand's point, and its own curve passing through it at its age.
        QVERIFY(fan.stand.has_value());
        QCOMPARE(fan.stand->age, 60.0);
        QCOMPARE(fan.stand->height, 24.0);
        bool through = false;
        // Looks for the point at age 60 on the stand's own curve. The flag starts as false, so a
        // curve without such a point fails too. The tolerance allows for rounding in the
        // interpolation.
        for (const ChartSegment& segment : fan.stand->ownCurve)
            for (const ChartPoint& point : segment)
                if (point.age == 60.0) through = std::abs(point.value - 24.0) < 1e-9;
        QVERIFY(through);

        // Top height: the fan of the HH_ZP columns.
        w.Get<QRadioButton>("TopHeightRadio").setChecked(true);
        QCOMPARE(w.window.Fan().heightAxis, QStringLiteral("horná výška [m]"));
        // Index 3 is class 18, as 12 + 2 * 3.
        QVERIFY(w.window.Fan().classes[3].segments == SeriesHeights(1, 2, 18, kHH_ZP));

        // A stand outside the table: the classes stay, the stand goes.
        w.Get<QSpinBox>("AgeSpin").setValue(200);
        // The classes depend on the species and its tables, not on the stand, so an age of 200
        // takes away the point and nothing else.
        QVERIFY(!w.window.Fan().stand.has_value());
        QCOMPARE(static_cast<int>(w.window.Fan().classes.size()), 16);
    }

    void inputOutsideTheTableShowsTheReasonAndNoNumber_data() {
        // The rows leave the table at both ends of the ages and of the mean heights, and once
        // above the top heights.
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("top");
        QTest::newRow("age 4") << 4 << 10.0 << false;
        QTest::newRow("age 176") << 176 << 30.0 << false;
        QTest::newRow("height above the table") << 60 << 60.0 << false;
        QTest::newRow("height below the table") << 100 << 0.5 << false;
        QTest::newRow("top height above") << 60 << 70.0 << true;
    }
    void inputOutsideTheTableShowsTheReasonAndNoNumber() {
        QFETCH(int, age);
        QFETCH(double, height);
        QFETCH(bool, top);
        Window w;
        // A stand with results comes first, so that there are numbers which could wrongly stay
        // behind.
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, 38.0);
        QVERIFY(w.ResultsShown());
        QVERIFY(!w.Get<QLabel>("SiteIndexValue").text().isEmpty());

        w.SetStand(QStringLiteral("Smrek"), 0, age, top, height, 38.0);
        // The core's reason: the request reader's for the fields' texts, else the assessment's.
        const auto texts = w.window.StandTexts();
        // The expected reason is found in the same two steps as in the window: the texts of the
        // fields are read into a request, and the request is assessed. Either step can refuse.
        const std::vector<assessment::NamedValue> values(texts.begin(), texts.end());
        const auto read = assessment::ReadStandRequest(values);
        QString expected;
        // An input the reader accepts must then be refused by the assessment, or the row would not
        // test what its name says.
        if (read) {
            const auto assessed = assessment::AssessStand(w.window.Grids(), *read.value, Mark());
            QVERIFY(!assessed);
            expected = QString::fromStdString(assessed.Failure().slovak);
        } else {
            expected = QString::fromStdString(read.failure->error.slovak);
        }
        QVERIFY(w.ReasonShown());
        QVERIFY(!w.ResultsShown());
        QCOMPARE(w.Reason(), expected);
        // Without this the comparison above would also pass if both texts were empty.
        QVERIFY(!w.Reason().isEmpty());
        // Not one number of the earlier stand is left anywhere.
        for (const char* name : {"SiteIndexValue", "ClassValue", "StockingValue"})
            QCOMPARE(w.Get<QLabel>(name).text(), QString());
        // Empty texts, not dashes: a dash says that the tables give no such value, while here
        // there is no result at all.
        for (const QString& value : w.Values()) QCOMPARE(value, QString());

        // Back inside the table, the numbers return.
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, 38.0);
        QVERIFY(w.ResultsShown());
        QVERIFY(!w.ReasonShown());
        QVERIFY(!w.Value(kHS_ZP).isEmpty());
    }

    void speciesWithoutCoefficientsCannotBeChosen() {
        Window w;
        auto& combo = w.Get<QComboBox>("SpeciesCombo");
        // The box offers no way to ask whether an entry is enabled; the item model behind it does.
        auto* model = qobject_cast<QStandardItemModel*>(combo.model());
        QVERIFY(model != nullptr);
        // The species first; the installed tables follow them.
        QVERIFY(combo.count() > static_cast<int>(kSpeciesCatalogue.size()));
        for (int i = 0; i < static_cast<int>(kSpeciesCatalogue.size()); ++i) {
            const SpeciesInfo& species = kSpeciesCatalogue[static_cast<std::size_t>(i)];
            const QString name = QString::fromUtf8(species.name);
            QCOMPARE(combo.itemText(i), name);
            const bool installed = CoefficientTable::BuiltIn().CanCompute(species.code);
            // Without coefficients, the one installed table naming the species serves it.
            const auto served = w.window.Tables().TableOfSpecies(species.code);
            // Two questions: whether the lookup went through, and whether it found a table. When
            // several of the user's tables name the species the entry stays greyed, so a lookup
            // without a clear answer must not count as served.
            const bool tabulated = !installed && served && served.Value();
            QCOMPARE(model->item(i)->isEnabled(), installed || tabulated);
            // Three kinds of entry: computed species have no tooltip, those served by a table name
            // that table, and the rest say which coefficients are missing and where they go.
            QVERIFY(installed   ? model->item(i)->toolTip().isEmpty()
                    : tabulated ? model->item(i)->toolTip().startsWith(
                                      QStringLiteral("Koeficienty nie sú nainštalované; "
                                                     "posudzuje sa podľa tabuľky (tabuľková: "))
                                : model->item(i)->toolTip().startsWith(
                                      CoefficientsMissingText(name, kBuiltIn.installFile)));
        }
        QVERIFY(!model->item(combo.findText(QStringLiteral("Jedľa")))->isEnabled());

        // The keyboard steps over them: from Smrek down is the next species that computes.
        w.window.show();
        // Key presses depend on the keyboard focus, and a window gets that only once it is active.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.SetSpecies(QStringLiteral("Smrek"));
        combo.setFocus();
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.currentText(), QStringLiteral("Duglaska"));
        QTest::keyClick(&combo, Qt::Key_Up);
        QCOMPARE(combo.currentText(), QStringLiteral("Smrek"));

        // A remembered species that cannot be chosen is not taken up again.
        Stored().setValue(QStringLiteral("bonitacia/species"), QStringLiteral("Jedľa"));
        Window again;
        // The second window reads the settings as it is built. Jedľa is greyed, so it starts with
        // Smrek instead of an entry that has no results.
        QCOMPARE(again.Get<QComboBox>("SpeciesCombo").currentText(), QStringLiteral("Smrek"));
    }

    // Coefficients installed while the window is open: the species become choosable and are
    // assessed with the new blocks.
    void installedCoefficientsReachAnOpenWindow() {
        // A copy, since this case replaces the table inside it. The window goes on using this
        // object, so it must be declared before the window and outlive it.
        Coefficients coefficients = kBuiltIn;
        ScriptedPrompter prompts;
        AssessmentWindow window(prompts, coefficients);
        auto& combo = Child<QComboBox>(window, QStringLiteral("SpeciesCombo"));
        auto* model = qobject_cast<QStandardItemModel*>(combo.model());
        // The index can be kept over the change because the species stay at the head of the list
        // in the order of the catalogue.
        const int fir = combo.findText(QStringLiteral("Jedľa"));
        QVERIFY(!model->item(fir)->isEnabled());

        // Two steps, as after a real install: the table is exchanged in the shared object, then
        // the window is told, which updates the list and the grids.
        coefficients.table = LoadCoefficientFile(VOVAZED_TEST_DATA "/test_blocks.csv");
        window.CoefficientsChanged();
        QVERIFY(model->item(fir)->isEnabled());
        QCOMPARE(model->item(fir)->toolTip(), QString());
        QVERIFY(window.Grids().Table().CanCompute(
            kSpeciesCatalogue[static_cast<std::size_t>(fir)].code));
    }

    void variantOnlyForSpeciesWithDifferentiatedTables() {
        Window w;
        // Level 3 is set for a species that has it, so that the change to Duglaska has something
        // to take back.
        w.SetStand(QStringLiteral("Smrek"), 3, 60, false, 24.0, std::nullopt);
        QVERIFY(w.Get<QComboBox>("VariantCombo").isEnabled());
        QCOMPARE(w.window.Stand().variant.level, 3);
        w.SetSpecies(QStringLiteral("Duglaska"));
        QVERIFY(!w.Get<QComboBox>("VariantCombo").isEnabled());
        // The box goes back to the first entry, and the stand with it. A level left over from
        // Smrek would ask for tables that Duglaska does not have.
        QCOMPARE(w.Get<QComboBox>("VariantCombo").currentIndex(), 0);
        QCOMPARE(w.window.Stand().variant.level, 0);
    }

    void topHeightOnlyWhereTheSpeciesHasOne() {
        Window w;
        for (const SpeciesInfo& species : kSpeciesCatalogue) {
            // Species that cannot be computed cannot be chosen either, so there is nothing to set
            // for them.
            if (!CoefficientTable::BuiltIn().CanCompute(species.code)) continue;
            w.SetSpecies(QString::fromUtf8(species.name));
            // setChecked works on a disabled button as well, so this tries to force the top
            // height. For a species without one, the stand must still be read as a mean height.
            w.Get<QRadioButton>("TopHeightRadio").setChecked(true);
            const bool gives = assessment::GivesTopHeight(w.window.Grids(), species.code, {});
            QCOMPARE(w.Get<QRadioButton>("TopHeightRadio").isEnabled(), gives);
            QCOMPARE(w.window.Stand().heightKind == assessment::HeightKind::kTop, gives);
        }
    }

    void chartSavedAsPngAndSvgWithItsHeading() {
        const ScratchDirectory scratch;
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, 38.0);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const QString png = scratch.FilePath("fan.png");
        const QString svg = scratch.FilePath("fan.svg");
        // The answers to the two save dialogs, used up in the order of the clicks below.
        w.prompts.typedReportFiles = {SaveFileAnswer{png, 0}, SaveFileAnswer{svg, 0}};
        Child<QPushButton>(w.window, "SavePngBtn").click();
        Child<QPushButton>(w.window, "SaveSvgBtn").click();
        QCOMPARE(w.prompts.unexpected, 0);
        QCOMPARE(w.prompts.Count(ScriptedPrompter::kError), 0);
        // At a fixed size, twice the resolution, whatever the window's size.
        const QImage image(png);
        QCOMPARE(image.size(), AssessmentWindow::kFanImageSize * 2);
        // The window is made as small as it goes and the picture saved again. The view is then
        // less than half as wide as the picture, so an image taken from the screen would come out
        // too small.
        w.window.resize(w.window.minimumSizeHint());
        w.prompts.typedReportFiles = {SaveFileAnswer{png, 0}};
        // fan.png exists from the first save, so this time the window asks, and the answer is yes.
        w.prompts.confirmAnswers = {true};
        Child<QPushButton>(w.window, "SavePngBtn").click();
        QVERIFY(w.window.FanView()->width() < AssessmentWindow::kFanImageSize.width() / 2);
        QCOMPARE(QImage(png).size(), AssessmentWindow::kFanImageSize * 2);
        const QByteArray svgText = ReadAll(svg);
        QVERIFY(svgText.startsWith("<?xml"));
        QVERIFY(svgText.contains("Smrek, nediferencované RT"));
        // Any viewer finds a sans-serif face for every text.
        const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
        // Counted so that the case fails if the expression matches nothing; the loop alone would
        // then pass without having checked a single font.
        int families = 0;
        for (const QRegularExpressionMatch& m : family.globalMatch(QString::fromUtf8(svgText))) {
            ++families;
            QVERIFY2(m.captured(1).endsWith(QStringLiteral(", sans-serif")),
                     qPrintable(m.captured(1)));
        }
        QVERIFY(families > 0);

        // An existing file is replaced only when the user says so.
        w.prompts.typedReportFiles = {SaveFileAnswer{svg, 0}};
        w.prompts.confirmAnswers = {false};
        // The earlier picture is replaced by a marker text, so that an unwanted save would be
        // seen.
        WriteFile(svg, "old");
        Child<QPushButton>(w.window, "SaveSvgBtn").click();
        QCOMPARE(ReadAll(svg), QByteArray("old"));
        // Just the two pictures: neither the saves nor the refused one left a temporary file in
        // the folder.
        QCOMPARE(FilesIn(scratch.Path()), (QStringList{"fan.png", "fan.svg"}));

        // A file that cannot be written: the error names it, nothing is left behind.
        const QString inMissingFolder = scratch.FilePath("missing/fan.png");
        QVERIFY_THROWS_EXCEPTION(ReportFileError,
                                 w.window.SaveFanImage(inMissingFolder, ImageFormat::kPng));
    }

    void aTableIsAddedListedAssessedAndDrawn() {
        const ScratchDirectory scratch;
        const QString file = scratch.FilePath("a-made-up-fir.csv");
        WriteFile(file, kFir);
        Window w;
        // Stands in for the file dialog, which would block the test. The window calls it when the
        // button is clicked.
        w.window.askTableFile = [&](QWidget*) { return std::optional<QString>(file); };
        w.Get<QPushButton>("AddTableBtn").click();
        QCOMPARE(w.prompts.unexpected, 0);
        QCOMPARE(static_cast<int>(w.prompts.shown.size()), 0);
        auto& combo = w.Get<QComboBox>("SpeciesCombo");
        // Chosen once added, marked as tabulated and as the user's own, with the species it
        // names; the greyed choice of tables says the table's are used.
        QCOMPARE(combo.currentText(), QStringLiteral("tabuľková: a-made-up-fir (Jedľa) – vlastná"));
        QVERIFY(!w.Get<QComboBox>("VariantCombo").isEnabled());
        QCOMPARE(w.Get<QComboBox>("VariantCombo").currentText(), QStringLiteral("podľa tabuľky"));
        QVERIFY(!w.Get<QRadioButton>("TopHeightRadio").isEnabled());  // no HH_ZP column

        // Age 25 lies halfway between the rows for 20 and 30. Class 7.8 gives there (6 + 11) / 2 =
        // 8.5 m of height, (12 + 18) / 2 = 15 of basal area and (40 + 90) / 2 = 65 of volume.
        w.SetStand(combo.currentText(), 0, 25, false, 8.5, 15.0);
        QVERIFY(w.ResultsShown());
        QCOMPARE(w.Get<QGroupBox>("ResultGroup").title(),
                 QStringLiteral("Výsledok – tabuľková: a-made-up-fir"));
        // The height given is just that of class 7.8, so the site index is the class itself, and
        // the stocking is 15 / 15 = 1.
        QCOMPARE(w.Text("SiteIndexValue"), Number(7.8, 2));
        QCOMPARE(w.Text("ClassValue"),
                 QStringLiteral("Bonita %1")
                     .arg(QString::fromStdString(WithDecimalMark("7.8", Mark()))));
        QCOMPARE(w.Text("StockingValue"), Number(1, 2));
        QCOMPARE(w.Value(kHS_ZP), Number(8.5, 1));
        QCOMPARE(w.Value(kV_HBK_ZP), Number(65, 0));
        // The table has no HH_ZP column. The list keeps the row and shows a dash in it.
        QCOMPARE(w.Value(kHH_ZP), QStringLiteral("–"));

        // The fan: the table's classes over its own ages, labelled with their values.
        const SiteIndexFan& fan = w.window.Fan();
        QCOMPARE(fan.heading, QStringLiteral("tabuľková: a-made-up-fir, Made-up fir"));
        QCOMPARE(fan.lastAge, 30.0);
        QCOMPARE(static_cast<int>(fan.classes.size()), 3);
        QCOMPARE(fan.classes[0].label, QString::fromStdString(WithDecimalMark("5.1", Mark())));
        // The class has heights at 20 and 30 only, so its curve is a single segment of two points,
        // straight from the file.
        const std::vector<ChartSegment> classCurve{{{20, 6}, {30, 11}}};
        QVERIFY(fan.classes[1].segments == classCurve);
        QVERIFY(fan.stand.has_value());
        // The stand is of class 7.8, so its own curve must run through that class's point, 6 m at
        // 20 years.
        bool through = false;
        for (const ChartSegment& segment : fan.stand->ownCurve)
            for (const ChartPoint& point : segment)
                through = through || (point.age == 20 && point.value == 6);
        QVERIFY(through);
        // Once with plenty of room and once with little: three classes are few enough to have a
        // label object each, and whatever is shown must be readable at both sizes.
        for (const QSizeF size : {QSizeF(900, 600), QSizeF(260, 240)}) {
            const ChartAt drawn(fan, size);
            QCOMPARE(static_cast<int>(drawn.chart->ClassLabels().size()), 3);
            QVERIFY2(ChartFault(*drawn.chart).isEmpty(), qPrintable(ChartFault(*drawn.chart)));
        }

        // A species whose coefficients are not installed: the user's own table serves it.
        w.SetStand(QStringLiteral("Jedľa"), 0, 25, false, 8.5, std::nullopt);
        QVERIFY(w.ResultsShown());
        QCOMPARE(w.Get<QGroupBox>("ResultGroup").title(),
                 QStringLiteral("Výsledok – tabuľková: a-made-up-fir"));
        QCOMPARE(w.Text("SiteIndexValue"), Number(7.8, 2));
        RemoveUserTables();
    }

    void aRefusedTableChangesNothing() {
        const ScratchDirectory scratch;
        const QString file = scratch.FilePath("bad-fir.csv");
        WriteFile(file, kFir + "12,20,-1,1,1\n");
        Window w;
        auto& combo = w.Get<QComboBox>("SpeciesCombo");
        w.SetSpecies(QStringLiteral("Smrek"));
        // Noted beforehand to show that the refused table is neither listed nor chosen.
        const int count = combo.count();
        w.window.askTableFile = [&](QWidget*) { return std::optional<QString>(file); };
        w.Get<QPushButton>("AddTableBtn").click();
        QCOMPARE(w.prompts.Count(ScriptedPrompter::kError), 1);
        const QString error = w.prompts.Texts(ScriptedPrompter::kError).front();
        QVERIFY2(error.startsWith(QStringLiteral("Tabuľka sa nepridala: ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("bad-fir.csv:11: HS_ZP -1 je záporné číslo")),
                 qPrintable(error));
        QCOMPARE(combo.count(), count);
        QCOMPARE(combo.currentText(), QStringLiteral("Smrek"));
        QVERIFY(!QFileInfo::exists(
            QString::fromStdString((assessment::UserTableFolder() / "bad-fir.csv").string())));

        // A name taken already is replaced only when the user agrees.
        const QString good = scratch.FilePath("a-made-up-fir.csv");
        // First a plain install under a free name. It needs no question and gives the copy that
        // must survive below.
        WriteFile(good, kFir);
        w.window.askTableFile = [&](QWidget*) { return std::optional<QString>(good); };
        w.Get<QPushButton>("AddTableBtn").click();
        const QString installed =
            QString::fromStdString((assessment::UserTableFolder() / "a-made-up-fir.csv").string());
        QCOMPARE(ReadAll(installed), kFir);
        // The same file with a further class whose values pass the checks, so it is the user's
        // answer that keeps it out, not an error in the table.
        WriteFile(good, kFir + "12,20,9,20,130\n12,30,15,25,150\n");
        w.prompts.confirmAnswers = {false};
        w.Get<QPushButton>("AddTableBtn").click();
        QCOMPARE(w.prompts.Count(ScriptedPrompter::kConfirm), 1);
        // The old content is still there after the user said no, and the refusal raises no further
        // message.
        QCOMPARE(ReadAll(installed), kFir);
        QCOMPARE(w.prompts.unexpected, 0);
        RemoveUserTables();
    }

    void batchOnATableEqualsTheCommandLine() {
        const ScratchDirectory scratch;
        const QString table = scratch.FilePath("a-made-up-fir.csv");
        WriteFile(table, kFir);
        const QString input = scratch.FilePath("porasty.csv");
        // The first and third rows name the table by its path and leave the species empty, the
        // second names a species and no table. The table is not installed for this, so there is
        // nothing to remove afterwards.
        WriteFile(input, "tabulka;drevina;vek;stredna_vyska;kruhova_zakladna\n" + table.toUtf8() +
                             ";;25;8,5;15\n;Smrek;60;24;\n" + table.toUtf8() + ";;25;30;\n");
        const QString windowOutput = scratch.FilePath("okno.csv");
        const QString cliOutput = scratch.FilePath("cli.csv");
        // The third row lies above the table.
        QCOMPARE(CliBatch(input, {"--output", cliOutput}), 4);
        const QByteArray expected = ReadAll(cliOutput);
        // The output must name the table that served the row; otherwise the comparison below could
        // pass on two files that both ignored the column.
        QVERIFY(expected.contains(";a-made-up-fir;"));

        Window w;
        // Starts the batch without the button, and so without the questions for the files.
        w.window.StartBatch(input, windowOutput);
        QVERIFY(WaitFinished(w.window));
        QCOMPARE(w.window.Batch().LastOutcome(), BatchRunner::Outcome::kDone);
        QCOMPARE(ReadAll(windowOutput), expected);
    }

    void batchThroughTheWindowEqualsTheCommandLine() {
        const ScratchDirectory scratch;
        const QString input = scratch.FilePath("porasty.csv");
        WriteFile(input, kInventory);
        const QString windowOutput = scratch.FilePath("okno.csv");
        const QString cliOutput = scratch.FilePath("cli.csv");

        QCOMPARE(CliBatch(input, {"--output", cliOutput}), 4);  // one row carries an error
        const QByteArray expected = ReadAll(cliOutput);
        QVERIFY(!expected.isEmpty());

        Window w;
        w.window.show();
        // Here the batch is started as a user does it: the button asks for the input, then for the
        // output, then about the sums, and the scripted answers are given in turn.
        w.window.askInputFile = [&](QWidget*) { return std::optional<QString>(input); };
        w.prompts.typedReportFiles = {SaveFileAnswer{windowOutput, 0}};
        // The file names its stands: the sums are offered, and declined here.
        w.prompts.confirmAnswers = {false};
        Child<QPushButton>(w.window, "BatchBtn").click();
        // The click returns as soon as the work has been handed to the worker, so the batch is
        // still running here. The checks up to WaitFinished rely on that.
        QVERIFY(w.window.Batch().Running());
        // The output is offered beside the input, named after it.
        QCOMPARE(w.prompts.reportQuestions.size(), std::size_t{1});
        QCOMPARE(w.prompts.reportQuestions.front().folder, QFileInfo(input).absolutePath());
        QCOMPARE(w.prompts.reportQuestions.front().suggestedName,
                 QStringLiteral("porasty bonitácia"));
        QCOMPARE(w.prompts.Texts(ScriptedPrompter::kConfirm),
                 QStringList{QStringLiteral("Súbor uvádza porasty. Uložiť aj súčty za porasty?")});
        // One batch at a time.
        QVERIFY(!Child<QPushButton>(w.window, "BatchBtn").isEnabled());
        QVERIFY(WaitFinished(w.window));
        QCOMPARE(w.window.Batch().LastOutcome(), BatchRunner::Outcome::kDone);
        QCOMPARE(ReadAll(windowOutput), expected);
        QCOMPARE(w.prompts.unexpected, 0);

        const BatchReport& report = w.window.Batch().Report();
        QCOMPARE(report.read, 4u);
        QCOMPARE(report.assessed, 3u);
        QCOMPARE(report.withErrors, 1u);
        QCOMPARE(static_cast<int>(report.firstErrors.size()), 1);
        QCOMPARE(report.firstErrors.front().line, 4u);
        const QString summary = w.Get<QPlainTextEdit>("BatchSummaryText").toPlainText();
        QVERIFY2(summary.startsWith(
                     QStringLiteral("Načítané porasty: 4, posúdené: 3, s chybou: 1, čas: ")),
                 qPrintable(summary));
        // The first errors in Slovak, with their lines, as the file's error column has them.
        const QString reason = report.firstErrors.front().message;
        QVERIFY(reason.contains(QStringLiteral("180")));
        QVERIFY2(summary.contains(QStringLiteral("riadok 4: ") + reason), qPrintable(summary));
        // The same words stand in the command line's file, which was written in Slovak for this
        // reason.
        QVERIFY(expected.contains(reason.toUtf8()));
        // The bar must end full, including for a file in which a row was refused.
        QCOMPARE(w.Get<QProgressBar>("BatchProgress").value(),
                 w.Get<QProgressBar>("BatchProgress").maximum());
        QVERIFY(Child<QPushButton>(w.window, "BatchBtn").isEnabled());
    }

    void batchWritesTheTotalsByStandAsTheCommandLineDoes() {
        const ScratchDirectory scratch;
        const QString input = scratch.FilePath("porasty.csv");
        WriteFile(input,
                  "porast;drevina;vek;stredna_vyska;zakmenenie;zastupenie;vymera\n"
                  "512a;Smrek;60;22;0,8;70;4,5\n"
                  "512a;Breza;60;19;0,8;30;\n"
                  "513;Smrek;80;25;0,9;100;2\n"
                  "513;Smrek;300;25;0,9;100;2\n");
        // Row five asks for an age of 300, which the tables do not have, so the exit status is 4
        // although both files are written.
        QCOMPARE(CliBatch(input, {"--output", scratch.FilePath("cli.csv"), "--totals",
                                  scratch.FilePath("cli-sucty.csv")}),
                 4);

        Window w;
        w.window.show();
        w.window.askInputFile = [&](QWidget*) { return std::optional<QString>(input); };
        // The first answer is the file of results, the second the file of sums. The second
        // question comes only because the offer of sums is accepted.
        w.prompts.typedReportFiles = {SaveFileAnswer{scratch.FilePath("okno.csv"), 0},
                                      SaveFileAnswer{scratch.FilePath("okno-sucty.csv"), 0}};
        w.prompts.confirmAnswers = {true};
        Child<QPushButton>(w.window, "BatchBtn").click();
        QVERIFY(WaitFinished(w.window));
        QCOMPARE(w.window.Batch().LastOutcome(), BatchRunner::Outcome::kDone);
        QCOMPARE(w.prompts.unexpected, 0);
        QCOMPARE(ReadAll(scratch.FilePath("okno.csv")), ReadAll(scratch.FilePath("cli.csv")));
        const QByteArray totals = ReadAll(scratch.FilePath("okno-sucty.csv"));
        QCOMPARE(totals, ReadAll(scratch.FilePath("cli-sucty.csv")));
        // Stand 512a has two rows, spruce at 70 % and birch at 30 %. The area is given in the
        // first of them only, and the sum shows 4,50 once.
        QVERIFY(totals.contains("512a;4,50;1377,0;39,8;140,4;2;0;0"));
        // The summary ends with the whole file's sums, as the totals' last line has them.
        const QString summary = w.Get<QPlainTextEdit>("BatchSummaryText").toPlainText();
        QVERIFY2(summary.contains(QStringLiteral("Spolu: zásoba ")), qPrintable(summary));
        // The last line sums the whole file. Its third field is the volume that the summary in the
        // window must repeat as written, decimal comma included.
        const QList<QByteArray> lines = totals.trimmed().split('\n');
        const QList<QByteArray> whole = lines.back().split(';');
        QCOMPARE(whole.front(), QByteArray("(spolu)"));
        QVERIFY2(summary.contains(QStringLiteral("zásoba %1 m³").arg(QString::fromUtf8(whole[2]))),
                 qPrintable(summary));
    }

    void planFiguresAndGrowthTableEqualTheCommandLine() {
        Window w;
        // The stand is given with a stocking instead of a basal area; share and area are needed
        // for the figures of the plan.
        w.SetStand(QStringLiteral("Smrek"), 0, 63, false, 21.3, std::nullopt);
        w.Get<QCheckBox>("StockingCheck").setChecked(true);
        w.Get<QDoubleSpinBox>("StockingSpin").setValue(0.85);
        w.Get<QDoubleSpinBox>("ShareSpin").setValue(70);
        w.Get<QDoubleSpinBox>("AreaSpin").setValue(4.5);
        // A stocking is measured or given, never both.
        w.Get<QCheckBox>("BasalAreaCheck").setChecked(true);
        // Each box takes the tick from the other. The order of these steps leaves the stocking
        // ticked, with the 0.85 still in its field, as the rest of the case needs it.
        QVERIFY(!w.Get<QCheckBox>("StockingCheck").isChecked());
        w.Get<QCheckBox>("StockingCheck").setChecked(true);
        QVERIFY(!w.Get<QCheckBox>("BasalAreaCheck").isChecked());

        // Asks the program itself about the same stand and reads its JSON. The species, age,
        // height and stocking must stay the same as those set in the window above.
        const auto json = [](const QStringList& extra) {
            QProcess cli;
            cli.start(QStringLiteral(VOVAZED_CLI),
                      QStringList{"assess", "--species", "Smrek", "--age", "63", "--mean-height",
                                  "21.3", "--stocking", "0.85", "--format", "json"} +
                          extra);
            cli.waitForFinished(60000);
            return QJsonDocument::fromJson(cli.readAllStandardOutput());
        };
        const QJsonObject one = json({"--share", "70", "--area", "4.5"}).object();
        auto& table = w.Get<QTableWidget>("ValuesTable");
        for (std::size_t i = 0; i < assessment::kPlanFigures.size(); ++i) {
            // The plan's figures follow the values in the same list. These take kColumnCount - 1
            // rows, the age having none, so figure 0 is in row kColumnCount - 1.
            const int row = kColumnCount - 1 + static_cast<int>(i);
            const auto& f = assessment::kPlanFigures[i];
            QVERIFY(table.item(row, 0)->text().startsWith(QString::fromUtf8(f.label.data())));
            const QJsonValue v = one.value(QString::fromUtf8(f.name.data()));
            QVERIFY(v.isDouble());
            QCOMPARE(table.item(row, 1)->text(), Number(v.toDouble(), assessment::kPlanDecimals));
        }

        // The stand's own growth table, row by row as the command line's.
        const QJsonArray rows = json({"--projection"}).array();
        StandGrowthTable* growth = w.window.OpenStandGrowthTable();
        QVERIFY(growth != nullptr);
        QTableWidget& grid = growth->Grid();
        QCOMPARE(grid.rowCount(), rows.size());
        // Steps of five years from 63 to 173: (173 - 63) / 5 + 1 = 23 rows. They follow the
        // stand's own age, not the round ages of the tables.
        QCOMPARE(grid.rowCount(), 23);  // 63, 68, ..., 173
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < kColumnCount; ++c) {
                // Unlike the values list, this table has a column for the age too, so the columns
                // are counted from 0. A null in the JSON is a value the tables do not give, shown
                // as a dash.
                const QJsonValue v =
                    rows[r].toObject().value(QString::fromUtf8(kFields[c].name.data()));
                QCOMPARE(grid.item(r, c)->text(), v.isNull()
                                                      ? QStringLiteral("–")
                                                      : Number(v.toDouble(), kFields[c].decimals));
            }
        // It copies as the result table does: its heading first, then the rows.
        grid.selectAll();
        const QString copied = GridCopyText(grid, true);
        QVERIFY(copied.contains(QStringLiteral("VEK\tHH_ZP")));
        // The fan draws it from the stand's age on, through the stand.
        const FanStand& stand = *w.window.Fan().stand;
        QVERIFY(!stand.projection.empty());
        // The curve has to start in the measured stand itself, 21.3 m at 63 years, and end with
        // the last row of the growth table.
        QCOMPARE(stand.projection.front().front().age, 63.0);
        QVERIFY(std::abs(stand.projection.front().front().value - 21.3) < 1e-9);
        QCOMPARE(stand.projection.back().back().age, 173.0);
        growth->close();

        // Without a stocking there is no growth table to open.
        w.Get<QCheckBox>("StockingCheck").setChecked(false);
        QVERIFY(!w.Get<QPushButton>("ProjectionBtn").isEnabled());
        QVERIFY(w.window.Fan().stand->projection.empty());
        // The first figure of the plan. Without a stocking it is a dash, and its tooltip says what
        // is missing.
        QCOMPARE(table.item(kColumnCount - 1, 1)->text(), QStringLiteral("–"));
        QVERIFY(table.item(kColumnCount - 1, 1)->toolTip().contains(QStringLiteral("zakmenenia")));
    }

    void batchRunsOffTheInterfaceThreadWhileTheEventLoopGoesOn() {
        std::atomic<bool> release{false};
        // Starts as true, the wrong answer, so that the check below fails as well if the work
        // never ran. Both flags are atomic because two threads use them, and they stand before the
        // runner so that they outlive it.
        std::atomic<bool> sameThread{true};
        BatchRunner runner;
        runner.Start([&](const BatchProgressSink& sink, const std::atomic<bool>& cancel) {
            // Runs on the worker's side: compares its own thread with the one the application
            // object belongs to.
            sameThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            sink.report(5, 0.5);
            while (!release && !cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            BatchReport report;
            report.read = 5;
            return report;
        });
        // The work waits for the interface thread, whose timer reports its progress meanwhile.
        QSignalSpy progress(&runner, &BatchRunner::Progress);
        QSignalSpy finished(&runner, &BatchRunner::Finished);
        // Runs the event loop until the progress has arrived. It can come only from a loop that
        // goes on while the work is held up.
        QTRY_VERIFY(!progress.isEmpty() && progress.last().at(0).toULongLong() == 5);
        QCOMPARE(progress.last().at(1).toDouble(), 0.5);
        QVERIFY(runner.Running());
        // Lets the work end. Until here it also watches the cancel flag, so a check that fails
        // earlier does not leave it waiting for good.
        release = true;
        QVERIFY(finished.wait(10000));
        QVERIFY(!sameThread);
        QVERIFY(!runner.Running());
        QCOMPARE(runner.LastOutcome(), BatchRunner::Outcome::kDone);
        QCOMPARE(runner.Report().read, 5u);

        // A failure is reported with its message; the runner can start again after either.
        runner.Start([](const BatchProgressSink&, const std::atomic<bool>&) -> BatchReport {
            // The exception is thrown in the worker and must not leave it. The runner turns it
            // into an outcome with the text of what(), accents intact.
            throw std::runtime_error("súbor sa nedá čítať");
        });
        // The same spy as before: wait looks for a new signal, so the Finished of the first run
        // does not count.
        QVERIFY(finished.wait(10000));
        QCOMPARE(runner.LastOutcome(), BatchRunner::Outcome::kFailed);
        QCOMPARE(runner.FailureMessage(), QStringLiteral("súbor sa nedá čítať"));
    }

    void batchRunnerGoneWhileRunningStopsItsWork() {
        std::atomic<bool> stopped{false};
        {
            // The inner block is there to destroy the runner while its work is still going on. The
            // flag lives outside it, so it can be written until the end.
            BatchRunner runner;
            runner.Start([&](const BatchProgressSink&, const std::atomic<bool>& cancel) {
                while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Set just before the work returns. If it is true right after the block, the
                // destructor has both asked the work to stop and waited for it.
                stopped = true;
                BatchReport report;
                report.cancelled = true;
                return report;
            });
        }
        QVERIFY(stopped);
    }

    void overwriteIsAskedAndTheInputIsNeverTheOutput() {
        const ScratchDirectory scratch;
        const QString input = scratch.FilePath("porasty.csv");
        const QString output = scratch.FilePath("vysledky.csv");
        WriteFile(input, kInventory);
        WriteFile(output, "old");
        Window w;
        w.window.askInputFile = [&](QWidget*) { return std::optional<QString>(input); };
        // Two attempts: the first names a file that exists and is declined, the second names the
        // input itself.
        w.prompts.typedReportFiles = {SaveFileAnswer{output, 0}, SaveFileAnswer{input, 0}};
        w.prompts.confirmAnswers = {false};
        Child<QPushButton>(w.window, "BatchBtn").click();
        Child<QPushButton>(w.window, "BatchBtn").click();
        QVERIFY(!w.window.Batch().Running());
        // One question in all. For the input the window must not even offer to overwrite; it warns
        // and stops.
        QCOMPARE(w.prompts.Texts(ScriptedPrompter::kConfirm),
                 QStringList{QStringLiteral("Súbor už existuje ! Chceš ho prepísať ?")});
        QCOMPARE(w.prompts.Texts(ScriptedPrompter::kWarning),
                 QStringList{QStringLiteral("Výsledky nemôžu prepísať vstupný súbor!")});
        // Both files still have their content; the old output is a marker that a started batch
        // would have replaced.
        QCOMPARE(ReadAll(output), QByteArray("old"));
        QCOMPARE(ReadAll(input), kInventory);
    }

    void cancelLeavesNoFileAndAnExistingOneAsItWas() {
        const ScratchDirectory scratch;
        const QString input = scratch.FilePath("porasty.csv");
        QByteArray rows = "drevina,vek,stredna_vyska,kruhova_zakladna\n";
        // The many rows keep the batch busy long enough for the Esc below to reach it while it
        // runs. The ages go from 20 to 119 and start again.
        for (int i = 0; i < 100000; ++i)
            rows += "Smrek," + QByteArray::number(20 + i % 100) + ",18.5,30\n";
        WriteFile(input, rows);

        // Once without an output file and once with one. What the folder holds after the cancel
        // has to be just what it held before.
        for (const bool existing : {false, true}) {
            const QString output = scratch.FilePath("vysledky.csv");
            // Clears away what the pass before may have left, so each pass sets up its own
            // starting point.
            QFile::remove(output);
            if (existing) WriteFile(output, "old");
            Window w;
            w.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.window));
            w.window.StartBatch(input, output);
            QVERIFY(w.window.Batch().Running());
            // Esc while the batch runs cancels the batch, not the window.
            QTest::keyClick(&w.window, Qt::Key_Escape);
            // The same key means two things, depending on whether a batch runs. Here it must have
            // been used up by the batch.
            QVERIFY(w.window.isVisible());
            QVERIFY(WaitFinished(w.window));
            QCOMPARE(w.window.Batch().LastOutcome(), BatchRunner::Outcome::kCancelled);
            QCOMPARE(w.Get<QPlainTextEdit>("BatchSummaryText").toPlainText(),
                     QStringLiteral(
                         "Spracovanie bolo prerušené; výstupný súbor sa nezapísal ani nezmenil."));
            // The output may appear under its name only when the batch is complete, since a
            // cancelled one has to leave the old file untouched.
            QCOMPARE(QFile::exists(output), existing);
            if (existing) QCOMPARE(ReadAll(output), QByteArray("old"));
            // No temporary file is left behind either.
            const QStringList left =
                existing ? QStringList{"porasty.csv", "vysledky.csv"} : QStringList{"porasty.csv"};
            QCOMPARE(FilesIn(scratch.Path()), left);
            // A cancel is the user's own wish and raises no error message.
            QCOMPARE(w.prompts.Count(ScriptedPrompter::kError), 0);
            // Now Esc closes the window.
            QTest::keyClick(&w.window, Qt::Key_Escape);
            QVERIFY(!w.window.isVisible());
        }
    }

    void refusedFileIsReportedAndWritesNothing() {
        const ScratchDirectory scratch;
        const QString input = scratch.FilePath("porasty.csv");
        // None of the columns a stand needs is there, so the file as a whole is refused. That is a
        // failed batch, unlike single rows with errors, which are counted in a batch that is done.
        WriteFile(input, "id,nazov\n1,a\n");
        const QString output = scratch.FilePath("vysledky.csv");
        Window w;
        w.window.StartBatch(input, output);
        QVERIFY(WaitFinished(w.window));
        QCOMPARE(w.window.Batch().LastOutcome(), BatchRunner::Outcome::kFailed);
        QCOMPARE(w.prompts.Count(ScriptedPrompter::kError), 1);
        QVERIFY(!w.window.Batch().FailureMessage().isEmpty());
        // The reason is told twice: in the message and, to be read later, in the summary.
        QVERIFY(w.Get<QPlainTextEdit>("BatchSummaryText")
                    .toPlainText()
                    .contains(w.window.Batch().FailureMessage()));
        QVERIFY(!QFile::exists(output));
    }

    void inputsAndSizeAreRemembered() {
        {
            // The first window lives in a block of its own: it has to be closed and gone before
            // the settings are read and the second one is built.
            Window w;
            w.SetStand(QStringLiteral("Duglaska"), 0, 75, false, 31.4, 41.5);
            w.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.window));
            // An odd size, so that a window which ignored the stored one would hardly have it by
            // chance.
            w.window.resize(w.window.minimumSizeHint() + QSize(37, 23));
            QTest::qWait(20);
            w.window.close();
        }
        const QSize saved = Stored().value(QStringLiteral("windows/bonitacia/size")).toSize();
        QVERIFY(saved.isValid());
        // Only into the chosen store: never the user's own settings, which test programs
        // running side by side would share.
        const QString userConfig =
            QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("vovazed-ider"));
        QVERIFY2(!QFileInfo::exists(userConfig), qPrintable(userConfig));
        Window w;
        QCOMPARE(w.Get<QComboBox>("SpeciesCombo").currentText(), QStringLiteral("Duglaska"));
        QCOMPARE(w.Get<QSpinBox>("AgeSpin").value(), 75);
        QCOMPARE(w.Get<QDoubleSpinBox>("HeightSpin").value(), 31.4);
        QVERIFY(w.Get<QCheckBox>("BasalAreaCheck").isChecked());
        QCOMPARE(w.Get<QDoubleSpinBox>("BasalAreaSpin").value(), 41.5);
        // As saved, as long as the screen holds it and the window's texts fit.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The order matters where the two limits disagree: the size is cut to the screen first and
        // then raised to the minimum, so the texts win over the screen.
        QCOMPARE(w.window.size(), saved.boundedTo(screen).expandedTo(w.window.minimumSizeHint()));
    }

    void keyboardAlone() {
        Window w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(QApplication::focusWidget(), &w.Get<QWidget>("SpeciesCombo"));
        // Tab walks the inputs in reading order.
        const QStringList order{"VariantCombo", "AgeSpin", "MeanHeightRadio", "HeightSpin",
                                "BasalAreaCheck"};
        // Smrek has differentiated tables, so the choice of tables is enabled and is a stop for
        // the Tab key; a disabled box would be passed over.
        w.SetSpecies(QStringLiteral("Smrek"));
        for (const QString& name : order) {
            // Each key goes to the widget that has the focus now, as the keyboard sends it. Of the
            // two height buttons the one that is checked takes the focus, and the next Tab leaves
            // the pair.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        // Mnemonics reach the inputs.
        QTest::keyClick(&w.window, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AgeSpin"));
        QTest::keyClick(&w.window, Qt::Key_K, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("HeightSpin"));
        // The age is typed, not only stepped.
        auto& age = w.Get<QSpinBox>("AgeSpin");
        age.setFocus();
        // Selected first, so that the digits replace the old age instead of being added to it.
        age.selectAll();
        QTest::keyClicks(&age, "85");
        QCOMPARE(age.value(), 85);
        // No batch is running, so Esc closes the window at once.
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QVERIFY(!w.window.isVisible());
    }

    void textsShownWhole() {
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, 38.0);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QVERIFY2(CutTexts(w.window).isEmpty(), qPrintable(CutTexts(w.window).join(u'\n')));
        // The values list: every label and value whole in its column.
        auto& table = w.Get<QTableWidget>("ValuesTable");
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < 2; ++c) {
                const QString text = table.item(r, c)->text();
                // The 6 pixels are left for the margins of the cell; a text that just filled the
                // column would be cut by them.
                QVERIFY2(table.fontMetrics().horizontalAdvance(text) <= table.columnWidth(c) - 6,
                         qPrintable(text));
            }
        // The chart's legend: every entry whole, inside the plot.
        auto* chart = qobject_cast<SiteIndexFanChart*>(w.window.FanView()->chart());
        QVERIFY(chart != nullptr);
        QStringList entries;
        for (const QGraphicsSimpleTextItem* text : chart->LegendTexts()) entries << text->text();
        const QString stand =
            QStringLiteral("porast (bonita %1)").arg(w.Get<QLabel>("SiteIndexValue").text());
        // The order is fixed as well. The growth of the stand is in the legend because the basal
        // area gives a stocking from which it can be drawn.
        QCOMPARE(entries,
                 (QStringList{"bonitné stupne", "krivka bonity porastu", "rast porastu", stand}));
        QVERIFY2(LegendWhole(*chart), "legend");
        // The smallest size the window allows still shows every text, with the batch part
        // too, and fits a 1280 × 1024 screen at 200 % (640 × 512) with a window frame.
        w.Get<QWidget>("BatchGroup").show();
        w.window.resize(w.window.minimumSizeHint());
        // Repeated until it holds, as the layout and the chart follow a resize only once events
        // are handled.
        QTRY_VERIFY2(CutTexts(w.window).isEmpty(), qPrintable(CutTexts(w.window).join(u'\n')));
        QTRY_VERIFY2(ChartFault(*chart).isEmpty(), qPrintable(ChartFault(*chart)));
        // 16 pixels of width and 30 of height are kept back for the frame, which leaves 624 by 482
        // for the window itself.
        QVERIFY2(
            w.window.width() <= 640 - 16 && w.window.height() <= 512 - 30,
            qPrintable(QStringLiteral("%1 x %2").arg(w.window.width()).arg(w.window.height())));
    }

    // Neighbouring class labels never cover each other, however small the chart.
    // A class curve that ends before the others is labelled at its own end, and the stand's
    // growth curve has its legend entry.
    void earlyEndingClassIsLabelledAndGrowthIsInTheLegend() {
        // The fan is put together by hand, as the case needs one class that ends well before the
        // others.
        SiteIndexFan fan;
        fan.heading = QStringLiteral("made up");
        fan.heightAxis = QStringLiteral("stredná výška [m]");
        fan.lastAge = 100;
        for (int si = 10; si <= 40; si += 2) {
            // Class 20 stops at 60 years and the others at 100. The heights lie on straight lines,
            // si * age / 100, so class 20 ends at 12 m.
            const double end = si == 20 ? 60 : 100;
            fan.classes.push_back({si, {{{5, si * 0.05}, {end, si * end / 100}}}, {}});
        }
        // The stand is 15 m high at 50 years, on the line to 30 m at 100. Its growth curve runs
        // from there to 21 m at 70, and that curve is what brings the extra entry into the legend.
        fan.stand = FanStand{
            50, 15, QStringLiteral("porast"), {{{5, 1.5}, {100, 30}}}, {{{50, 15}, {70, 21}}}};
        for (const QSizeF size : {QSizeF(AssessmentWindow::kFanImageSize), QSizeF(560, 480)}) {
            const ChartAt at(fan, size);
            QVERIFY2(ChartFault(*at.chart).isEmpty(), qPrintable(ChartFault(*at.chart)));
            // Index 5 is class 20: the classes start at 10 and go up in twos.
            const QGraphicsSimpleTextItem* early = at.chart->ClassLabels()[5];
            QCOMPARE(early->text(), QStringLiteral("20"));
            QVERIFY(early->isVisible());
            // The chart itself tells where 60 years and 12 m lie in pixels. The label must start 3
            // pixels to the right of that point, give or take one.
            const QPointF end = at.chart->mapToPosition(QPointF(60, 12));
            QVERIFY(std::abs(early->x() - end.x() - 3) < 1);
            QStringList legend;
            for (const QGraphicsSimpleTextItem* text : at.chart->LegendTexts())
                legend << text->text();
            QVERIFY2(legend.contains(QStringLiteral("rast porastu")),
                     qPrintable(legend.join(u'|')));
        }
    }

    void fanLabelsNeverOverlap_data() {
        // leastShown is a lower limit: a chart with more labels passes as long as they stay apart.
        // The least sizes ask for 2 to 4 of the 16.
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("leastShown");
        QTest::newRow("least") << QSizeF(210, 220) << 2;
        QTest::newRow("least window, batch shown") << QSizeF(210, 250) << 3;
        QTest::newRow("least window") << QSizeF(210, 380) << 4;
        QTest::newRow("low") << QSizeF(700, 240) << 4;
        QTest::newRow("usual") << QSizeF(560, 480) << 8;
        // The saved picture names every class.
        QTest::newRow("saved picture") << QSizeF(AssessmentWindow::kFanImageSize) << 16;
    }
    void fanLabelsNeverOverlap() {
        QFETCH(QSizeF, size);
        QFETCH(int, leastShown);
        Window w;
        // Both kinds of height, as the curves of the two end at different places and the labels
        // sit at their ends.
        for (const bool top : {false, true}) {
            w.SetStand(QStringLiteral("Smrek"), 2, 60, top, 24.0, std::nullopt);
            const ChartAt at(w.window.Fan(), size);
            // The labels counted here include the hidden ones; how many can be seen is counted
            // below.
            QCOMPARE(static_cast<int>(at.chart->ClassLabels().size()), 16);
            QVERIFY2(ChartFault(*at.chart).isEmpty(), qPrintable(ChartFault(*at.chart)));
            int shown = 0;
            for (const QGraphicsSimpleTextItem* label : at.chart->ClassLabels())
                shown += label->isVisible();
            QVERIFY2(shown >= leastShown, qPrintable(QString::number(shown)));
            // The picture's size: the heading on one line, the height axis titled along it.
            if (size == QSizeF(AssessmentWindow::kFanImageSize)) {
                // The title of a chart is read as rich text, so the heading is compared in its
                // escaped form. On one line it has no breaks added by wrapping.
                QCOMPARE(at.chart->title(), w.window.Fan().heading.toHtmlEscaped());
                QVERIFY(at.chart->axes(Qt::Vertical).value(0)->isTitleVisible());
            }
        }
    }

    // The window narrowed by the batch part, as a user sees it after a batch.
    void fanReadsInANarrowWindowAfterABatch() {
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 2, 60, false, 24.0, 38.0);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.Get<QWidget>("BatchGroup").show();
        w.window.resize(w.window.minimumSizeHint());
        auto* chart = qobject_cast<SiteIndexFanChart*>(w.window.FanView()->chart());
        QVERIFY(chart != nullptr);
        // Once the chart has laid itself out for the new size.
        QTRY_VERIFY2(ChartFault(*chart).isEmpty(), qPrintable(ChartFault(*chart)));
    }

    // The installed tables under a heading per species that cannot be chosen, the user's own
    // first and marked; a species two of the user's tables name stays greyed and names them.
    void tablesAreGroupedBySpecies() {
        const ScratchDirectory scratch;
        Window w;
        // Added in the order b, a, so that finding a before b below shows sorting and not the
        // order of adding.
        for (const char* name : {"b-made-up-fir", "a-made-up-fir"}) {
            const QString file = scratch.FilePath(QString::fromLatin1(name) + ".csv");
            WriteFile(file, kFir);
            // The name is captured by value: it belongs to this pass of the loop, while the
            // function stays in the window after it.
            w.window.askTableFile = [file](QWidget*) { return std::optional<QString>(file); };
            w.Get<QPushButton>("AddTableBtn").click();
        }
        QCOMPARE(w.prompts.unexpected, 0);
        auto& combo = w.Get<QComboBox>("SpeciesCombo");
        auto* model = qobject_cast<QStandardItemModel*>(combo.model());
        // The catalogue's species take the places 0 to first - 1, and the tables come after them.
        // The walk starts one entry further on.
        const int first = static_cast<int>(kSpeciesCatalogue.size());
        QVERIFY(combo.count() > first + 2);
        // Each heading is followed by its tables, which name its species; the user's first.
        QString heading;
        // Becomes true with the first table under a heading that is not the user's. A table of the
        // user's after that is out of order and fails; each heading sets it back.
        bool ownOver = false;
        for (int i = first + 1; i < combo.count(); ++i) {
            const QString text = combo.itemText(i);
            // Among these entries the headings are the ones that cannot be chosen, which is how
            // they are told from the tables.
            if (!model->item(i)->isEnabled()) {
                QVERIFY2(!text.startsWith(QStringLiteral("tabuľková: ")), qPrintable(text));
                heading = text;
                ownOver = false;
                continue;
            }
            QVERIFY2(!heading.isEmpty(), qPrintable(text));
            QVERIFY2(text.startsWith(QStringLiteral("tabuľková: ")), qPrintable(text));
            const bool own = text.endsWith(QStringLiteral(" – vlastná"));
            QVERIFY2(!own || !ownOver, qPrintable(text));
            ownOver = ownOver || !own;
            // Tables under this heading name no species, so there is none to look for in their
            // texts.
            if (heading != QStringLiteral("bez uvedenej dreviny"))
                QVERIFY2(text.contains(QStringLiteral("(%1)").arg(heading)), qPrintable(text));
        }
        const int a = combo.findText(QStringLiteral("tabuľková: a-made-up-fir (Jedľa) – vlastná"));
        const int b = combo.findText(QStringLiteral("tabuľková: b-made-up-fir (Jedľa) – vlastná"));
        // The two added tables are neighbours, and the entry before the first of them is the
        // heading of their species.
        QVERIFY(a > first && b == a + 1);
        QCOMPARE(combo.itemText(a - 1), QStringLiteral("Jedľa"));
        // Choosing a table picks it, not its neighbour.
        combo.setCurrentIndex(b);
        // The entry's place in the list and the table's place among the tables differ because of
        // the headings, so the choice is checked by the path the stand ends up with.
        QVERIFY(w.window.Stand().table.ends_with("b-made-up-fir.csv"));

        // "Jedľa" stands in the list twice, as a species and as a heading. findText returns the
        // first match, which is the species.
        const QString tip = model->item(combo.findText(QStringLiteral("Jedľa")))->toolTip();
        QVERIFY(!model->item(combo.findText(QStringLiteral("Jedľa")))->isEnabled());
        QVERIFY2(tip.contains(QStringLiteral("a-made-up-fir, b-made-up-fir")), qPrintable(tip));
        RemoveUserTables();
    }

    // Only on a table, and only when asked: a stand a little above the best class gets its
    // class on the line through the two outermost classes, marked in the window and the copy.
    void aTableIsExtrapolatedOnRequest() {
        const ScratchDirectory scratch;
        const QString file = scratch.FilePath("a-made-up-fir.csv");
        WriteFile(file, kFir);
        Window w;
        // The box belongs to the tables: it is off for a species that is computed and becomes
        // available once the added table is chosen, yet is not ticked by itself.
        auto& check = w.Get<QCheckBox>("ExtrapolateCheck");
        w.SetSpecies(QStringLiteral("Smrek"));
        QVERIFY(!check.isEnabled());
        w.window.askTableFile = [&](QWidget*) { return std::optional<QString>(file); };
        w.Get<QPushButton>("AddTableBtn").click();
        QVERIFY(check.isEnabled());
        QVERIFY(!check.isChecked());
        auto& remark = w.Get<QLabel>("ExtrapolatedRemark");
        struct Case {
            double height;
            bool extrapolate;
            std::optional<double> siteIndex;  // none: refused
        };
        // At age 25 the classes 7.8 and 10.9 reach 8.5 and 11 m: a class step of 3.1 for 2.5 m.
        for (const Case c : {Case{12, false, std::nullopt}, Case{12, true, 10.9 + 3.1 * 1 / 2.5},
                             Case{10, true, 7.8 + 3.1 * 1.5 / 2.5}, Case{20, true, std::nullopt},
                             Case{5, true, 5.1 - 2.7 * 1 / 2.5}}) {
            check.setChecked(c.extrapolate);
            w.SetStand(w.Get<QComboBox>("SpeciesCombo").currentText(), 0, 25, false, c.height,
                       std::nullopt);
            const QString what = QStringLiteral("%1 m, %2").arg(c.height).arg(c.extrapolate);
            QVERIFY2(w.ResultsShown() == c.siteIndex.has_value(), qPrintable(what));
            // A refused stand has no class to compare and no remark to look for.
            if (!c.siteIndex) continue;
            QCOMPARE(w.Text("SiteIndexValue"), Number(*c.siteIndex, 2));
            // At this age the classes reach from 6 to 11 m. Just outside these is the result
            // extrapolated and the remark due, although the box is ticked for the 10 m as well.
            const bool beyond = c.height > 11 || c.height < 6;
            QCOMPARE(remark.isVisibleTo(&w.window), beyond);
            QCOMPARE(remark.text().startsWith(QStringLiteral("extrapolované: ")), beyond);
            QCOMPARE(w.window.Stand().extrapolate, true);
        }
        // The copy says so beside the class.
        w.SetStand(w.Get<QComboBox>("SpeciesCombo").currentText(), 0, 25, false, 12, std::nullopt);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto& table = w.Get<QTableWidget>("ValuesTable");
        table.setFocus();
        // Emptied first, so that the text found below must come from this copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(&table, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(QApplication::clipboard()->text().contains(
                     QStringLiteral("Bonitný stupeň\t") + w.Text("ClassValue") +
                     QStringLiteral("\t") + remark.toolTip() + QStringLiteral("\r\n")),
                 qPrintable(QApplication::clipboard()->text()));
        // Back on the model's tables the choice is not offered, and no remark stays.
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, std::nullopt);
        // The box has been ticked until now. The change of species must disable it and take the
        // remark away together with the table.
        QVERIFY(!check.isEnabled());
        QVERIFY(!remark.isVisibleTo(&w.window));
        RemoveUserTables();
    }

    // Ctrl+A, Ctrl+C and the context menu copy the values as the result window does, after
    // the stand's inputs and results.
    void valuesCopyWithTheStandFirst() {
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 2, 60, false, 24.0, 38.0);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto& table = w.Get<QTableWidget>("ValuesTable");
        table.setFocus();
        // The clipboard is shared with other programs and cases; an old text in it could hide a
        // copy that did not work.
        QApplication::clipboard()->clear();
        QTest::keyClick(&table, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        const QString all = QApplication::clipboard()->text();
        QVERIFY(all.endsWith(QStringLiteral("\r\n")));
        // Nine lines on the stand, an empty line and the header of the list make eleven entries,
        // so the rows of the list start at index 11. The partial copy below counts on that.
        QStringList expected{
            QStringLiteral("Drevina\tSmrek"),
            QStringLiteral("Tabuľky\tdiferencované RT, zásobová úroveň 2"),
            QStringLiteral("Vek [roky]\t60"),
            QStringLiteral("Nameraná stredná výška [m]\t") + Number(24.0, 1),
            QStringLiteral("Nameraná kruhová základňa [m²/ha]\t") + Number(38.0, 1),
            QStringLiteral("Zastúpenie [%]\t") + Number(100, 0),
            QStringLiteral("Bonita\t") + w.Text("SiteIndexValue"),
            QStringLiteral("Bonitný stupeň\t") + w.Text("ClassValue"),
            QStringLiteral("Zakmenenie\t") + w.Text("StockingValue"),
            QString(),
            QStringLiteral("Charakteristika\tHodnota")};
        QCOMPARE(w.Text("StockingRemark"), QString());
        // The results are taken from the labels, so this makes sure that the copy is not compared
        // with empty texts.
        QVERIFY(!w.Text("SiteIndexValue").isEmpty());
        // The table's values, then the plan's figures.
        for (int r = 0; r < table.rowCount(); ++r)
            expected << table.item(r, 0)->text() + u'\t' + table.item(r, 1)->text();
        QCOMPARE(table.rowCount(),
                 kColumnCount - 1 + static_cast<int>(assessment::kPlanFigures.size()));
        // Set against a fixed text, because the rows above were read from the same list that was
        // copied and would agree even if a figure were missing.
        QCOMPARE(expected.back(),
                 QStringLiteral("Prebierka na 10 rokov dreviny v poraste [m³]\t–"));
        QCOMPARE(Lines(all), expected);

        // One row selected: the stand, the header and that row.
        table.clearSelection();
        // Row kG_ZP - 1 holds the basal area, as the age has no row.
        table.selectRow(kG_ZP - 1);
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        // A part of the list is copied with the whole stand before it, so that the figures can be
        // told apart once they are pasted elsewhere.
        QCOMPARE(Lines(QApplication::clipboard()->text()),
                 expected.mid(0, 11) + QStringList{expected[11 + kG_ZP - 1]});
        // The context menu's two entries.
        QStringList menu;
        for (QAction* action : table.actions()) menu << action->text();
        QVERIFY(menu.contains(QStringLiteral("Kopírovať")));
        QVERIFY(menu.contains(QStringLiteral("Kopírovať všetko")));
        QCOMPARE(table.contextMenuPolicy(), Qt::ActionsContextMenu);
        // Run while a single row is selected: this entry must copy the whole list whatever the
        // selection, giving the same text as Ctrl+A and Ctrl+C did.
        for (QAction* action : table.actions())
            if (action->text() == u"Kopírovať všetko") action->trigger();
        QCOMPARE(QApplication::clipboard()->text(), all);
    }

    // Beside the stocking, why there is none or that the stand lies outside the tables.
    void stockingRemark_data() {
        // The basal areas of 80 and 5 take the stocking above and below the range for the same
        // spruce that is within it at 38. At 15 years the table has no basal area to compare the
        // measured one with.
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("height");
        QTest::addColumn<std::optional<double>>("basalArea");
        QTest::addColumn<QString>("remark");  // a part of it; empty: none
        QTest::newRow("no basal area")
            << 60 << 24.0 << std::optional<double>() << "bez nameranej kruhovej základne";
        QTest::newRow("within") << 60 << 24.0 << std::optional<double>(38.0) << "";
        QTest::newRow("above 1.3")
            << 60 << 24.0 << std::optional<double>(80.0) << "porast je mimo rozsahu tabuliek";
        QTest::newRow("below 0.3")
            << 60 << 24.0 << std::optional<double>(5.0) << "porast je mimo rozsahu tabuliek";
        QTest::newRow("no basal area in the table")
            << 15 << 3.5 << std::optional<double>(10.0)
            << "tabuľky vo veku 15 rokov neudávajú kruhovú základňu";
    }
    void stockingRemark() {
        QFETCH(int, age);
        QFETCH(double, height);
        QFETCH(std::optional<double>, basalArea);
        QFETCH(QString, remark);
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 0, age, false, height, basalArea);
        QVERIFY(w.ResultsShown());
        // The stand is read from the window's inputs and assessed directly, with the same decimal
        // mark, to get the remark the label should show.
        const auto result = assessment::AssessStand(w.window.Grids(), w.window.Stand(), Mark());
        QVERIFY(result);
        const auto expected = assessment::StockingRemark(w.window.Stand(), result.Value(), Mark());
        // Wrapped at the form's width, whole in the tooltip.
        const QString shown = w.Text("StockingRemark").replace(u'\n', u' ');
        // No remark from the assessment layer means an empty label, not a label that keeps an
        // earlier text.
        QCOMPARE(shown, expected ? QString::fromStdString(expected->slovak) : QString());
        QCOMPARE(w.Get<QLabel>("StockingRemark").toolTip(), shown);
        // The row's own text is checked too, as the comparison above takes both sides from the
        // same function and would not notice a wrong remark.
        QVERIFY2(remark.isEmpty() ? shown.isEmpty() : shown.contains(remark), qPrintable(shown));
        // Every line of it in view.
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const auto& label = w.Get<QLabel>("StockingRemark");
        // The wrapping is done by line breaks in the text, so each line must fit the label's width
        // by itself, and the height must hold as many lines as there are breaks plus one.
        for (const QString& line : label.text().split(u'\n'))
            QVERIFY2(label.fontMetrics().horizontalAdvance(line) <= label.contentsRect().width(),
                     qPrintable(line));
        QVERIFY(label.height() >=
                label.fontMetrics().lineSpacing() * (label.text().count(u'\n') + 1));
        // The measured basal area is given here, but there is nothing in the table to divide it
        // by.
        if (age == 15) QCOMPARE(w.Text("StockingValue"), QStringLiteral("–"));
    }

    // The reasons and the figures write numbers as the fields do, under either locale.
    void numbersFollowTheFieldsLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("Slovak") << QLocale(QLocale::Slovak, QLocale::Slovakia);
    }
    void numbersFollowTheFieldsLocale() {
        QFETCH(QLocale, locale);
        // Set before the window is made, since its fields take over the default locale when they
        // are built. It is declared first, so it also outlasts the window.
        const LocaleScope scope(locale);
        const QString mark = locale.decimalPoint();
        // Matches the other mark between two digits, 24,5 under C and 24.5 under Slovak. A full
        // stop at the end of a sentence is no match.
        const QRegularExpression other(mark == u"." ? QStringLiteral("[0-9],[0-9]")
                                                    : QStringLiteral("[0-9]\\.[0-9]"));
        Window w;
        // The half metre is there for its decimal: a field showing a number must show the mark of
        // the locale.
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.5, 38.0);
        QVERIFY(w.Get<QDoubleSpinBox>("HeightSpin").text().contains(mark));
        QVERIFY(w.Text("SiteIndexValue").contains(mark));
        // 60.5 m is above the table. The reason repeats the height, so its mark can be checked
        // inside a sentence as well.
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 60.5, 38.0);
        QVERIFY(w.ReasonShown());
        QVERIFY2(w.Reason().contains(QStringLiteral("60") + mark + u'5'), qPrintable(w.Reason()));
        QVERIFY2(!w.Reason().contains(other), qPrintable(w.Reason()));
    }

    // Neither a reason in place of the results nor the batch part moves or resizes the form.
    void geometryStaysWhileTyping() {
        Window w;
        w.SetStand(QStringLiteral("Smrek"), 0, 60, false, 24.0, 38.0);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // A little larger than the minimum, so that there is room for the parts to move if the
        // layout let them.
        const QSize size = w.window.minimumSizeHint() + QSize(120, 40);
        w.window.resize(size);
        QTRY_COMPARE(w.window.size(), size);
        // Carries out any pending layout at once; otherwise the positions could be read before the
        // widgets have reached them.
        w.window.layout()->activate();
        // ValuesTable is the last of the eight on purpose: the first comparison leaves it out.
        const QStringList watched{"StandGroup", "ResultGroup", "SpeciesCombo",  "VariantCombo",
                                  "AgeSpin",    "HeightSpin",  "BasalAreaSpin", "ValuesTable"};
        const auto geometries = [&] {
            QList<QRect> list;
            // Positions are taken relative to the window, as the widgets lie in different groups
            // and their own coordinates would not show a group that moved.
            for (const QString& name : watched)
                list << QRect(w.Get<QWidget>(name.toLatin1()).mapTo(&w.window, QPoint()),
                              w.Get<QWidget>(name.toLatin1()).size());
            return list;
        };
        const QList<QRect> before = geometries();
        w.Get<QSpinBox>("AgeSpin").setValue(200);  // a reason in place of the results
        QVERIFY(w.ReasonShown());
        w.window.layout()->activate();
        // The list of values is hidden while the reason stands in its place, so it is compared
        // only when the results are back.
        QCOMPARE(geometries().mid(0, 7), before.mid(0, 7));
        w.Get<QSpinBox>("AgeSpin").setValue(60);
        w.Get<QWidget>("BatchGroup").show();
        w.window.layout()->activate();
        // With the batch part shown all eight are compared: it must find its place without pushing
        // the form or growing the window.
        QCOMPARE(geometries(), before);
        QCOMPARE(w.window.size(), size);
    }

    // A click on a species without coefficients offers to install them, as the input dialog
    // does; once installed, the species is chosen.
    void clickOnASpeciesWithoutCoefficientsOffersTheInstall() {
        for (const bool install : {false, true}) {
            // A fresh copy for each pass, so the coefficients installed in one are not there in
            // the other. It stands before the window, which goes on using it.
            Coefficients coefficients = kBuiltIn;
            ScriptedPrompter prompts;
            AssessmentWindow window(prompts, coefficients);
            int installs = 0;
            // Plays the dialog that installs coefficients: it exchanges the table, tells the
            // window and reports success. Asked with another parent than the window it installs
            // nothing, and the checks below fail.
            window.installCoefficients = [&](QWidget* parent) {
                ++installs;
                if (parent != &window) return false;
                coefficients.table = LoadCoefficientFile(VOVAZED_TEST_DATA "/test_blocks.csv");
                window.CoefficientsChanged();
                return true;
            };
            prompts.installAnswers = {install};
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto& combo = Child<QComboBox>(window, QStringLiteral("SpeciesCombo"));
            const int fir = combo.findText(QStringLiteral("Jedľa"));
            // The tooltip tells that a click offers the install; a greyed entry does not suggest
            // it.
            QVERIFY(combo.itemData(fir, Qt::ToolTipRole).toString().contains(u"Kliknutím"));
            combo.showPopup();
            QAbstractItemView& list = *combo.view();
            QTRY_VERIFY(list.isVisible());
            const QRect item = list.visualRect(list.model()->index(fir, 0));
            // The click goes to the viewport of the open list, as a real one would. The entry is
            // greyed, so the box itself makes no choice of it and the window has to catch the
            // click.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
            QTRY_COMPARE(prompts.Count(ScriptedPrompter::kWarning), 1);
            // The shipped fir tables are named too: any of them serves the species.
            const QString warning = prompts.Texts(ScriptedPrompter::kWarning).front();
            QVERIFY2(warning.startsWith(
                         CoefficientsMissingText(QStringLiteral("Jedľa"), kBuiltIn.installFile)),
                     qPrintable(warning));
            const auto firs = assessment::TablesOfSpecies(
                window.Tables().List(), kSpeciesCatalogue[static_cast<std::size_t>(fir)].code);
            // The names are expected only when more than one table has the species; which tables
            // are shipped may change without breaking the case.
            if (firs.size() > 1)
                QVERIFY2(warning.contains(QStringLiteral("Uvádzajú ju tabuľky ") +
                                          QString::fromStdString(firs.front().name)),
                         qPrintable(warning));
            // Saying no must not start the install at all, and the species stays the one the
            // window opened with.
            QCOMPARE(installs, install ? 1 : 0);
            QCOMPARE(combo.currentText(),
                     install ? QStringLiteral("Jedľa") : QStringLiteral("Smrek"));
            QVERIFY(!list.isVisible());
            QCOMPARE(prompts.unexpected, 0);
        }
    }

    void mnemonicsDoNotClash() {
        Window w;
        // Shown so that its letters are compared with the form's; the two are on screen together
        // during a batch.
        w.Get<QWidget>("BatchGroup").show();
        QVERIFY2(MnemonicClashes(w.window).isEmpty(),
                 qPrintable(MnemonicClashes(w.window).join(u'\n')));
    }

  private:
    // The settings file of the running case, as the window reads and writes it.
    QSettings Stored() const { return QSettings(settings_->File(), QSettings::IniFormat); }

    // Optional, so that a scope can be made in init and ended in cleanup; the object of this class
    // itself lives through all the cases.
    std::optional<SettingsScope> settings_;
};

}  // namespace vovazed::ui::test

// Supplies the main function of the test program. The class with Q_OBJECT is defined in this
// source file and not in a header, so its generated code has to be included after it.
VOVAZED_UI_TEST_MAIN(vovazed::ui::test::AssessmentWindowTest)
#include "assessment_window_test.moc"
