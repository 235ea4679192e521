// The question panel: text, progress marks and time bar.
#include "app/KurunWindow.h"

#include <QFontMetrics>
#include <algorithm>

using layout::kTimeBar;

namespace {
constexpr int kSmallText = 12; // pixels
} // namespace

void KurunWindow::showQUES(Hdc& hdc) {
    hdc.rectangle(layout::kQuestionArea); // wipes the previous text
    if (test == 0) {
        for (int i = 0; i < 10; ++i)
            hdc.ellipse(layout::markRect(i));
        showYOMI(hdc);
    } else {
        hdc.setTextColor(QColor(0, 0, 0));
        // qno is a valid index whenever a question has been judged; anything else reads as
        // not correct rather than outside the marks.
        const bool correct = qno >= 0 && qno < 10 && ques[qno] == 2;
        const bool kotae = answer == 1 && !correct && !ktxt.isEmpty();
        // The right time goes on the line under the question, which its three lines leave free.
        hdc.drawTextWrapped(qrect, kotae ? qtxt + QLatin1Char('\n') + ktxt : qtxt);
        if (answer == 1) {
            hdc.setTextColor(correct ? QColor(0, 0, 255) : QColor(255, 0, 0));
            if (kotae && !mtxt.isEmpty()) {
                // The result and the named mistake share the result's room in a smaller size:
                // one line of result, two of mistake.
                QFont small = hdc.font();
                small.setPixelSize(kSmallText);
                const Selected<QFont> font(hdc, small);
                const Rect16 r = layout::kResultAndMistake;
                const int line = QFontMetrics(small).lineSpacing();
                hdc.drawTextWrapped(r.left, r.top, r.right, r.top + line, atxt);
                hdc.setTextColor(QColor(0, 0, 0));
                hdc.drawTextWrapped(r.left, r.top + line, r.right, r.bottom, mtxt);
            } else {
                hdc.drawTextWrapped(arect, atxt);
            }
        }
        hdc.setTextColor(QColor(0, 0, 0));
        const Brush red{QColor(255, 0, 0)};
        const Brush cyan{QColor(0, 255, 255)};
        const Brush black{QColor(0, 0, 0)};
        const Brush yellow{QColor(255, 255, 0)};
        for (int i = 0; i < 10; ++i) {
            // The waiting question's mark keeps the blink phase the last tick gave it, so that a
            // repaint between two ticks shows what the tick drew.
            const bool lit = answer == 0 && i == qno && qon == 1 && ques[i] == 0;
            const Brush& b = lit ? yellow : ques[i] == 1 ? red : ques[i] == 2 ? cyan : black;
            const Selected<Brush> fill(hdc, b);
            hdc.ellipse(layout::markRect(i));
        }
    }
    showQTIMER(hdc);
}

void KurunWindow::showQTIMER(Hdc& hdc) {
    if (test == 0 || qmax <= 0) {
        hdc.rectangle(kTimeBar);
        return;
    }
    {
        const Selected<Brush> green(hdc, Brush{QColor(0, 255, 0)});
        hdc.rectangle(kTimeBar);
    }
    if (qtime > 0) {
        // Past the limit the bar stays whole black rather than running out of its place.
        const int used = std::min(qtime * kTimeBar.width() / qmax, kTimeBar.width());
        const Selected<Brush> black(hdc, Brush{QColor(0, 0, 0)});
        hdc.rectangle(kTimeBar.right - used, kTimeBar.top, kTimeBar.right, kTimeBar.bottom);
    }
}
