/*
 * Turns the record into printed pages in two steps: gatherPrintData takes the figures from the
 * folder, then printRecord draws them without it, the class's page first and then one page for
 * each child gathered. A page is laid out downwards: the heading lowers the top of the area, the
 * table tells the height it used, and the chart goes under that. drawTable may leave the painter
 * with a smaller font, so the pages save and restore the painter round it. The text functions
 * between make the names, figures and period shown.
 */
#include "teacher/RecordPages.h"

#include "teacher/RecordChart.h"
#include "record/csv.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

struct Table {
    QStringList header;
    QList<QStringList> rows; // a cell may hold two lines
};

// Draws `t` into the top of `r`, its rows as high as fit (two lines of text at most), in a font
// that fits; a cell's text too wide for it is drawn smaller. Returns the height drawn.
qreal drawTable(QPainter& p, const QRectF& r, const Table& t, const QList<qreal>& widths) {
    const int lines = static_cast<int>(t.rows.size()) + 1;
    // The header counts as a row. A row takes its share of the height, but no more than 2.6 text
    // heights: with text 10 high, 10 rows in 300 are 26 high, not 30.
    const qreal rowHeight =
        std::min(r.height() / lines, QFontMetricsF(p.font(), p.device()).height() * 2.6);
    QFont f = p.font();
    // Two lines of text need 2.4 text heights. In a row of 12 with text 10 high, 24 is too much
    // and the font is halved; it stays so on the painter after the return.
    if (QFontMetricsF(p.font(), p.device()).height() * 2.4 > rowHeight) {
        f.setPointSizeF(f.pointSizeF() * rowHeight /
                        (QFontMetricsF(p.font(), p.device()).height() * 2.4));
        p.setFont(f);
    }
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    auto drawRow = [&](const QStringList& cells, qreal y, bool head) {
        qreal x = r.left();
        for (int c = 0; c < cells.size() && c < widths.size(); ++c) {
            // The widths are shares, not lengths: of 3, 1, 1 and 2.2 the first column gets 3/7.2
            // of the table.
            const qreal w = r.width() * widths[c] / total;
            const QRectF cell(x, y, w, rowHeight);
            if (head) p.fillRect(cell, QColor(230, 240, 230));
            p.setPen(QColor(160, 160, 160));
            p.drawRect(cell);
            p.setPen(Qt::black);
            const QRectF inside = cell.adjusted(rowHeight / 8, 0, -rowHeight / 8, 0);
            qreal wide = 0;
            // Measured line by line, since the advance of the whole text would add both lines
            // together.
            for (const QString& line : cells[c].split(QLatin1Char('\n')))
                wide = std::max(wide, QFontMetricsF(f, p.device()).horizontalAdvance(line));
            QFont cellFont = f;
            // Only this cell's text shrinks, and to no less than half: text 80 wide in a space of
            // 60 gets 0.75 of the size. The next cell starts from f again.
            if (wide > inside.width())
                cellFont.setPointSizeF(f.pointSizeF() * std::max(0.5, inside.width() / wide));
            p.setFont(cellFont);
            p.drawText(inside, (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                       cells[c]);
            p.setFont(f);
            x += w;
        }
    };
    drawRow(t.header, r.top(), true);
    for (int i = 0; i < t.rows.size(); ++i)
        drawRow(t.rows[i], r.top() + rowHeight * (i + 1), false);
    return rowHeight * lines;
}

// A name on paper: cut as in the view, and (as in the CSV) with an apostrophe before what a
// spreadsheet would take for a formula, should the page's text be copied into one.
QString printedName(const QString& child) {
    return spreadsheetText(shownName(child));
}

QString cellWithMistake(const KindFigures& k) {
    return figuresWithMistake(k, QStringLiteral("\n"));
}

void drawHeading(QPainter& p, QRectF& area, const QString& title, const QString& sub) {
    QFont big = p.font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    p.save();
    p.setFont(big);
    const qreal h = QFontMetricsF(p.font(), p.device()).height();
    p.drawText(QRectF(area.left(), area.top(), area.width(), h), Qt::AlignLeft, title);
    p.restore();
    const qreal h2 = QFontMetricsF(p.font(), p.device()).height();
    p.drawText(QRectF(area.left(), area.top() + h * 1.1, area.width(), h2), Qt::AlignLeft, sub);
    // Changes the caller's area, which is the page's own copy, so the next page starts at the top
    // again.
    area.setTop(area.top() + h * 1.1 + h2 * 1.6);
}

void classPage(QPainter& p, QRectF area, const Figures& f, const DateFilter& filter) {
    drawHeading(p, area, QStringLiteral("ポポラン　クラスの記録"),
                QStringLiteral("%1　%2人，%3問（正解 %4問），テスト %5回")
                    .arg(periodText(filter))
                    .arg(f.children.size())
                    .arg(f.answered)
                    .arg(f.right)
                    .arg(f.tests));
    // As in the view: the kind asked by ear where some child answered it, the level reached.
    const int kinds = answeredByEar(f) ? kKinds : kQuestionKinds;
    Table t;
    t.header << QStringLiteral("なまえ") << QStringLiteral("ぜんぶ");
    QList<qreal> widths{2.2, 1.2};
    for (int k = 0; k < kinds; ++k) {
        t.header << QStringLiteral("種類%1").arg(k + 1);
        widths << 1.4;
    }
    t.header << QStringLiteral("レベル");
    widths << 1.1;
    for (const ChildFigures& c : f.children) {
        QStringList row{printedName(c.child), cellWithMistake(c.all)};
        for (int k = 0; k < kinds; ++k)
            row << cellWithMistake(c.kinds[k]);
        t.rows << (row << levelName(c.reached));
    }
    // Kept back before the table is drawn, so that a large class shrinks the rows, not the chart:
    // in an area 1000 high with text 20 high, the chart has 300 and the table at most 620.
    const qreal chartHeight = area.height() * 0.3;
    const qreal line = QFontMetricsF(p.font(), p.device()).height();
    p.save();
    const qreal used = drawTable(
        p, QRectF(area.left(), area.top(), area.width(), area.height() - chartHeight - line * 4), t,
        widths);
    p.restore();
    // The kinds' names under the table, three a line, then the chart.
    QStringList legend;
    for (int k = 0; k < kinds; ++k)
        legend << QStringLiteral("種類%1: %2").arg(k + 1).arg(kindName(k));
    p.save();
    QFont small = p.font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    p.setFont(small);
    const qreal smallLine = QFontMetricsF(small, p.device()).height();
    const qreal legendTop = area.top() + used + line * 0.5;
    p.drawText(QRectF(area.left(), legendTop, area.width(), smallLine * 2), Qt::AlignLeft,
               legend.mid(0, 3).join(QStringLiteral("　")) + QLatin1Char('\n') +
                   legend.mid(3, 3).join(QStringLiteral("　")));
    // Names past the sixth need a third line, and the chart moves down by it: seven names stand 3,
    // 3 and 1.
    const qreal legendLines = legend.size() > 6 ? 3 : 2;
    if (legendLines > 2)
        p.drawText(QRectF(area.left(), legendTop + smallLine * 2, area.width(), smallLine),
                   Qt::AlignLeft, legend.mid(6).join(QStringLiteral("　")));
    p.restore();
    drawRecordChart(
        p,
        QRectF(area.left(), legendTop + smallLine * legendLines + line, area.width(), chartHeight),
        f);
}

void childPage(QPainter& p, QRectF area, const Figures& f, const QString& child,
               const DateFilter& filter) {
    // f holds this child's figures alone, so the first entry is the child's. With no entry, the
    // table is filled from empty figures and the heading leaves out the level.
    const ChildFigures c =
        f.children.isEmpty() ? ChildFigures{child, {}, {}, Level::Units} : f.children.front();
    QString sub = QStringLiteral("%1　%2問（正解 %3問），テスト %4回")
                      .arg(periodText(filter))
                      .arg(f.answered)
                      .arg(f.right)
                      .arg(f.tests);
    if (!f.children.isEmpty()) sub += QStringLiteral("，レベル %1").arg(levelName(c.reached));
    drawHeading(p, area, QStringLiteral("ポポランの記録　%1").arg(printedName(child)), sub);
    Table t;
    t.header << QStringLiteral("問題の種類") << QStringLiteral("答えた") << QStringLiteral("正解")
             << QStringLiteral("多いまちがい");
    // Here f is one child's, so the row for the kind asked by ear depends on this child, not on
    // the class.
    const int kinds = answeredByEar(f) ? kKinds : kQuestionKinds;
    for (int k = 0; k < kinds; ++k) {
        const KindFigures& kf = c.kinds[k];
        t.rows << QStringList{kindName(k), QString::number(kf.answered), QString::number(kf.right),
                              kf.commonCount > 0 ? QStringLiteral("%1（%2回）")
                                                       .arg(mistakeName(kf.commonMistake))
                                                       .arg(kf.commonCount)
                                                 : QString()};
    }
    t.rows << QStringList{QStringLiteral("ぜんぶ"), QString::number(c.all.answered),
                          QString::number(c.all.right),
                          c.all.commonCount > 0 ? mistakeName(c.all.commonMistake) : QString()};
    p.save();
    const qreal used = drawTable(
        p, QRectF(area.left(), area.top(), area.width(), area.height() * 0.45), t, {3, 1, 1, 2.2});
    p.restore();
    const qreal top = area.top() + used + QFontMetricsF(p.font(), p.device()).height() * 2;
    drawRecordChart(
        p,
        QRectF(area.left(), top, area.width(), std::min(area.bottom() - top, area.height() * 0.4)),
        f);
}

} // namespace

