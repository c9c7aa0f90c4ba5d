/*
 * Builds a row of tool buttons, draws their icons from simple shapes and decides which of them can
 * be pressed. The Button value ties it together: the same number selects the row in kButtons, the
 * slot in buttons_, the glyph, and the value sent with the clicked signal. The buttons start
 * disabled, and the owner has to call UpdateButtons whenever the table or the current record
 * changes.
 */
#include "ui/record_navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "ui/glyphs.h"

namespace vovazed::ui {

namespace {

struct ButtonText {
    const char* objectName;
    const char* hint;
};

// The rows must stay in the order of RecordNavigator::Button, because the constructor casts the
// index to that type. Swapping two rows would exchange their names and hints but not their glyphs
// or signals.
constexpr std::array<ButtonText, RecordNavigator::kButtonCount> kButtons{{
    {"First", "Prvý záznam"},
    {"Prior", "Predchádzajúci záznam"},
    {"Next", "Ďalší záznam"},
    {"Last", "Posledný záznam"},
    {"Insert", "Vložiť záznam"},
    {"Delete", "Zrušiť záznam"},
    {"Edit", "Upraviť záznam"},
    {"Post", "Potvrdiť editáciu"},
    {"Cancel", "Zrušiť editáciu"},
    {"Refresh", "Obnoviť údaje"},
}};

// The glyph of each button on the 16 x 16 grid.
void DrawGlyph(QPainter& p, RecordNavigator::Button button) {
    // A triangle centred on y = 8 that points from baseX towards tipX: (5, 12) points left, (11,
    // 4) points right.
    const auto sideways = [&](qreal tipX, qreal baseX) {
        Fill(p, {{tipX, 8}, {baseX, 3}, {baseX, 13}});
    };
    switch (button) {
        case RecordNavigator::kFirst:
            Fill(p, Bar(3, 3, 2, 10));
            sideways(5, 12);
            break;
        case RecordNavigator::kPrior:
            sideways(5, 11);
            break;
        case RecordNavigator::kNext:
            sideways(11, 5);
            break;
        case RecordNavigator::kLast:
            sideways(11, 4);
            Fill(p, Bar(11, 3, 2, 10));
            break;
        case RecordNavigator::kInsert:
            Fill(p, Bar(7, 3, 2, 10));
            Fill(p, Bar(3, 7, 10, 2));
            break;
        case RecordNavigator::kDelete:
            Fill(p, Bar(3, 7, 10, 2));
            break;
        case RecordNavigator::kEdit:
            Fill(p, {{8, 3}, {13, 12}, {3, 12}});
            break;
        case RecordNavigator::kPost:
            p.drawPolyline(QPolygonF({{3, 8}, {6.5, 12}, {13, 4}}));
            break;
        case RecordNavigator::kCancel:
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case RecordNavigator::kRefresh:
            // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The
            // arc starts at the top (90) and sweeps 270 degrees to three o'clock, leaving the
            // upper right quarter open for the arrowhead.
            p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
            Fill(p, {{8, 1}, {11, 3}, {8, 5.5}});
            break;
    }
}

}  // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        const auto which = static_cast<Button>(i);
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kButtons[i].objectName));
        button->setToolTip(QString::fromUtf8(kButtons[i].hint));
        button->setIconSize(QSize(16, 16));
        // A click leaves the keyboard focus where it was, for example in the grid.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(button);
        // The button's value is captured by copy, so each connection keeps its own after the loop
        // moves on.
        connect(button, &QToolButton::clicked, this, [this, which] { emit clicked(which); });
        buttons_[i] = button;
    }
    DrawIcons();
    UpdateButtons(false, -1, 0);
}

void RecordNavigator::DrawIcons() {
    for (int i = 0; i < kButtonCount; ++i) {
        const auto which = static_cast<Button>(i);
        buttons_[i]->setIcon(GlyphIcon([which](QPainter& p) { DrawGlyph(p, which); }, palette()));
    }
}

void RecordNavigator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Glyphs in the colours of the palette in use, a dark one too.
    if (event->type() == QEvent::PaletteChange) DrawIcons();
}

QToolButton* RecordNavigator::ButtonAt(Button button) const {
    return buttons_[button];
}

void RecordNavigator::UpdateButtons(bool tableOpen, int current, int count) {
    // With 5 records, record 0 allows only forward moves and record 4 only backward ones, as 4 < 4
    // fails. With no current record (-1) or an empty table neither direction is enabled.
    const bool back = tableOpen && current > 0;
    const bool forward = tableOpen && current >= 0 && current < count - 1;
    buttons_[kFirst]->setEnabled(back);
    buttons_[kPrior]->setEnabled(back);
    buttons_[kNext]->setEnabled(forward);
    buttons_[kLast]->setEnabled(forward);
    for (const Button edit : {kInsert, kDelete, kEdit, kPost, kCancel})
        buttons_[edit]->setEnabled(false);
    buttons_[kRefresh]->setEnabled(tableOpen);
}

}  // namespace vovazed::ui
