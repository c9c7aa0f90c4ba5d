// The printed series: a title (program, species, site index, stocking level, date) and the
// table of the visible columns, on as many A4 pages as its rows need; landscape when the table
// is too wide for a portrait page, with smaller type when it is too wide even for landscape.
#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>

#include "series/series_report.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace vovazed::ui {

class SeriesDocument {
  public:
    SeriesDocument(const RunRequest& request, const SeriesGrid& grid, QDate date, DecimalMark mark);

    // "Drevina: Smrek   Bonita: 30   ZU: 2.2"
    QString Heading() const;
    // "Dátum: 1. 3. 2024"
    QString DateLine() const;

    // Portrait unless the table at its normal type size is wider than a portrait A4 page with
    // the document's margins on `device`.
    QPageLayout::Orientation PreferredOrientation(const QPaintDevice& device) const;

    // A4, the document's margins and its preferred orientation.
    void SetUpPage(QPagedPaintDevice& device) const;

    // Paints every page on a device whose page is already set up; returns the page count.
    // Throws std::runtime_error when painting cannot start.
    int Paint(QPagedPaintDevice& device) const;

    // The pages Paint gives on a device whose page is already set up.
    int PageCount(const QPagedPaintDevice& device) const;

    // Paints every page with a painter already active on the device, the first on its current
    // page, as pages firstPage, firstPage + 1, ... of a document of totalPages (for longer
    // documents made of several series). Returns the page count; throws std::runtime_error
    // when a new page cannot start.
    int PaintPages(QPainter& painter, QPagedPaintDevice& device, int firstPage,
                   int totalPages) const;

    // A column's title as the table's header wraps it: at blanks and after a dot
    // ("celk.produkcia HBK"), never inside a unit ("[ks/ha]").
    static QString WrappableTitle(int column);

    // "Vovazed ider z rastových tabuliek", the title of every page.
    static QString Title();

  private:
    struct Layout;
    Layout Measure(const QPagedPaintDevice& device) const;

    RunRequest request_;
    SeriesGrid grid_;
    QDate date_;
    DecimalMark mark_;
    std::vector<int> columns_;
};

// Sets up a PDF writer for the document and paints it into `path`. Throws ReportFileError
// naming the file; an existing file is then left as it was.
void WriteSeriesPdf(const QString& path, const SeriesDocument& document);

}  // namespace vovazed::ui