// Right answers out of those answered, as 7/10. The dash tells a child who answered nothing from
// one with 0/5.
QString figuresText(const KindFigures& k) {
    return k.answered == 0 ? QStringLiteral("－")
                           : QStringLiteral("%1/%2").arg(k.right).arg(k.answered);
}

QString figuresWithMistake(const KindFigures& k, const QString& separator) {
    // The separator goes in only with a mistake's name, so that a cell without one has no empty
    // second line.
    const QString m = mistakeName(k.commonMistake);
    return m.isEmpty() ? figuresText(k) : figuresText(k) + separator + m;
}

bool answeredByEar(const Figures& f) {
    return std::any_of(f.children.begin(), f.children.end(), [](const ChildFigures& c) {
        return c.kinds[int(QuestionKind::ByEar)].answered > 0;
    });
}

// For display only: the child with no name stays an empty string in the figures, and
// gatherPrintData compares that.
QString childLabel(const QString& child) {
    return child.isEmpty() ? QStringLiteral("なまえなし") : child;
}

QString shownName(const QString& child) {
    const QString label = childLabel(child);
    if (label.size() <= kShownName) return label;
    // One place is left for the …: were the limit 12, a label of 13 would keep 11. Sizes count
    // UTF-16 units, so the cut may fall inside a surrogate pair.
    qsizetype cut = kShownName - 1;
    if (label[cut - 1].isHighSurrogate()) --cut; // never half a character
    return label.left(cut) + QStringLiteral("…");
}

