// Placing the controls and the views at the layout's scale.
#include "app/scaling.h"
#include "app/KurunWindow.h"
#include "widgets/Scale.h"
#include "views/LayoutView.h"

#include <QApplication>
#include <QMenuBar>
#include <QRect>
#include <QVariant>
#include <cmath>

void KurunWindow::placeControls() {
    const double s = client_->scale();
    const QPointF o = client_->origin();
    setWindowScale(this, s);
    controlStyle_->setScale(s);
    if (client_->font() != scaledFont(s)) client_->setFont(scaledFont(s));
    applyMenuScale(menuBar(), client_->fixedScale() ? s : menuScale(menuBar(), QSizeF(size())));
    for (LayoutView* v : views())
        if (v) v->place();
    // Edges are rounded, not sizes, so that neighbours keep their gaps.
    auto edge = [s](double origin, int v) { return static_cast<int>(std::lround(origin + v * s)); };
    for (QWidget* w : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant v = w->property(kLayoutRectProperty);
        if (!v.isValid()) continue;
        const QRect r = v.toRect();
        const int l = edge(o.x(), r.x()), t = edge(o.y(), r.y());
        w->setGeometry(l, t, edge(o.x(), r.x() + r.width()) - l,
                       edge(o.y(), r.y() + r.height()) - t);
        if (auto* bar = qobject_cast<ActionScrollBar*>(w)) {
            bar->setScale(s);
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            if (auto* style = qobject_cast<ScaledStyle*>(box->style())) style->setScale(s);
            box->update();
        } else {
            // At scale 1 the application's own style, as ever.
            QStyle* want = s == 1.0 ? nullptr : controlStyle_;
            if (want ? w->style() != want : w->style() != QApplication::style()) w->setStyle(want);
            w->update();
        }
    }
    fitCaptions(); // the narrowed captions follow the scale's font
}
