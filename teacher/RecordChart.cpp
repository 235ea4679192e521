/*
 * Draws the record as two charts side by side: the share of right answers over the days, and a bar
 * for each kind of mistake. drawRecordChart splits the rectangle and hands one half to each chart;
 * the widget calls it from paintEvent with the figures it last got. Sizes come from the height of
 * the painter's font on its device, so the same code fits a window and a printed page, and the
 * font must be set before the call.
 */
#include "teacher/RecordChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kRight(40, 140, 60), kMistake(210, 90, 40), kOther(150, 150, 170), kAxis(90, 90, 90),
    kGrid(220, 220, 220);

void drawTitle(QPainter& p, const QRectF& r, const QString& text) {
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
}

void drawRightByDay(QPainter& p, const QRectF& box, const QList<DayFigures>& days) {
    const qreal line = QFontMetricsF(p.font(), p.device()).height();
    drawTitle(p, box, QStringLiteral("正解の割合（日ごと）"));
    const qreal labelWidth =
        QFontMetricsF(p.font(), p.device()).horizontalAdvance(QStringLiteral("100%")) + line / 2;
    // One and a half text lines stay free above for the title, and as much below for the dates.
    const QRectF plot(box.left() + labelWidth, box.top() + line * 1.5,
                      box.width() - labelWidth - line / 2, box.height() - line * 3);
    if (plot.width() <= 0 || plot.height() <= 0) return;
    for (int pc = 0; pc <= 100; pc += 25) {
        // y grows downwards, so shares are taken off the bottom: in a plot 200 high, 75% lies 150
        // above it.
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
    // The list must run from the earliest day to the latest, as its ends give the span. Days are
    // placed by date, not by index, so days without a record leave a gap: days 0, 3 and 10 stand
    // at the left edge, at 3/10 and at the right edge.
    const qint64 first = days.front().day.toJulianDay(), last = days.back().day.toJulianDay();
    // At least 1, since two ends on the same day would divide by zero.
    const qreal span = std::max<qint64>(1, last - first);
    auto xOf = [&](const QDate& day) {
        return days.size() == 1 ? plot.center().x()
                                : plot.left() + plot.width() * (day.toJulianDay() - first) / span;
    };
    auto at = [&](const DayFigures& d) {
        // A share from any figures stays on the plot (more right than answered cannot be drawn).
        const qreal share =
            d.answered > 0 ? std::clamp(qreal(d.right) / d.answered, qreal(0), qreal(1)) : 0;
        return QPointF(xOf(d.day), plot.bottom() - plot.height() * share);
    };
    QPainterPath path;
    path.moveTo(at(days.front()));
    for (const DayFigures& d : days)
        path.lineTo(at(d));
    p.setPen(QPen(kRight, std::max<qreal>(1, line / 8)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(kRight);
    const qreal dot = std::max<qreal>(1.5, line / 7);
    // A single day gives a path without length, so its dot is what shows; past 60 days the line is
    // drawn without dots.
    if (days.size() <= 60)
        for (const DayFigures& d : days)
            p.drawEllipse(at(d), dot, dot);
    // Dates under the axis: the first, the last and as many days between as fit, each under
    // its own place.
    p.setPen(kAxis);
    const QFontMetricsF fm(p.font(), p.device());
    const qreal gap = fm.horizontalAdvance(QStringLiteral("12/30")) + line;
    QList<qsizetype> shown{0};
    for (qsizetype i = 1; i < days.size(); ++i) {
        const qreal x = xOf(days[i].day);
        const bool last = i == days.size() - 1;
        if (last) {
            // With a gap of 50 and days at 0, 60 and 100, the label at 60 is dropped, being only
            // 40 from the last, and 0 and 100 stay. A last day too near even to the first gets no
            // label.
            while (shown.size() > 1 && x - xOf(days[shown.back()].day) < gap)
                shown.removeLast(); // the last day's label wins
            if (x - xOf(days[shown.back()].day) >= gap || shown.back() != 0) shown << i;
        } else if (x - xOf(days[shown.back()].day) >= gap) {
            shown << i;
        }
    }
    for (const qsizetype i : shown) {
        const QString text = days[i].day.toString(QStringLiteral("M/d"));
        const qreal x = xOf(days[i].day), w = fm.horizontalAdvance(text);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + line / 5));
        // Centred under the day, but pushed inwards at the box's edges; the inner max keeps the
        // upper bound from falling below the lower, which std::clamp does not allow.
        const qreal left = std::clamp(x - w / 2, box.left(), std::max(box.left(), box.right() - w));
        p.drawText(QRectF(left, plot.bottom() + line / 4, w + line, line), Qt::AlignLeft, text);
    }
}

// The bars: the named mistakes, then the wrong answers with no name and the time-outs, so that a
// child who answered nothing right never shows bars of nothing.
void drawMistakes(QPainter& p, const QRectF& box, const Figures& f) {
    const qreal line = QFontMetricsF(p.font(), p.device()).height();
    drawTitle(p, box, QStringLiteral("まちがいの種類"));
    QList<QPair<QString, int>> bars;
    // Index 0 holds the wrong answers with no name, so the named kinds start at 1 and 0 is added
    // after them.
    for (int m = 1; m < kMistakes; ++m)
        bars.append({mistakeName(static_cast<Mistake>(m)), f.mistakes[m]});
    bars.append({QStringLiteral("そのほかの まちがい"), f.mistakes[0]});
    bars.append({QStringLiteral("時間切れ"), f.timedOut});
    qreal nameWidth = 0;
    for (const auto& b : bars)
        nameWidth =
            std::max(nameWidth, QFontMetricsF(p.font(), p.device()).horizontalAdvance(b.first));
    nameWidth += line / 2;
    const qreal countWidth =
        QFontMetricsF(p.font(), p.device()).horizontalAdvance(QStringLiteral("00000"));
    const QRectF plot(box.left() + nameWidth, box.top() + line * 1.5,
                      box.width() - nameWidth - countWidth, box.height() - line * 1.5);
    if (plot.width() <= 0 || plot.height() <= 0) return;
    // Starts at 1 so that a record with no mistakes does not divide by zero below. The longest bar
    // fills the plot: with counts 8 and 2, a plot 200 wide gives bars of 200 and 50.
    int most = 1;
    for (const auto& b : bars)
        most = std::max(most, b.second);
    const int rows = static_cast<int>(bars.size());
    const qreal row = std::min(plot.height() / rows, line * 1.6);
    for (int i = 0; i < rows; ++i) {
        const qreal y = plot.top() + row * i;
        p.setPen(Qt::black);
        p.drawText(QRectF(box.left(), y, nameWidth - line / 4, row),
                   Qt::AlignRight | Qt::AlignVCenter, bars[i].first);
        const qreal w = plot.width() * std::max(0, bars[i].second) / most;
        p.setPen(Qt::NoPen);
        p.setBrush(i < kMistakes - 1 ? kMistake : kOther);
        p.drawRect(QRectF(plot.left(), y + row * 0.2, w, row * 0.6));
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() + w + line / 4, y, countWidth + plot.width() - w, row),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(bars[i].second));
    }
    p.setPen(kAxis);
    p.drawLine(plot.topLeft(), QPointF(plot.left(), plot.top() + row * rows));
}

} // namespace

void drawRecordChart(QPainter& p, const QRectF& r, const Figures& f) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal gap = QFontMetricsF(p.font(), p.device()).height();
    const qreal half = (r.width() - gap) / 2;
    drawRightByDay(p, QRectF(r.left(), r.top(), half, r.height()), f.days);
    drawMistakes(p, QRectF(r.left() + half + gap, r.top(), half, r.height()), f);
    p.restore();
}

RecordChart::RecordChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("recordChart"));
    // White whatever the theme, as the chart writes in black and fills no background itself.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Keeps a copy of the figures; update() only asks for a repaint, which comes later from the event
// loop.
void RecordChart::setFigures(const Figures& f) {
    figures_ = f;
    update();
}

void RecordChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal margin = fontMetrics().height() / 2.0;
    drawRecordChart(p, QRectF(rect()).adjusted(margin, margin, -margin, -margin), figures_);
}
