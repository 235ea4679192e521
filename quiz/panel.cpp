// The question panel: text, progress marks and time bar.
#include "app/KurunWindow.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
constexpr int kBarLeft = 445, kBarTop = 220, kBarRight = 635, kBarBottom = 225;
constexpr int kBarWidth = kBarRight - kBarLeft;
constexpr int kPanelBottom = 340;
constexpr int kSmallText = 12; // pixels

void markCircle(Hdc& hdc, int i) {
    hdc.ellipse(445 + 19 * i, 200, 461 + 19 * i, 216);
}
} // namespace

void KurunWindow::showQUES(Hdc& hdc) {
    hdc.rectangle(395, 230, 635, kPanelBottom); // wipes the previous text
    if (test == 0) {
        for (int i = 0; i < 10; ++i)
            markCircle(hdc, i);
        showYOMI(hdc);
    } else {
        hdc.setTextColor(QColor(0, 0, 0));
        // qno is a valid index whenever a question has been judged; anything else reads as
        // not correct rather than outside the marks.
        const bool correct = qno >= 0 && qno < 10 && ques[qno] == 2;
        const bool kotae = answer == 1 && !correct && !ktxt.isEmpty();
        // The right time goes on the line under the question, which its three lines leave free.
        hdc.drawTextWrapped(qrect.left, qrect.top, qrect.right, qrect.bottom,
                            kotae ? qtxt + QLatin1Char('\n') + ktxt : qtxt);
        if (answer == 1) {
            hdc.setTextColor(correct ? QColor(0, 0, 255) : QColor(255, 0, 0));
            if (kotae && !mtxt.isEmpty()) {
                // The result and the named mistake share the result's room in a smaller size:
                // one line of result, two of mistake, down to the panel's frame.
                QFont small = hdc.font();
                small.setPixelSize(kSmallText);
                const QFont old = hdc.selectFont(small);
                const int line = QFontMetrics(small).lineSpacing();
                hdc.drawTextWrapped(arect.left, arect.top, arect.right, arect.top + line, atxt);
                hdc.setTextColor(QColor(0, 0, 0));
                hdc.drawTextWrapped(arect.left, arect.top + line, arect.right, kPanelBottom - 1,
                                    mtxt);
                hdc.selectFont(old);
            } else {
                hdc.drawTextWrapped(arect.left, arect.top, arect.right, arect.bottom, atxt);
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
            const Brush old = hdc.selectBrush(b);
            markCircle(hdc, i);
            hdc.selectBrush(old);
        }
    }
    showQTIMER(hdc);
}

void KurunWindow::showQTIMER(Hdc& hdc) {
    if (test == 0 || qmax <= 0) {
        hdc.rectangle(kBarLeft, kBarTop, kBarRight, kBarBottom);
        return;
    }
    Brush old = hdc.selectBrush(Brush{QColor(0, 255, 0)});
    hdc.rectangle(kBarLeft, kBarTop, kBarRight, kBarBottom);
    hdc.selectBrush(old);
    if (qtime > 0) {
        // Past the limit the bar stays whole black rather than running out of its place.
        const int used = std::min(qtime * kBarWidth / qmax, kBarWidth);
        old = hdc.selectBrush(Brush{QColor(0, 0, 0)});
        hdc.rectangle(kBarRight - used, kBarTop, kBarRight, kBarBottom);
        hdc.selectBrush(old);
    }
}
