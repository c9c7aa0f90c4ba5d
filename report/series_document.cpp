/*
 * Lays out one table of computed series on A4 pages and draws it on a paged paint device, either a
 * printer-like device or a PDF. Sizes are measured first: the font, column widths and rows per
 * page follow from the device's resolution and page area. The painting code then repeats the same
 * measurement, so a page count taken beforehand matches the pages drawn as long as the device's
 * settings stay unchanged. The page therefore has to be set up before pages are counted or
 * painted. Painting failures travel as std::runtime_error, and the PDF writer turns them into a
 * reason text for the file writer.
 */
#include "report/series_document.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "report/report_files.h"

namespace vovazed::ui {

namespace {

constexpr double kTablePoints = 9;
constexpr double kSmallestTablePoints = 4;
constexpr double kMarginMm = 15;
constexpr QChar kBreakOpportunity(0x200B);  // zero width space
constexpr QChar kWordJoiner(0x2060);        // no break here

QString DocumentTitle() {
    return QStringLiteral("Vovazed ider z rastových tabuliek");
}

QFont DocumentFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont TitleFont() {
    return DocumentFont(13, true);
}
QFont HeadingFont() {
    return DocumentFont(10, true);
}
QFont FooterFont() {
    return DocumentFont(8);
}

}  // namespace

// Marks where a title may wrap: after a dot that is followed directly by text, and not after a
// slash. The walk goes from the end to the start, so an insertion at i shifts only characters
// already visited. "a.b" gains a break opportunity before "b", while "a. b" is left alone because
// its space already allows a break. An empty title skips the loop.
QString SeriesDocument::WrappableTitle(int column) {
    QString title = QString::fromStdString(ColumnTitle(column));
    for (qsizetype i = title.size() - 1; i > 0; --i) {
        if (title[i - 1] == u'.' && title[i] != u' ') title.insert(i, kBreakOpportunity);
        // A unit stays whole: "[ks/ha]" never breaks after its slash.
        if (title[i - 1] == u'/') title.insert(i, kWordJoiner);
    }
    return title;
}

namespace {

// A cell the model could not give shows a dash, as the chart shows a gap.
QString CellQText(const SeriesGrid& grid, int row, int column, DecimalMark mark) {
    return QString::fromStdString(ReportCellText(grid, row, column, mark, "–"));
}

// Lengths are in the device's pixels. The widths run parallel to the measured columns and include
// the padding on both sides; `width` is their sum.
struct TableLayout {
    QFont font;
    QFont bold;
    double pad = 0;
    std::vector<double> widths;
    double width = 0;
    double headerHeight = 0;
    double rowHeight = 0;
};

// Each column as wide as its widest number or the longest word of its title.
TableLayout MeasureTable(const SeriesGrid& grid, int rows, const std::vector<int>& columns,
                         DecimalMark mark, double points, const QPaintDevice& device) {
    TableLayout t;
    t.font = DocumentFont(points);
    t.bold = DocumentFont(points, true);
    // The metrics are bound to the device because a point size gives different pixel lengths at a
    // printer's resolution than on a screen.
    const QFontMetricsF plain(t.font, &device);
    const QFontMetricsF bold(t.bold, &device);
    t.pad = plain.averageCharWidth() * 0.6;
    // Splits at the same two characters at which a title may wrap, so no piece that must stay
    // whole is wider than its column.
    const QRegularExpression wordBreak(QStringLiteral("[ \u200B]"));
    for (int c : columns) {
        double w = 0;
        for (const QString& word :
             SeriesDocument::WrappableTitle(c).split(wordBreak, Qt::SkipEmptyParts))
            w = std::max(w, bold.horizontalAdvance(word));
        for (int r = 0; r < rows; ++r)
            w = std::max(w, plain.horizontalAdvance(CellQText(grid, r, c, mark)));
        // The extra pixel and the rounding up keep a word from wrapping through a rounding
        // difference: text of 40.3 with padding 3 gives 47.3, so the column becomes 48.
        w = std::ceil(w + 2 * t.pad + 1);
        t.widths.push_back(w);
        t.width += w;
        // The title is wrapped in the column's final inner width, with practically unlimited
        // height, to learn how tall it gets. The tallest title sets the header height for all
        // columns.
        const QRectF title =
            bold.boundingRect(QRectF(0, 0, w - 2 * t.pad, 1e9), Qt::TextWordWrap | Qt::AlignHCenter,
                              SeriesDocument::WrappableTitle(c));
        t.headerHeight = std::max(t.headerHeight, title.height() + 2 * t.pad);
    }
    t.rowHeight = std::ceil(plain.height() + t.pad);
    return t;
}

double PixelsPerPoint(const QPaintDevice& device) {
    return device.logicalDpiY() / 72.0;
}

}  // namespace

SeriesDocument::SeriesDocument(const RunRequest& request, const SeriesGrid& grid, QDate date,
                               DecimalMark mark)
    : request_(request),
      grid_(grid),
      date_(date),
      mark_(mark),
      columns_(VisibleColumns(request.characteristics)) {}

QString SeriesDocument::Heading() const {
    return QString::fromStdString(SeriesHeadingLine(request_, mark_));
}

QString SeriesDocument::DateLine() const {
    return QStringLiteral("Dátum: %1. %2. %3")
        .arg(date_.day())
        .arg(date_.month())
        .arg(date_.year());
}

// Measures at the full table size, before any shrinking, so a table turns to landscape first and
// is made smaller only if that is still too narrow. A table exactly as wide as the portrait area
// stays portrait.
QPageLayout::Orientation SeriesDocument::PreferredOrientation(const QPaintDevice& device) const {
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                               QPageLayout::Millimeter);
    const TableLayout t =
        MeasureTable(grid_, ComputedRows(request_), columns_, mark_, kTablePoints, device);
    return t.width > portrait.paintRectPixels(device.logicalDpiX()).width() ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait;
}

