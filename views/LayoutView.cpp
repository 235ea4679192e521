#include "views/LayoutView.h"

#include "core/geometry.h"
#include "core/state.h"
#include "widgets/Accessible.h"
#include "widgets/ClientArea.h"
#include "idioms/Hdc.h"
#include "views/PictureSet.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <cmath>

namespace {
QRect toQRect(const Rect16& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
// Shapes drawn with a wide pen reach beyond their rectangles.
QRect withPen(const Rect16& r, int reach) {
    return toQRect(r).adjusted(-reach, -reach, reach, reach);
}
} // namespace

void paintFrames(Hdc& hdc, PictureSet& pictures, const QRect& dirty, bool kanaUnits) {
    if (dirty.intersects(withPen(layout::kPanel, 1))) hdc.rectangle(layout::kPanel);
    {
        const Selected<Pen> yellow(hdc, Pen{QColor(255, 255, 0), 3});
        const Selected<Brush> green(hdc, Brush{kGround});
        if (dirty.intersects(withPen(layout::kFaceFrame, 2))) hdc.roundRect(layout::kFaceFrame, 5, 5);
        if (dirty.intersects(withPen(layout::kReadoutFrame, 2)))
            hdc.roundRect(layout::kReadoutFrame, 5, 5);
    }
    struct Caption {
        const char* name;
        Point16 at;
    };
    for (const Caption& c :
         {Caption{"MINI", layout::kHandsCaption}, Caption{"MOJI", layout::kDigitsCaption}}) {
        const QString name = QString::fromLatin1(c.name);
        const std::optional<QImage>& pic = pictures.picture(name);
        if (pic && dirty.intersects(QRect(QPoint(c.at.x, c.at.y), pic->size())))
            pictures.draw(hdc, name, c.at.x, c.at.y);
    }
    hdc.setBkColor(kGround);
    hdc.setTextColor(QColor(255, 255, 255));
    const QFontMetrics fm(hdc.font());
    const int unitHeight = fm.height() + 4;
    if (!kanaUnits) {
        for (auto [at, text] : {std::pair{layout::kHourUnit, QStringLiteral("時")},
                                std::pair{layout::kMinuteUnit, QStringLiteral("分")}})
            if (dirty.intersects(QRect(at.x - 2, at.y - 2, unitHeight + 4, unitHeight)))
                hdc.textOut(at.x, at.y, text);
    } else {
        // ふん has no room beside the minute's bar: its two kana stand one over the other,
        // round the line where 分 stands.
        const int half = fm.height() / 2;
        struct Unit {
            Point16 at;
            QString text;
            int lift;
        };
        for (const Unit& u : {Unit{layout::kHourUnit, QStringLiteral("じ"), 0},
                              Unit{layout::kMinuteUnit, QStringLiteral("ふ"), half},
                              Unit{layout::kMinuteUnit, QStringLiteral("ん"), -half}}) {
            const int y = u.at.y - u.lift;
            if (dirty.intersects(QRect(u.at.x - 2, y - 2, unitHeight + 4, unitHeight)))
                hdc.textOut(u.at.x, y, u.text);
        }
    }
    hdc.setBkColor(QColor(255, 255, 255));
    hdc.setTextColor(QColor(0, 0, 0));
}

LayoutView::LayoutView(const QRect& layoutRect, const State& state, PictureSet& pictures,
                       ClientArea* area)
    : QWidget(area), state_(state), pictures_(pictures), layoutRect_(layoutRect), area_(area) {
    // The area under the views takes the pointer, wherever on the layout it is.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    markDrawingOnly(this); // what a screen reader hears of the layout is said by its areas
}

QRectF LayoutView::widgetRectOf(const QRect& layout) const {
    const double s = area_->scale();
    return QRectF(area_->origin() + QPointF(layout.topLeft()) * s, QSizeF(layout.size()) * s);
}

void LayoutView::place() {
    QRect r = widgetRectOf(layoutRect_).toAlignedRect();
    // On whole device pixels, so that its pictures are copied pixel for pixel: at a pixel ratio
    // of 1.5 every second logical pixel starts one.
    const double dpr = area_->devicePixelRatioF();
    auto whole = [dpr](int v) { return std::abs(v * dpr - std::round(v * dpr)) < 1e-6; };
    for (int i = 0; i < 8 && !whole(r.left()); ++i)
        r.setLeft(r.left() - 1);
    for (int i = 0; i < 8 && !whole(r.top()); ++i)
        r.setTop(r.top() - 1);
    setGeometry(r);
}

void LayoutView::updateLayout(const QRect& r) {
    // Off one device pixel to a layout pixel, a pixel more on each side takes in what the
    // scaled drawing spills over; at 1 the rectangle is exact, and a control beside it is not
    // repainted.
    const double k = area_->scale() * devicePixelRatioF();
    const int m = std::abs(k - 1.0) < 1e-9 ? 0 : 1;
    const QRect shown = widgetRectOf(r).toAlignedRect().adjusted(-m, -m, m, m).translated(-pos());
    update(shown & rect());
}

void LayoutView::paintLayout(Hdc& hdc, const QRect& dirty) {
    paintFrames(hdc, pictures_, dirty, state_.course.grade1Words);
    paintContent(hdc, dirty);
}

void LayoutView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), kGround);
    const double dpr = devicePixelRatioF();
    const QPointF origin = (area_->origin() - QPointF(pos())) * dpr;
    Hdc hdc(p, area_->scale(), dpr, QPoint(qRound(origin.x()), qRound(origin.y())));
    const double s = area_->scale();
    const QRectF inLayout((QPointF(e->rect().topLeft() + pos()) - area_->origin()) / s,
                          QSizeF(e->rect().size()) / s);
    paintLayout(hdc, inLayout.toAlignedRect().adjusted(-1, -1, 1, 1));
}