QString periodText(const DateFilter& filter) {
    if (!filter.from.isValid() && !filter.to.isValid()) return QStringLiteral("すべての日");
    const QString fmt = QStringLiteral("yyyy/MM/dd");
    return QStringLiteral("%1 ～ %2")
        .arg(filter.from.isValid() ? filter.from.toString(fmt) : QString(),
             filter.to.isValid() ? filter.to.toString(fmt) : QString());
}

PrintData gatherPrintData(const RecordFolder& folder, const DateFilter& filter,
                          const QStringList& children, const RecordProgress& progress,
                          const QStringList& order) {
    PrintData d;
    d.filter = filter;
    d.all = folder.figures(filter);
    // Children missing from order share one rank after all those in it, so the stable sort leaves
    // them as they came: order A, B turns C, B, D, A into A, B, C, D.
    auto rank = [&](const ChildFigures& c) {
        const qsizetype i = order.indexOf(c.child);
        return i < 0 ? order.size() : i;
    };
    std::stable_sort(d.all.children.begin(), d.all.children.end(),
                     [&](const ChildFigures& a, const ChildFigures& b) { return rank(a) < rank(b); });
    qint64 done = 0;
    for (const ChildFigures& c : d.all.children) {
        // Asked before each child, with skipped ones counted too. A false ends the gathering and
        // the children so far are returned; nothing is set here to mark that, so the caller must
        // remember it.
        if (progress && !progress(done++, d.all.children.size())) break;
        // An empty list of children means all of them.
        if (!children.isEmpty() && !children.contains(c.child)) continue;
        d.children.append({c.child, folder.figures(filter, &c.child)});
    }
    return d;
}

bool printRecord(QPagedPaintDevice& device, const PrintData& data) {
    QPainter p;
    if (!p.begin(&device)) return false;
    QFont font(QStringLiteral("IPAGothic"));
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    font.setPointSizeF(10);
    p.setFont(font);
    const QRectF page = QRectF(0, 0, p.device()->width(), p.device()->height());
    const qreal margin = page.width() * 0.06;
    const QRectF area = page.adjusted(margin, margin, -margin, -margin);
    p.save();
    classPage(p, area, data.all, data.filter);
    p.restore();
    for (const auto& [child, figures] : data.children) {
        // The new page comes before each child, not after, so that no blank page ends the print.
        device.newPage();
        p.save();
        childPage(p, area, figures, child, data.filter);
        p.restore();
    }
    return p.end();
}

// Gathers and draws in one call, with the default progress and order.
bool printRecord(QPagedPaintDevice& device, const RecordFolder& folder, const DateFilter& filter,
                 const QStringList& children) {
    return printRecord(device, gatherPrintData(folder, filter, children));
}
