// The conformance cases (tests/conformance/cases.json) through the windows, in Slovak: each
// case's texts typed and chosen into the fields as a user gives them, the computation started
// as the user starts it, and the figures read from what the window shows, or the Slovak
// message shown for the field the case names.
//
// A text a field cannot take (a site index the list does not offer, periods beyond the spin
// box's range, a species the list does not name) cannot be given through the widgets: such a
// case goes to the window's request mapping instead, the texts of its fields with the case's
// texts in place, which the window reads, refuses or computes exactly as after OK.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>

#include <cmath>
#include <map>
#include <optional>

#include "model/species.h"
#include "request/stand_row.h"
#include "ui/assessment_window.h"
#include "ui/input_dialog.h"
#include "ui/result_dialog.h"
#include "ui/selection_dialog.h"
#include "ui/series_fields.h"
#include "ui_test_support.h"

namespace vovazed::ui::test {

namespace {

const Coefficients kBuiltIn{CoefficientTable::BuiltIn(),
                            QStringLiteral("/data/vovazed-ider/koeficienty.csv")};

QJsonObject CaseTable() {
    QFile file(QStringLiteral(VOVAZED_CONFORMANCE_CASES));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", VOVAZED_CONFORMANCE_CASES);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The figures of a case as the window shows them: name to the text shown ("28,16", "–").
using Shown = std::map<QString, QString>;

// A shown number against the expected one, to the decimals it is shown with; "–" (no value)
// against null.
QString Compare(const QJsonObject& want, const Shown& shown) {
    QStringList wrong;
    for (auto it = want.begin(); it != want.end(); ++it) {
        const auto found = shown.find(it.key());
        if (found == shown.end()) {
            wrong << it.key() + QStringLiteral(": not shown");
            continue;
        }
        const QString text = found->second.trimmed();
        if (it.value().isNull()) {
            if (text != QStringLiteral("–"))
                wrong << QStringLiteral("%1: %2 != null").arg(it.key(), text);
            continue;
        }
        QString number = text;
        number.replace(u',', u'.');
        bool ok = false;
        const double have = number.toDouble(&ok);
        const int point = number.indexOf(u'.');
        const int decimals = point < 0 ? 0 : static_cast<int>(number.size()) - point - 1;
        const double value = it.value().toDouble();
        if (!ok || std::fabs(have - value) > 0.5 * std::pow(10.0, -decimals) + 1e-9)
            wrong << QStringLiteral("%1: %2 != %3").arg(it.key(), text).arg(value, 0, 'g', 17);
    }
    return wrong.join(QStringLiteral("; "));
}

// What a series case shows in the result table.
Shown SeriesFigures(const TResultRRDialog& result) {
    const QAbstractItemModel& model = *Child<QTableView>(result, QStringLiteral("DBGrid1")).model();
    const auto column = [&model](const char* name) {
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal).toString() == QLatin1String(name)) return c;
        return -1;
    };
    const auto cell = [&model](int row, int c) {
        return c < 0 ? QString() : model.data(model.index(row, c)).toString();
    };
    const int rows = model.rowCount();
    Shown shown{{QStringLiteral("rows"), QString::number(rows)}};
    if (rows == 0) return shown;
    shown[QStringLiteral("first_VEK")] = cell(0, column("VEK"));
    shown[QStringLiteral("first_HS_ZP")] = cell(0, column("HS_ZP"));
    shown[QStringLiteral("first_V_HBK_ZP")] = cell(0, column("V_HBK_ZP"));
    shown[QStringLiteral("last_VEK")] = cell(rows - 1, column("VEK"));
    shown[QStringLiteral("last_HS_ZP")] = cell(rows - 1, column("HS_ZP"));
    shown[QStringLiteral("last_N_ZP")] = cell(rows - 1, column("N_ZP"));
    return shown;
}

// What a stand case shows: the site index, the class of "Bonita 28", the stocking.
Shown StandFigures(const AssessmentWindow& window) {
    QString siteClass = Child<QLabel>(window, QStringLiteral("ClassValue")).text();
    siteClass.remove(QStringLiteral("Bonita "));
    return {{QStringLiteral("site_index"),
             Child<QLabel>(window, QStringLiteral("SiteIndexValue")).text()},
            {QStringLiteral("site_index_class"), siteClass},
            {QStringLiteral("stocking"),
             Child<QLabel>(window, QStringLiteral("StockingValue")).text()}};
}

// The species list's entry a text names. The lists hold each species once, by its name: the
// core's lookup (as the command line reads "smrek", "SMREK" or "1") says which entry a user
// chooses for the text; none for a text it does not know.
std::optional<QString> SpeciesEntry(const QString& text) {
    const assessment::Outcome<SpeciesCode> code = assessment::ReadSpecies(text.toStdString());
    if (!code) return std::nullopt;
    const SpeciesInfo* species = FindSpecies(code.Value());
    return species ? std::optional(QString::fromUtf8(species->name)) : std::nullopt;
}

// The number a text gives, decimal comma or point; none for another text.
std::optional<double> NumberOf(QString text) {
    bool ok = false;
    const double value = text.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Types the text into the spin box as a user does (its old text selected first); true when
// the box holds the number the text gives.
template <class Spin>
bool Type(Spin& spin, const QString& text) {
    QLineEdit& edit = *spin.template findChild<QLineEdit*>();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
    spin.interpretText();
    const std::optional<double> wanted = NumberOf(text);
    const std::optional<double> held = NumberOf(spin.cleanText());
    return wanted && held && *wanted == *held;
}

// Steps the spin box by its arrow key towards the number the text gives, as a user does with
// a box that takes no typing; true when it gets there.
bool Step(QSpinBox& spin, const QString& text) {
    const std::optional<double> wanted = NumberOf(text);
    if (!wanted) return false;
    while (spin.value() != *wanted) {
        const int before = spin.value();
        QTest::keyClick(&spin, spin.value() < *wanted ? Qt::Key_Up : Qt::Key_Down);
        // Stepped past it, or at the end of the range.
        if (spin.value() == before || (before < *wanted) != (spin.value() <= *wanted)) break;
    }
    return NumberOf(spin.cleanText()) == wanted;
}

QString Value(const QJsonObject& values, const char* key) {
    return values.value(QLatin1String(key)).toString();
}

int throughFields = 0;
int throughMapping = 0;

}  // namespace

class ConformanceWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { table_ = CaseTable(); }