void SeriesDocument::SetUpPage(QPagedPaintDevice& device) const {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                          QPageLayout::Millimeter);
    device.setPageOrientation(PreferredOrientation(device));
}

QString SeriesDocument::Title() {
    return DocumentTitle();
}

// Both the rows per page and the page count are at least 1, so a table without rows still yields a
// page with its header.
struct SeriesDocument::Layout {
    TableLayout table;
    int rows = 0;
    int rowsPerPage = 1;
    int pages = 1;
};

SeriesDocument::Layout SeriesDocument::Measure(const QPagedPaintDevice& device) const {
    Layout l;
    l.rows = ComputedRows(request_);
    const double width = device.width();
    l.table = MeasureTable(grid_, l.rows, columns_, mark_, kTablePoints, device);
    // Shrinks the font in proportion to the excess: 9 points for a table 1200 wide on a page 1000
    // wide gives 9 * 1000 / 1200 * 0.98 = 7.35. Text widths and rounded columns don't scale
    // exactly, hence the 2 percent reserve and the repeated passes. At the smallest size the loop
    // ends, since another pass would measure the same table.
    for (int i = 0; i < 8 && l.table.width > width; ++i) {
        const double points = std::max(kSmallestTablePoints,
                                       l.table.font.pointSizeF() * width / l.table.width * 0.98);
        l.table = MeasureTable(grid_, l.rows, columns_, mark_, points, device);
        if (points == kSmallestTablePoints) break;
    }
    const double pt = PixelsPerPoint(device);
    const double titleHeight = QFontMetricsF(TitleFont(), &device).height();
    const double headingHeight = QFontMetricsF(HeadingFont(), &device).height();
    const double footerHeight = QFontMetricsF(FooterFont(), &device).height();
    const double gap = 6 * pt;
    // PaintPages computes the same table top; change both together, or the rows no longer match
    // the space reserved here.
    const double tableTop = titleHeight + headingHeight + 2 * gap;
    const double bodyHeight =
        device.height() - tableTop - l.table.headerHeight - footerHeight - gap;
    // Only whole rows count, and at least one, which also keeps the division below valid when the
    // header leaves no room.
    l.rowsPerPage = std::max(1, static_cast<int>(bodyHeight / l.table.rowHeight));
    // Rounds up: 65 rows at 30 per page give (65 + 29) / 30 = 3 pages.
    l.pages = std::max(1, (l.rows + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

int SeriesDocument::PageCount(const QPagedPaintDevice& device) const {
    return Measure(device).pages;
}

// Counts the pages before painting starts because each footer names the total. Ending the painter
// is checked too, since a device may fail only when it finishes its output.
int SeriesDocument::Paint(QPagedPaintDevice& device) const {
    const int pages = PageCount(device);
    QPainter p;
    if (!p.begin(&device)) throw std::runtime_error("tlač sa nedá začať");
    PaintPages(p, device, 1, pages);
    if (!p.end()) throw std::runtime_error("tlač sa nedá dokončiť");
    return pages;
}

// Expects a painter already active on `device`. The first page number and the total affect only
// the footers, so this table can be part of a longer print run: with 3 pages, a first page of 4
// and a total of 10, the footers count 4, 5 and 6 of 10. Returns the number of pages drawn.
int SeriesDocument::PaintPages(QPainter& p, QPagedPaintDevice& device, int firstPage,
                               int totalPages) const {
    // The painter's origin is the top left corner of the area within the margins.
    const QRectF page(0, 0, device.width(), device.height());
    const double pt = PixelsPerPoint(device);
    const Layout layout = Measure(device);
    const TableLayout& table = layout.table;
    const int rows = layout.rows;
    const int rowsPerPage = layout.rowsPerPage;
    const int pages = layout.pages;

    const QFont titleFont = TitleFont();
    const QFont headingFont = HeadingFont();
    const QFont dateFont = DocumentFont(10);
    const QFont footerFont = FooterFont();
    const double titleHeight = QFontMetricsF(titleFont, &device).height();
    const double headingHeight = QFontMetricsF(headingFont, &device).height();
    const double footerHeight = QFontMetricsF(footerFont, &device).height();
    const double gap = 6 * pt;
    const double tableTop = titleHeight + headingHeight + 2 * gap;

    const QPen line(Qt::black, 0.6 * pt);
    const QPen thinLine(Qt::gray, 0.3 * pt);
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        // The first page is already open when painting begins; asking for a new one there would
        // leave a blank sheet in front.
        if (pageIndex > 0 && !device.newPage())
            throw std::runtime_error("nová strana sa nedá začať");
        double y = 0;
        p.setPen(Qt::black);
        p.setFont(titleFont);
        p.drawText(QRectF(0, y, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   DocumentTitle());
        y += titleHeight + gap;
        p.setFont(headingFont);
        p.drawText(QRectF(0, y, page.width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   Heading());
        p.setFont(dateFont);
        p.drawText(QRectF(0, y, page.width(), headingHeight), Qt::AlignRight | Qt::AlignVCenter,
                   DateLine());
        y = tableTop;

        // Column titles on every page.
        p.setFont(table.bold);
        // Filled before the titles and lines are drawn, so that they stay visible on top of the
        // grey.
        p.fillRect(QRectF(0, y, table.width, table.headerHeight), QColor(230, 230, 230));
        double x = 0;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            p.drawText(QRectF(x + table.pad, y + table.pad, table.widths[i] - 2 * table.pad,
                              table.headerHeight - 2 * table.pad),
                       Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignVCenter,
                       SeriesDocument::WrappableTitle(columns_[i]));
            x += table.widths[i];
        }
        const double bodyTop = y + table.headerHeight;

        // With 65 rows at 30 per page, the third page starts at row 60 and ends before min(65, 90)
        // = 65.
        const int first = pageIndex * rowsPerPage;
        const int last = std::min(rows, first + rowsPerPage);
        p.setFont(table.font);
        for (int r = first; r < last; ++r) {
            const double rowTop = bodyTop + (r - first) * table.rowHeight;
            x = 0;
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                p.drawText(
                    QRectF(x + table.pad, rowTop, table.widths[i] - 2 * table.pad, table.rowHeight),
                    Qt::AlignRight | Qt::AlignVCenter, CellQText(grid_, r, columns_[i], mark_));
                x += table.widths[i];
            }
            // Thin lines go only between rows, as the frame closes the last one. The pen returns
            // to black because the next row's text is drawn with it.
            if (r + 1 < last) {
                p.setPen(thinLine);
                p.drawLine(QPointF(0, rowTop + table.rowHeight),
                           QPointF(table.width, rowTop + table.rowHeight));
                p.setPen(Qt::black);
            }
        }
        // Follows the rows really drawn, so the frame on a short last page ends below its last
        // row, and without rows it encloses just the header.
        const double bottom = bodyTop + (last - first) * table.rowHeight;
        p.setPen(line);
        p.drawRect(QRectF(0, y, table.width, bottom - y));
        p.drawLine(QPointF(0, bodyTop), QPointF(table.width, bodyTop));
        x = 0;
        // Separators stand between columns only. Comparing i + 1 with the size also avoids an
        // unsigned wrap-around when there are no columns.
        for (std::size_t i = 0; i + 1 < columns_.size(); ++i) {
            x += table.widths[i];
            p.drawLine(QPointF(x, y), QPointF(x, bottom));
        }

        p.setPen(Qt::black);
        p.setFont(footerFont);
        p.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight),
                   Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("Strana %1 z %2").arg(firstPage + pageIndex).arg(totalPages));
    }
    return pages;
}

// The PDF is produced into the memory buffer that WriteFileSafely supplies. The writer lives
// inside the lambda, so it is destroyed before that content goes to disk.
void WriteSeriesPdf(const QString& path, const SeriesDocument& document) {
    WriteFileSafely(path, [&](QIODevice& file) -> QString {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Vovazed ider"));
        writer.setTitle(document.Heading());
        document.SetUpPage(writer);
        try {
            document.Paint(writer);
        } catch (const std::runtime_error& e) {
            // A non-empty reason makes WriteFileSafely throw ReportFileError before it touches the
            // target, so the caller sees one error type for painting and writing failures.
            return QString::fromStdString(e.what());
        }
        return {};
    });
}

}  // namespace vovazed::ui
