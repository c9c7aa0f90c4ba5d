// A record navigator: ten buttons with hints in one row. It only shows and reports; the
// dialog that owns the table acts on the clicks.
#pragma once

#include <QWidget>

#include <array>

class QToolButton;

namespace vovazed::ui {

class RecordNavigator : public QWidget {
    Q_OBJECT
  public:
    enum Button { kFirst, kPrior, kNext, kLast, kInsert, kDelete, kEdit, kPost, kCancel, kRefresh };
    static constexpr int kButtonCount = 10;

    explicit RecordNavigator(QWidget* parent = nullptr);

    QToolButton* ButtonAt(Button button) const;

    // Enables the moves that lead somewhere from `current` (0-based, -1 for none) among
    // `count` records, and refresh while a table is open. The table is read-only, so the
    // buttons that change data stay disabled.
    void UpdateButtons(bool tableOpen, int current, int count);

  signals:
    void clicked(vovazed::ui::RecordNavigator::Button button);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void DrawIcons();
    std::array<QToolButton*, kButtonCount> buttons_{};
};

}  // namespace vovazed::ui
