#include "idioms/ScaledMessageBox.h"

#include "idioms/Hdc.h"
#include "widgets/Scale.h"
#include "core/linebreak.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

namespace {
QLabel* textLabel(const QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// Qt's own limit for one line of a box's text on `screen` (QMessageBox's soft limit).
int softLimit(const QScreen* screen) {
    return screen ? std::min(screen->availableGeometry().width() / 2, 500) : 500;
}
} // namespace

void ScaledMessageBox::setScale(double s) {
    scale_ = s;
    applyScale(this, s);
    if (s == 1.0) return;
    // The lines are the ones the text has at scale 1, broken where Japanese breaks; the
    // label no longer wraps.
    if (QLabel* label = textLabel(*this)) {
        const QFontMetricsF fm(defaultFont());
        const QStringList at1 = breakLines(text(), softLimit(screen()), [&fm](QStringView t) {
            return fm.horizontalAdvance(t.toString());
        });
        label->setWordWrap(false);
        label->setText(at1.join(QLatin1Char('\n')));
    }
    // The style's icons hold no picture above 32 pixels, and an icon never enlarges its own:
    // the largest is enlarged smoothly to the scaled size.
    QStyle::StandardPixmap standard;
    switch (icon()) {
    case Question:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    case Warning:
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case Information:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case Critical:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    default:
        return;
    }
    // The icon as large as the scale makes the one Qt shows at scale 1.
    const QIcon base = QApplication::style()->standardIcon(standard);
    const int at1 = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QSize shownAt1 = base.actualSize(QSize(at1, at1));
    const double dpr = devicePixelRatioF();
    const QSize device(qRound(shownAt1.width() * scale_ * dpr),
                       qRound(shownAt1.height() * scale_ * dpr));
    QPixmap pm = base.pixmap(device);
    if (pm.size() != device) pm = pm.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(dpr);
    setIconPixmap(pm);
}

QStringList ScaledMessageBox::lines() const {
    const QLabel* label = textLabel(*this);
    if (!label) return {};
    if (!label->wordWrap()) return label->text().split(QLatin1Char('\n'));
    return breakLines(label->text(), label->contentsRect().width(), [label](QStringView t) {
        return label->fontMetrics().horizontalAdvance(t.toString());
    });
}

void ScaledMessageBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);
    if (scale_ == 1.0) return;
    fitLines();
}

void ScaledMessageBox::fitLines() {
    // Qt sized the box for a wrapped label: it takes the size its lines need.
    if (QLabel* label = textLabel(*this); label && label->wordWrap()) label->setWordWrap(false);
    layout()->activate();
    const QSize want = layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize());
    if (size() != want || minimumSize() != want || maximumSize() != want)
        setFixedSize(want.width(), want.height());
}

bool ScaledMessageBox::event(QEvent* e) {
    if (scale_ == 1.0 || e->type() != QEvent::LayoutRequest) return QMessageBox::event(e);
    const bool done = QDialog::event(e); // the box's own sizing left out
    fitLines();
    return done;
}
