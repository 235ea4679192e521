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
    if (s_.quiz.test == 0) {
        for (int i = 0; i < 10; ++i)
            hdc.ellipse(layout::markRect(i));
        showYOMI(hdc);
    } else {
        hdc.setTextColor(QColor(0, 0, 0));
        // qno is a valid index whenever a question has been judged; anything else reads as
        // not correct rather than outside the marks.
        const bool correct = s_.quiz.qno >= 0 && s_.quiz.qno < 10 && s_.quiz.ques[s_.quiz.qno] == 2;
        const bool kotae = s_.quiz.answer == 1 && !correct && !s_.quiz.ktxt.isEmpty();
        // The right time goes on the line under the question, which its three lines leave free.
        hdc.drawTextWrapped(qrect,
                            kotae ? s_.quiz.qtxt + QLatin1Char('\n') + s_.quiz.ktxt : s_.quiz.qtxt);
        if (s_.quiz.answer == 1) {
            hdc.setTextColor(correct ? QColor(0, 0, 255) : QColor(255, 0, 0));
            if (kotae && !s_.quiz.mtxt.isEmpty()) {
                // The result and the named mistake share the result's room in a smaller size:
                // one line of result, two of mistake.
                QFont small = hdc.font();
                small.setPixelSize(kSmallText);
                const Selected<QFont> font(hdc, small);
                const Rect16 r = layout::kResultAndMistake;
                const int line = QFontMetrics(small).lineSpacing();
                hdc.drawTextWrapped(r.left, r.top, r.right, r.top + line, s_.quiz.atxt);
                hdc.setTextColor(QColor(0, 0, 0));
                hdc.drawTextWrapped(r.left, r.top + line, r.right, r.bottom, s_.quiz.mtxt);
            } else {
                hdc.drawTextWrapped(arect, s_.quiz.atxt);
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
            const bool lit =
                s_.quiz.answer == 0 && i == s_.quiz.qno && s_.quiz.qon == 1 && s_.quiz.ques[i] == 0;
            const Brush& b = lit                    ? yellow
                             : s_.quiz.ques[i] == 1 ? red
                             : s_.quiz.ques[i] == 2 ? cyan
                                                    : black;
            const Selected<Brush> fill(hdc, b);
            hdc.ellipse(layout::markRect(i));
        }
    }
    showQTIMER(hdc);
}

void KurunWindow::showQTIMER(Hdc& hdc) {
    if (s_.quiz.test == 0 || s_.quiz.qmax <= 0) {
        hdc.rectangle(kTimeBar);
        return;
    }
    {
        const Selected<Brush> green(hdc, Brush{QColor(0, 255, 0)});
        hdc.rectangle(kTimeBar);
    }
    if (s_.quiz.qtime > 0) {
        // Past the limit the bar stays whole black rather than running out of its place.
        const int used =
            std::min(s_.quiz.qtime * kTimeBar.width() / s_.quiz.qmax, kTimeBar.width());
        const Selected<Brush> black(hdc, Brush{QColor(0, 0, 0)});
        hdc.rectangle(kTimeBar.right - used, kTimeBar.top, kTimeBar.right, kTimeBar.bottom);
    }
}
