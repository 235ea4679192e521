// The question panel: text, progress marks and time bar.
#include "app/KurunWindow.h"

#include <algorithm>

using layout::kTimeBar;

void KurunWindow::showQUES(Hdc& hdc) {
    hdc.rectangle(layout::kQuestionArea); // wipes the previous text
    if (test == 0) {
        for (int i = 0; i < 10; ++i)
            hdc.ellipse(layout::markRect(i));
    } else {
        hdc.setTextColor(QColor(0, 0, 0));
        hdc.drawTextWrapped(qrect, qtxt);
        if (answer == 1) {
            // qno is a valid index whenever a question has been judged; anything else reads as
            // not correct rather than outside the marks.
            const bool correct = qno >= 0 && qno < 10 && ques[qno] == 2;
            hdc.setTextColor(correct ? QColor(0, 0, 255) : QColor(255, 0, 0));
            hdc.drawTextWrapped(arect, atxt);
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
