/*
 * Asks who is answering by laying out one button per name in a grid, with a last one for no name.
 * A click stores that button's name and accepts the dialog, and pick() turns the outcome into an
 * optional string. The button list is kept in grid order, which the arrow keys rely on to move by
 * index.
 */
#include "kiroku/NamePicker.h"

#include "platform/Scale.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// A child's finger needs a large target: 150 × 56 layout pixels, in a font twice the usual.
constexpr int kButtonWidth = 150, kButtonHeight = 56;
} // namespace

NamePickerDialog::NamePickerDialog(QWidget* owner, const QStringList& names, double scale)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("だれが こたえるの？"));
    setObjectName(QStringLiteral("namePicker"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("なまえを えらんでね"), this);
    column->addWidget(title);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    // Roughly square, at most six columns.
    const int count = static_cast<int>(names.size()) + 1;
    // The count includes the nameless button, so an empty list still gives one column. 30 names
    // make 31 buttons and 6 columns; 40 names would need 7, are held to 6, and the grid grows
    // downwards.
    columns_ = std::clamp(static_cast<int>(std::ceil(std::sqrt(count))), 1, 6);
    const QSize size(static_cast<int>(kButtonWidth * scale),
                     static_cast<int>(kButtonHeight * scale));
    auto add = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setMinimumSize(size);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        // The index is taken before the button is appended: with 6 columns the eighth button has
        // index 7 and stands in row 1, column 1.
        const int i = static_cast<int>(buttons_.size());
        grid->addWidget(b, i / columns_, i % columns_);
        connect(b, &QPushButton::clicked, this, [this, name] {
            picked_ = name;
            accept();
        });
        buttons_ << b;
    };
    for (const QString& n : names)
        add(n, n);
    // The empty name is a real answer, unlike a dismissed dialog, for which pick() returns
    // nullopt.
    add(QStringLiteral("なまえなし"), QString());
    applyScale(this, scale);
    QFont big = scaledFont(scale);
    big.setPointSizeF(big.pointSizeF() * 2);
    title->setFont(big);
    for (QPushButton* b : buttons_)
        b->setFont(big);
    if (!buttons_.isEmpty()) buttons_.front()->setFocus();
}

void NamePickerDialog::keyPressEvent(QKeyEvent* e) {
    // The arrows move through the grid as the buttons stand; Enter and Space press one.
    const int at = static_cast<int>(buttons_.indexOf(qobject_cast<QPushButton*>(focusWidget())));
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -columns_;
        break;
    case Qt::Key_Down:
        step = columns_;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (at >= 0) buttons_[at]->click();
        return;
    default:
        QDialog::keyPressEvent(e);
        return;
    }
    // Without a focused button, at is -1 and the first one gets the focus. Steps past either end
    // stop at the first or last button: with 14 buttons in 4 columns, Down from index 11 aims at
    // 15 and lands on 13.
    const int to = std::clamp(at < 0 ? 0 : at + step, 0, static_cast<int>(buttons_.size()) - 1);
    buttons_[to]->setFocus(Qt::TabFocusReason);
}

std::optional<QString> QtNamePicker::pick(QWidget* owner, const QStringList& names, double scale) {
    NamePickerDialog d(owner, names, scale);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.picked();
}
