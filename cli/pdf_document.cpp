/*
 * Draws a PDF job into a byte array in two passes over the same documents. The first pass counts
 * every document's pages, so that each series' first page and the total are known before anything
 * is painted; the second paints the contents pages, if the job is a book, and then the series in
 * order. Both passes measure against one writer, whose page must be set up before Contents or
 * PageCount uses it. A failure to start, continue or finish the printing is thrown as a
 * runtime_error.
 */
#include "cli/pdf_document.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "report/series_document.h"

namespace vovazed::cli {

namespace {

// The style hint lets Qt pick another sans serif face where no family of this name is installed.
QFont BookFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The species and the stocking level the book's series share: the heading of the first
// series without its site index.
QString BookHeading(const RunRequest& first, DecimalMark mark) {
    QStringList items;
    // The label is compared exactly, colon included, so it has to stay equal to the one
    // SeriesHeading gives; otherwise the first series' site index would stand in the heading of
    // the whole book.
    for (const HeadingItem& item : SeriesHeading(first, mark))
        if (item.label != "Bonita:") items << QString::fromStdString(item.label + " " + item.value);
    return items.join(QStringLiteral("   "));
}

// The contents pages: title, heading and "Obsah", then "Bonita: S ... strana P" per series.
class Contents {
  public:
    // Everything is measured in the writer's dots, so the page layout must be final by now. The
    // gap is 6 points: at 1200 dots per inch, 6 * 1200 / 72 = 100 dots. The width reads page_,
    // which is declared, and so initialized, before it.
    Contents(const PdfJob& job, const QPdfWriter& writer)
        : job_(job),
          page_(0, 0, writer.width(), writer.height()),
          gap_(6 * writer.logicalDpiY() / 72.0),
          titleHeight_(QFontMetricsF(TitleFont(), &writer).height()),
          lineHeight_(QFontMetricsF(LineFont(), &writer).height() * 1.4),
          // A column of 12 cm keeps a line's site index and page close together.
          width_(std::min(page_.width(), writer.logicalDpiX() / 25.4 * 120)) {
        // The same sum as Header returns: title, gap, two lines, gap. Change both together, or the
        // last lines run off the page or Pages() counts wrongly.
        const double top = titleHeight_ + gap_ + 2 * lineHeight_ + gap_;
        // At least one line, as Pages() and Paint() divide by this number.
        linesPerPage_ = std::max(1, static_cast<int>((page_.height() - top) / lineHeight_));
    }

    int Pages() const {
        const int n = static_cast<int>(job_.series.size());
        // Rounds up: with 40 lines a page, 41 series give (41 + 39) / 40 = 2 pages.
        return std::max(1, (n + linesPerPage_ - 1) / linesPerPage_);
    }

    // Needs a painter already begun on the writer, whose current page takes the first contents
    // page, and an entry in firstPages for each series.
    void Paint(QPainter& p, QPdfWriter& writer, const std::vector<int>& firstPages) const {
        double y = 0;
        for (std::size_t i = 0; i < job_.series.size(); ++i) {
            // Starts Pages() - 1 new pages in all, which keeps the page numbers computed
            // beforehand true.
            if (i % static_cast<std::size_t>(linesPerPage_) == 0) {
                if (i > 0 && !writer.newPage())
                    throw std::runtime_error("nová strana sa nedá začať");
                y = Header(p);
            }
            // One rectangle serves both texts: the site index at its left edge, the page at its
            // right.
            const QRectF line(0, y, width_, lineHeight_);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Bonita: %1").arg(job_.series[i].request.siteIndex));
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("strana %1").arg(firstPages[i]));
            y += lineHeight_;
        }
    }

  private:
    static QFont TitleFont() { return BookFont(13, true); }
    static QFont LineFont() { return BookFont(10); }

    // Returns where the lines start.
    double Header(QPainter& p) const {
        p.setFont(TitleFont());
        p.drawText(QRectF(0, 0, page_.width(), titleHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                   ui::SeriesDocument::Title());
        double y = titleHeight_ + gap_;
        p.setFont(BookFont(10, true));
        p.drawText(QRectF(0, y, page_.width(), lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                   BookHeading(job_.series.front().request, job_.mark));
        y += lineHeight_;
        p.drawText(QRectF(0, y, page_.width(), lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Obsah"));
        // The entries are drawn in this font, as Paint sets none itself.
        p.setFont(LineFont());
        return y + lineHeight_ + gap_;
    }

    // Held by reference, so the job must outlive the contents.
    const PdfJob& job_;
    QRectF page_;
    double gap_, titleHeight_, lineHeight_, width_;
    int linesPerPage_ = 1;
};

}  // namespace

QByteArray DrawPdfJob(const PdfJob& job) {
    // Title and page setup below take the first series without asking.
    if (job.series.empty()) throw std::runtime_error("no series to draw");
    std::vector<ui::SeriesDocument> documents;
    // Read once, so that a run across midnight dates every series alike.
    const QDate today = QDate::currentDate();
    for (const PdfSeries& s : job.series)
        documents.emplace_back(s.request, s.grid, today, job.mark);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Vovazed ider"));
        const bool book = job.kind == PdfJob::Kind::kBook;
        writer.setTitle(
            book ? QStringLiteral("%1 – %2").arg(ui::SeriesDocument::Title(),
                                                 BookHeading(job.series.front().request, job.mark))
                 : documents.front().Heading());
        // The series of a job show the same columns, so the first one's page suits all.
        documents.front().SetUpPage(writer);

        std::optional<Contents> contents;
        if (book) contents.emplace(job, writer);
        std::vector<int> firstPages;
        // With one contents page and series of 2 and 1 pages, the first pages are 2 and 4 and the
        // total is 4.
        int total = contents ? contents->Pages() : 0;
        for (const ui::SeriesDocument& d : documents) {
            firstPages.push_back(total + 1);
            total += d.PageCount(writer);
        }

        QPainter p;
        if (!p.begin(&writer)) throw std::runtime_error("tlač sa nedá začať");
        if (contents) contents->Paint(p, writer, firstPages);
        for (std::size_t i = 0; i < documents.size(); ++i) {
            // begin() has already opened the first page: a lone series uses it, while in a book
            // the contents have taken it.
            if ((i > 0 || book) && !writer.newPage())
                throw std::runtime_error("nová strana sa nedá začať");
            documents[i].PaintPages(p, writer, firstPages[i], total);
        }
        if (!p.end()) throw std::runtime_error("tlač sa nedá dokončiť");
    }
    return bytes;
}

}  // namespace vovazed::cli
