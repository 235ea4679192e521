/*
 * Paints two charts side by side: the share of right answers over time as a line, and the mistakes
 * by kind as horizontal bars. The widget keeps a copy of the figures and passes them to
 * drawRecordChart on each paint. Spacing is measured from the painter's font on its own device, so
 * the layout follows the resolution of a screen or a printer alike.
 */
#include "kiroku/RecordChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kRight(40, 140, 60), kMistake(210, 90, 40), kAxis(90, 90, 90), kGrid(220, 220, 220);

void drawTitle(QPainter& p, const QRectF& r, const QString& text) {
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
}

// Expects the days in ascending order, since the first and last entries set the ends of the time
// axis.
void drawRightByDay(QPainter& p, const QRectF& box, const QList<DayFigures>& days) {
    const qreal line = QFontMetricsF(p.font(), p.device()).height();
    drawTitle(p, box, QStringLiteral("正解の割合（日ごと）"));
    const qreal labelWidth =
        QFontMetricsF(p.font(), p.device()).horizontalAdvance(QStringLiteral("100%")) + line / 2;
    // Leaves one and a half lines above for the title and as much below for the dates.
    const QRectF plot(box.left() + labelWidth, box.top() + line * 1.5,
                      box.width() - labelWidth - line / 2, box.height() - line * 3);
    if (plot.width() <= 0 || plot.height() <= 0) return;
    for (int pc = 0; pc <= 100; pc += 25) {
        const qreal y = plot.bottom() - plot.height() * pc / 100.0;
        p.setPen(pc == 0 ? kAxis : kGrid);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kAxis);
        p.drawText(QRectF(box.left(), y - line / 2, labelWidth - line / 4, line),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(pc));
    }
    p.setPen(kAxis);
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    if (days.isEmpty()) {
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("記録がありません"));
        return;
    }
    const qint64 first = days.front().day.toJulianDay(), last = days.back().day.toJulianDay();
    // At least 1, so that entries sharing a single date do not divide by zero.
    const qreal span = std::max<qint64>(1, last - first);
    // Days are placed by calendar distance, not by position in the list: for the 1st, 2nd and 11th
    // the span is 10, and the points stand at 0, 1/10 and the full width. A lone day goes in the
    // middle. 14 right of 20 answered lies at 70% of the height, and a day with no answers lies on
    // the axis.
    auto at = [&](const DayFigures& d) {
        const qreal x = days.size() == 1
                            ? plot.center().x()
                            : plot.left() + plot.width() * (d.day.toJulianDay() - first) / span;
        const qreal share = d.answered > 0 ? qreal(d.right) / d.answered : 0;
        return QPointF(x, plot.bottom() - plot.height() * share);
    };
    QPainterPath path;
    path.moveTo(at(days.front()));
    for (const DayFigures& d : days)
        path.lineTo(at(d));
    p.setPen(QPen(kRight, std::max<qreal>(1, line / 8)));
    // With a brush set, drawPath would also fill the area enclosed by the line.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(kRight);
    // Dots scale with the font but stay visible in small print. Beyond 60 days they are left out
    // and the line stands alone.
    const qreal dot = std::max<qreal>(1.5, line / 7);
    if (days.size() <= 60)
        for (const DayFigures& d : days)
            p.drawEllipse(at(d), dot, dot);
    p.setPen(kAxis);
    const QRectF under(plot.left(), plot.bottom() + line / 4, plot.width(), line);
    p.drawText(under, Qt::AlignLeft, days.front().day.toString(QStringLiteral("M/d")));
    if (days.size() > 1)
        p.drawText(under, Qt::AlignRight, days.back().day.toString(QStringLiteral("M/d")));
}

// Entry 0 of the counts is skipped throughout, so kind m stands in row m - 1.
void drawMistakes(QPainter& p, const QRectF& box, const std::array<int, kMistakes>& counts) {
    const qreal line = QFontMetricsF(p.font(), p.device()).height();
    drawTitle(p, box, QStringLiteral("まちがいの種類"));
    qreal nameWidth = 0;
    for (int m = 1; m < kMistakes; ++m)
        nameWidth =
            std::max(nameWidth, QFontMetricsF(p.font(), p.device())
                                    .horizontalAdvance(mistakeName(static_cast<Mistake>(m))));
    nameWidth += line / 2;
    const qreal countWidth =
        QFontMetricsF(p.font(), p.device()).horizontalAdvance(QStringLiteral("00000"));
    const QRectF plot(box.left() + nameWidth, box.top() + line * 1.5,
                      box.width() - nameWidth - countWidth, box.height() - line * 1.5);
    if (plot.width() <= 0 || plot.height() <= 0) return;
    // The longest bar fills the plot and the others are in proportion: with counts 8 and 2, the
    // second is a quarter as long. The floor of 1 avoids dividing by zero when there are no
    // mistakes.
    const int most = std::max(1, *std::max_element(counts.begin() + 1, counts.end()));
    // Rows shrink to fit a low box but do not grow past 1.6 lines in a tall one.
    const qreal row = std::min(plot.height() / (kMistakes - 1), line * 1.6);
    for (int m = 1; m < kMistakes; ++m) {
        const qreal y = plot.top() + row * (m - 1);
        p.setPen(Qt::black);
        p.drawText(QRectF(box.left(), y, nameWidth - line / 4, row),
                   Qt::AlignRight | Qt::AlignVCenter, mistakeName(static_cast<Mistake>(m)));
        const qreal w = plot.width() * counts[m] / most;
        p.setPen(Qt::NoPen);
        p.setBrush(kMistake);
        p.drawRect(QRectF(plot.left(), y + row * 0.2, w, row * 0.6));
        p.setPen(Qt::black);
        // The count follows the end of its bar. The width set aside beside the plot keeps room for
        // it even after the longest bar.
        p.drawText(QRectF(plot.left() + w + line / 4, y, countWidth + plot.width() - w, row),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(counts[m]));
    }
    p.setPen(kAxis);
    p.drawLine(plot.topLeft(), QPointF(plot.left(), plot.top() + row * (kMistakes - 1)));
}

} // namespace

void drawRecordChart(QPainter& p, const QRectF& r, const Figures& f) {
    // The caller's pen, brush and render hints come back at restore, as both charts change them.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal gap = QFontMetricsF(p.font(), p.device()).height();
    const qreal half = (r.width() - gap) / 2;
    drawRightByDay(p, QRectF(r.left(), r.top(), half, r.height()), f.days);
    drawMistakes(p, QRectF(r.left() + half + gap, r.top(), half, r.height()), f.mistakes);
    p.restore();
}

RecordChart::RecordChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("recordChart"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The charts write in black and dark grey, so the background is fixed to white whatever the
    // system's colours are.
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Copies the figures, so the caller's may change or go away afterwards; update() only schedules
// the repaint.
void RecordChart::setFigures(const Figures& f) {
    figures_ = f;
    update();
}

void RecordChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal margin = fontMetrics().height() / 2.0;
    drawRecordChart(p, QRectF(rect()).adjusted(margin, margin, -margin, -margin), figures_);
}
