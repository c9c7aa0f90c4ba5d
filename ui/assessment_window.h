// The stand assessment window: a measured stand's site index, stocking and table values,
// updated as the inputs change, beside the site-index fan of its species; and a whole CSV
// file of stands assessed off the user-interface thread, exactly as the command line does.
#pragma once

#include <QDialog>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assessment/assessment.h"
#include "batch/batch.h"
#include "request/stand_result.h"
#include "tables/table_registry.h"
#include "ui/batch_runner.h"
#include "ui/chart_image.h"

class QChartView;
class QLabel;

namespace Ui {
class AssessmentWindow;
}

namespace vovazed::ui {

class Prompter;
class StandGrowthTable;
struct Coefficients;
struct SiteIndexFan;

class AssessmentWindow : public QDialog {
    Q_OBJECT
  public:
    // The size of a saved chart picture, whatever the window's (PNG at twice as many pixels).
    static constexpr QSize kFanImageSize{900, 600};

    // Inputs, size and place are read from the user's settings, and written there when the
    // window hides or goes; `coefficients` must outlive the window.
    AssessmentWindow(Prompter& prompts, const Coefficients& coefficients,
                     QWidget* parent = nullptr);
    ~AssessmentWindow() override;

    // The question for the file of stands; the desktop's open dialog unless replaced.
    std::function<std::optional<QString>(QWidget*)> askInputFile;
    // The question for a yield table file to add; the desktop's open dialog unless replaced.
    std::function<std::optional<QString>(QWidget*)> askTableFile;
    // Installs a coefficient file the user picks for the whole program, asking over the given
    // window; true once the new coefficients are in use (and CoefficientsChanged was called).
    // Offered when a species without coefficients is clicked in the list; unset: not offered.
    std::function<bool(QWidget*)> installCoefficients;

    // The fields' texts named as the batch's columns, as the request reader takes them.
    std::vector<std::pair<std::string, std::string>> StandTexts() const;
    // The stand the fields' texts describe, read by the core; where it refuses them, the
    // species or table, its tables, the height kind and the numbers as the fields hold them,
    // for the fan and the copy (never assessed).
    assessment::StandInput Stand() const;
    // Reads the texts, assesses the stand they describe and shows it; or shows the core's
    // message for the field it names, that field marked with it.
    void ShowStand(const std::vector<std::pair<std::string, std::string>>& texts);
    // The field marked with the message of a refused request; null when none is.
    QWidget* RefusedField() const { return refusedField_; }
    // The fan as the chart shows it.
    const SiteIndexFan& Fan() const { return *fan_; }
    QChartView* FanView() const { return fanView_; }
    const assessment::ReferenceGrids& Grids() const { return *grids_; }
    // The installed yield tables, listed after the species; each read once while listed.
    const assessment::TableCache& Tables() const { return *tables_; }
    // The yield table the stand is assessed on: the one chosen, or the one serving a species
    // whose coefficients are not installed; null for the model's tables.
    assessment::TablePtr CurrentTable() const;

    // Writes the chart with its heading at kFanImageSize; throws ReportFileError, an existing
    // file then kept.
    void SaveFanImage(const QString& path, ImageFormat format) const;

    // Assesses the file of stands into `output` on a worker thread; Finished() of the runner
    // tells the end.
    // With `totals`, the sums by stand go there too (the file names its stands).
    void StartBatch(const QString& input, const QString& output, const QString& totals = {});
    void CancelBatch();
    BatchRunner& Batch() { return batch_; }

    // The coefficients were replaced (installed from a file): the species offered and the
    // grids follow them. While a batch runs it keeps the grids it reads, and the window is
    // brought up to date when it ends.
    void CoefficientsChanged();

    void SpeciesChange();
    void InputChange();
    // "Rastová tabuľka porastu ...": the stand's own growth table in a window of its own
    // (deleted when closed); null, after a warning, where the stand has none.
    StandGrowthTable* OpenStandGrowthTable();
    void ProjectionClick();
    void SavePngClick();
    void SaveSvgClick();
    void BatchClick();
    // Adds a yield table file the user picks to the user's tables (checked first; nothing
    // changes when it is refused) and chooses it.
    void AddTableClick();

  protected:
    // Esc cancels a running batch first, then closes the window.
    void reject() override;
    void hideEvent(QHideEvent* event) override;
    // A click on a species without coefficients in the open list; the batch's files fitted
    // to their line.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillSpecies();
    // Greys the species whose coefficients are not installed.
    void MarkSpecies();
    // Lists the installed tables after the species, reading the folders again.
    void FillTables();
    // The listed table at a position of the species list, or null for a species.
    const assessment::InstalledTable* TableAt(int position) const;
    void UpdateFan(const std::optional<assessment::StandResult>& result);
    void ShowResult(const assessment::StandResult& result, const assessment::StandInput& stand);
    // The control of a field by its column name; null for none.
    QWidget* FieldControl(std::string_view column) const;
    // Marks the field a request was refused on with the message; clears the mark of another.
    void MarkRefused(QWidget* field, const QString& message);
    void ShowReason(const QString& reason);
    // A remark under the results, wrapped at the form's width; the whole text in its tooltip.
    void ShowRemark(QLabel& label, const QString& text) const;
    void SaveImageClick(ImageFormat format);
    // What a species without coefficients says: how to install them, and the tables that
    // name it where several do.
    QString MissingText(const SpeciesInfo& species) const;
    // The warning for a species without coefficients, with the install button.
    void OfferInstall(int position);
    // The lines before a copy of the values: inputs, site index, class, stocking.
    QString CopyLead() const;
    void ShowBatchFiles();
    void FitBatchSummary();
    void BatchProgressed(std::uint64_t stands, double fraction, double standsPerSecond);
    void BatchFinished();
    void LoadSettings();
    void SaveSettings() const;
    void Guarded(const std::function<void()>& handler);
    QString Heading() const;
    // The tables the stand is assessed on, as the copy and the command line name them.
    QString TablesText() const;

    std::unique_ptr<Ui::AssessmentWindow> ui_;
    Prompter& prompts_;
    const Coefficients& coefficients_;
    std::unique_ptr<assessment::ReferenceGrids> grids_;
    // Shared with a running batch, which keeps the tables it started with.
    std::shared_ptr<const assessment::TableCache> tables_;
    std::vector<assessment::InstalledTable> listedTables_;
    std::unique_ptr<SiteIndexFan> fan_;
    QChartView* fanView_ = nullptr;
    QStringList batchFiles_;  // the batch's input, output and sums, as shown
    QWidget* refusedField_ = nullptr;
    QString refusedFieldTip_;  // its own tooltip, given back when the mark goes
    QPalette refusedFieldPalette_;
    bool loading_ = false;
    bool coefficientsChanged_ = false;
    BatchRunner batch_;
};

}  // namespace vovazed::ui