    void cases_data() {
        QTest::addColumn<QJsonObject>("entry");
        for (const QJsonValue entry : table_.value(QStringLiteral("cases")).toArray())
            QTest::newRow(qPrintable(entry[QStringLiteral("name")].toString())) << entry.toObject();
    }

    void cases() {
        QFETCH(QJsonObject, entry);
        const LocaleScope slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
        const SettingsScope settings;
        const ScratchDirectory scratch;
        if (entry[QStringLiteral("kind")].toString() == u"series")
            Series(entry);
        else
            Stand(entry);
    }

    void cleanupTestCase() {
        qInfo(
            "%d cases through the windows' fields, %d through the window's request mapping "
            "(a text no field can take)",
            throughFields, throughMapping);
    }

  private:
    // The figures the case expects, or its refusal.
    void Check(const QJsonObject& entry, const std::optional<Shown>& shown,
               const std::optional<std::pair<QString, QString>>& refusal) {
        if (entry.contains(QStringLiteral("refused"))) {
            const QJsonObject want = entry[QStringLiteral("refused")].toObject();
            QVERIFY2(refusal.has_value(), "accepted, expected a refusal");
            QCOMPARE(refusal->first, want[QStringLiteral("key")].toString());
            QCOMPARE(refusal->second, want[QStringLiteral("sk")].toString());
            return;
        }
        QVERIFY2(!refusal,
                 qPrintable(QStringLiteral("refused: ") + (refusal ? refusal->second : QString())));
        QVERIFY2(shown.has_value(), "no result shown");
        const QJsonObject want = table_[QStringLiteral("figures")]
                                     .toObject()[entry[QStringLiteral("figures")].toString()]
                                     .toObject();
        QVERIFY2(!want.isEmpty(), "the case names no figures");
        const QString wrong = Compare(want, *shown);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void Series(const QJsonObject& entry) {
        const QJsonObject values = entry[QStringLiteral("values")].toObject();
        ScriptedPrompter prompts;
        Coefficients coefficients = kBuiltIn;
        TDualListRTDlg selection(prompts, coefficients);
        selection.show();
        // Every characteristic, as a request without "fields" asks.
        Child<QPushButton>(selection, QStringLiteral("IncAllBtn")).click();
        // A value the case leaves out is typed as the reader's default.
        const QString startAge =
            values.contains(u"start_age") ? Value(values, "start_age") : QStringLiteral("5");
        const QString periods =
            values.contains(u"periods") ? Value(values, "periods") : QStringLiteral("35");
        // The two spin boxes take no typing, only their arrows.
        bool fieldsTake = Step(Child<QSpinBox>(selection, QStringLiteral("SpinEdit1")), startAge) &&
                          Step(Child<QSpinBox>(selection, QStringLiteral("SpinEdit2")), periods);

        // Fills the input dialog; false where a field cannot take the case's text.
        const auto fill = [&values](TRTDialogForm& input) {
            const std::optional<QString> species = SpeciesEntry(Value(values, "species"));
            auto& list = Child<QComboBox>(input, QStringLiteral("ComboBox1"));
            if (!species || list.findText(*species) < 0) return false;
            list.setCurrentIndex(list.findText(*species));
            auto& site = Child<QComboBox>(input, QStringLiteral("ComboBox2"));
            const int offered = site.findData(Value(values, "site_index"));
            if (offered < 0) return false;
            site.setCurrentIndex(offered);
            const QString level = Value(values, "level");
            if (!level.isEmpty()) {
                Child<QRadioButton>(input, QStringLiteral("RadioButton2")).setChecked(true);
                Child<QComboBox>(input, QStringLiteral("ComboBox3"))
                    .setCurrentIndex(level.toInt() - 1);
            }
            return input.LevelText() == level;
        };

        std::optional<Shown> shown;
        std::optional<std::pair<QString, QString>> refusal;
        const auto readResult = [&shown](TResultRRDialog& result) {
            if (result.CalculationSucceeded()) shown = SeriesFigures(result);
            result.reject();
        };
        if (fieldsTake) {
            WhenModalShown<TRTDialogForm> answer([&](TRTDialogForm& input) {
                if (!fill(input)) {
                    fieldsTake = false;
                    input.reject();
                    return;
                }
                Child<QPushButton>(input, QStringLiteral("OKBtn")).click();
                if (!input.isVisible()) return;
                // Refused: the message is shown over the dialog, its field has the focus.
                const QStringList warnings = prompts.Texts(ScriptedPrompter::kWarning);
                refusal = {KeyOfControl(input, selection), warnings.value(0)};
                input.reject();
            });
            WhenModalShown<TResultRRDialog> result(readResult);
            Child<QPushButton>(selection, QStringLiteral("OKBtn")).click();
            QVERIFY(answer.Ran());
        }
        if (!fieldsTake) {
            ++throughMapping;
            qInfo("through the window's request mapping");
            shown.reset();
            refusal.reset();
            prompts.shown.clear();
            TRTDialogForm input(&selection);
            fill(input);
            FieldTexts texts = SeriesFieldTexts(selection, input);
            for (auto it = values.begin(); it != values.end(); ++it)
                texts =
                    WithText(texts, it.key().toStdString(), it.value().toString().toStdString());
            const assessment::Read<RunRequest> read = selection.ReadSeries(texts, &selection);
            if (read) {
                WhenModalShown<TResultRRDialog> result(readResult);
                selection.ShowSeries(*read.value);
                QVERIFY(result.Ran());
            } else {
                refusal = {QString::fromStdString(read.failure->key),
                           prompts.Texts(ScriptedPrompter::kWarning).value(0)};
                QCOMPARE(prompts.Count(ScriptedPrompter::kWarning), 1);
            }
        } else {
            ++throughFields;
            qInfo("through the fields");
        }
        QCOMPARE(prompts.unexpected, 0);
        Check(entry, shown, refusal);
    }

    // The request value of the series field that has the focus, in either dialog.
    static QString KeyOfControl(const QWidget& input, const QWidget& selection) {
        const auto name = [](const QWidget& dialog) {
            return dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        };
        const QString inInput = name(input);
        if (inInput == u"ComboBox1") return QStringLiteral("species");
        if (inInput == u"ComboBox2") return QStringLiteral("site_index");
        if (inInput == u"ComboBox3" || inInput == u"RadioButton2") return QStringLiteral("level");
        const QString inSelection = name(selection);
        if (inSelection == u"SpinEdit1") return QStringLiteral("start_age");
        if (inSelection == u"SpinEdit2") return QStringLiteral("periods");
        if (inSelection == u"DstList") return QStringLiteral("fields");
        return QStringLiteral("(focus on %1, %2)").arg(inInput, inSelection);
    }

    void Stand(const QJsonObject& entry) {
        const QJsonObject values = entry[QStringLiteral("values")].toObject();
        ScriptedPrompter prompts;
        AssessmentWindow window(prompts, kBuiltIn);
        window.show();
        bool fieldsTake = true;
        const std::optional<QString> species = SpeciesEntry(Value(values, "species"));
        auto& list = Child<QComboBox>(window, QStringLiteral("SpeciesCombo"));
        if (species && list.findText(*species) >= 0)
            list.setCurrentIndex(list.findText(*species));
        else
            fieldsTake = false;
        auto& variant = Child<QComboBox>(window, QStringLiteral("VariantCombo"));
        const QString level = Value(values, "level");
        if (!level.isEmpty()) {
            const int index = level.toInt();
            if (variant.isEnabled() && index > 0 && index < variant.count())
                variant.setCurrentIndex(index);
            else
                fieldsTake = false;
        }
        fieldsTake =
            Type(Child<QSpinBox>(window, QStringLiteral("AgeSpin")), Value(values, "age")) &&
            fieldsTake;
        const bool top = values.contains(u"top_height");
        auto& topRadio = Child<QRadioButton>(window, QStringLiteral("TopHeightRadio"));
        if (top && !topRadio.isEnabled()) fieldsTake = false;
        (top ? topRadio : Child<QRadioButton>(window, QStringLiteral("MeanHeightRadio")))
            .setChecked(true);
        fieldsTake = Type(Child<QDoubleSpinBox>(window, QStringLiteral("HeightSpin")),
                          Value(values, top ? "top_height" : "mean_height")) &&
                     fieldsTake;
        if (values.contains(u"stocking")) {
            Child<QCheckBox>(window, QStringLiteral("StockingCheck")).setChecked(true);
            fieldsTake = Type(Child<QDoubleSpinBox>(window, QStringLiteral("StockingSpin")),
                              Value(values, "stocking")) &&
                         fieldsTake;
        }
        if (fieldsTake) {
            ++throughFields;
            qInfo("through the fields");
        } else {
            ++throughMapping;
            qInfo("through the window's request mapping");
            std::vector<std::pair<std::string, std::string>> texts = window.StandTexts();
            // One height, of the kind the case gives.
            std::erase_if(texts, [top](const auto& named) {
                return named.first == (top ? "mean_height" : "top_height");
            });
            for (auto it = values.begin(); it != values.end(); ++it)
                texts =
                    WithText(texts, it.key().toStdString(), it.value().toString().toStdString());
            window.ShowStand(texts);
        }
        QCOMPARE(prompts.unexpected, 0);
        std::optional<std::pair<QString, QString>> refusal;
        const auto& reason = Child<QLabel>(window, QStringLiteral("ReasonLabel"));
        if (Child<QStackedWidget>(window, QStringLiteral("ResultStack"))
                .currentWidget()
                ->objectName() == u"ReasonPanel") {
            // The message in place of the results, and on the field it is about.
            const QWidget* field = window.RefusedField();
            QVERIFY2(field != nullptr,
                     qPrintable(QStringLiteral("no field marked: ") + reason.toolTip()));
            QCOMPARE(field->toolTip(), reason.toolTip());
            refusal = {KeyOfStandControl(*field, top), reason.toolTip()};
        }
        Check(entry, refusal ? std::nullopt : std::optional(StandFigures(window)), refusal);
    }

    static QString KeyOfStandControl(const QWidget& control, bool top) {
        const QString name = control.objectName();
        if (name == u"SpeciesCombo") return QStringLiteral("species");
        if (name == u"VariantCombo") return QStringLiteral("level");
        if (name == u"AgeSpin") return QStringLiteral("age");
        if (name == u"HeightSpin")
            return top ? QStringLiteral("top_height") : QStringLiteral("mean_height");
        if (name == u"StockingSpin") return QStringLiteral("stocking");
        return QStringLiteral("(") + name + u')';
    }

    QJsonObject table_;
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::ConformanceWindowTest)
#include "conformance_window_test.moc"
