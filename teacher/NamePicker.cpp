#include "teacher/NamePicker.h"

#include "widgets/Scale.h"

#include <QGridLayout>
#include <QFontMetrics>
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
    columns_ = std::clamp(static_cast<int>(std::ceil(std::sqrt(count))), 1, 6);
    const QSize size(static_cast<int>(kButtonWidth * scale),
                     static_cast<int>(kButtonHeight * scale));
    auto add = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setMinimumSize(size);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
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
    add(QStringLiteral("なまえなし"), QString());
    applyScale(this, scale);
    // Twice the dialog's text; the scaled font is sized in pixels (its point size is -1).
    QFont big = scaledFont(scale);
    if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 2);
    else
        big.setPointSizeF(big.pointSizeF() * 2);
    title->setFont(big);
    // A long name is cut to three buttons' width, whole in its tooltip.
    const QFontMetrics fm(big);
    for (QPushButton* b : buttons_) {
        b->setFont(big);
        const QString whole = b->text();
        const QString cut = fm.elidedText(whole, Qt::ElideRight, size.width() * 3);
        if (cut != whole) {
            b->setText(cut);
            b->setToolTip(whole);
        }
        b->installEventFilter(this);
    }
    if (!buttons_.isEmpty()) buttons_.front()->setFocus();
}

void NamePickerDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Shown with its focus frame, so that Enter never presses a name the child cannot see.
    if (!buttons_.isEmpty() && (!focusWidget() || focusWidget() == buttons_.front()))
        buttons_.front()->setFocus(Qt::TabFocusReason);
    // A focus given before the window is active draws no frame until a key moves it: say that
    // the keyboard has it (a click of the mouse takes it back, as anywhere).
    setAttribute(Qt::WA_KeyboardFocusChange);
}

bool NamePickerDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress &&
        buttons_.contains(qobject_cast<QPushButton*>(watched)) &&
        navigate(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(watched, e);
}

void NamePickerDialog::keyPressEvent(QKeyEvent* e) {
    if (!navigate(e->key())) QDialog::keyPressEvent(e);
}

bool NamePickerDialog::navigate(int key) {
    // The arrows move through the grid as the buttons stand, by rows and columns; Enter and
    // Space press one.
    const int at = static_cast<int>(buttons_.indexOf(qobject_cast<QPushButton*>(focusWidget())));
    int step = 0;
    switch (key) {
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
        return true;
    default:
        return false;
    }
    const int n = static_cast<int>(buttons_.size());
    int to = at < 0 ? 0 : at + step;
    // Up and down keep the column: past the last row's end they stay where they are.
    if (to < 0 || to >= n) to = (step == 1 || step == -1) ? std::clamp(to, 0, n - 1) : at;
    if (to >= 0) buttons_[to]->setFocus(Qt::TabFocusReason);
    return true;
}

std::optional<QString> QtNamePicker::pick(QWidget* owner, const QStringList& names, double scale) {
    NamePickerDialog d(owner, names, scale);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.picked();
}
