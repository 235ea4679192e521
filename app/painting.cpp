// Painting the whole window from its state.
#include "app/KurunWindow.h"

void KurunWindow::repaintAll() {
    Hdc dc(canvas());
    // The class background brush erases the client area before every whole repaint.
    const Pen oldPen = dc.selectPen(Pen{QColor(), 1, true});
    const Brush oldBrush = dc.selectBrush(Brush{hbackbr});
    dc.rectangle(0, 0, canvas().size().width(), canvas().size().height());
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
    Paint(dc);
}

void KurunWindow::Paint(Hdc& hdc) {
    hdc.rectangle(390, 79, 640, 380); // panel behind the controls and the question area
    const Pen oldPen = hdc.selectPen(Pen{QColor(255, 255, 0), 3});
    const Brush oldBrush = hdc.selectBrush(Brush{QColor(0, 127, 0)});
    hdc.roundRect(5, 5, 376, 376, 5, 5);  // frame round the face
    hdc.roundRect(391, 5, 635, 75, 5, 5); // frame round the read-out
    hdc.selectPen(oldPen);
    hdc.selectBrush(oldBrush);
    showBAN(hdc);
    showQUES(hdc);
    showGO(hdc, go, 10, 10);
    showJI(hdc);
    showFUN(hdc);
    hdc.setBkColor(QColor(0, 127, 0));
    hdc.setTextColor(QColor(255, 255, 255));
    hdc.textOut(527, 40, QStringLiteral("時"));
    hdc.textOut(612, 40, QStringLiteral("分"));
    showKOTAE(hdc);
    tan->show(hdc);
    cho->show(hdc);
    if (move == 1 && byo) byo->showROP2(hdc);
}
