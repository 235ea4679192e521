// Painting the whole window from its state.
#include "app/KurunWindow.h"

// Covers the old picture completely before Paint draws, so nothing of an earlier state remains
// where Paint leaves pixels untouched.
void KurunWindow::repaintAll() {
    Hdc dc(canvas());
    {
        // The class background brush erases the client area before every whole repaint.
        const Selected<Pen> noOutline(dc, Pen{QColor(), 1, true});
        const Selected<Brush> ground(dc, Brush{hbackbr});
        dc.rectangle(0, 0, canvas().size().width(), canvas().size().height());
    }
    Paint(dc);
}

// Back to front: each step may draw over those before it, so the order of calls matters.
void KurunWindow::Paint(Hdc& hdc) {
    hdc.rectangle(layout::kPanel);
    {
        const Selected<Pen> yellow(hdc, Pen{QColor(255, 255, 0), 3});
        const Selected<Brush> green(hdc, Brush{QColor(0, 127, 0)});
        hdc.roundRect(layout::kFaceFrame, 5, 5);
        hdc.roundRect(layout::kReadoutFrame, 5, 5);
    }
    showBAN(hdc);
    showQUES(hdc);
    showGO(hdc, s_.hands.go, layout::kHandsPlate.x, layout::kHandsPlate.y);
    showJI(hdc);
    showFUN(hdc);
    // This is the green of the frames' brush above, so the text's background matches their fill.
    hdc.setBkColor(QColor(0, 127, 0));
    hdc.setTextColor(QColor(255, 255, 255));
    hdc.textOut(layout::kHourUnit.x, layout::kHourUnit.y, QStringLiteral("時"));
    hdc.textOut(layout::kMinuteUnit.x, layout::kMinuteUnit.y, QStringLiteral("分"));
    showKOTAE(hdc);
    tan->show(hdc);
    cho->show(hdc);
    // Comes last, over the finished picture, and is skipped while byo is null.
    if (s_.modes.move == 1 && byo) byo->showROP2(hdc);
}
