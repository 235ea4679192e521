#include "platform/Scale.h"

#include "platform/Hdc.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
const char* const kScaleProperty = "kurunLayoutScale";
}

double fittingScale(QSizeF area) {
    // The tighter side decides: an area of 1290 by 585 gives min(2.0, 1.5) = 1.5.
    const double s = std::min(area.width() / kLayoutWidth, area.height() / kLayoutHeight);
    // An empty or negative area, as menuScale passes for a window lower than its menu bar, still
    // gives a positive scale.
    return s > 0 ? s : 1.0 / kLayoutWidth;
}

void cacheLargeGlyphs() {
    // 14-pixel text at a 4K screen's scale near 5.5 is 77 device pixels, and the help's headings
    // at twice that on a screen of pixel ratio 2 stay within this.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "320");
}

QFont scaledFont(double s) {
    QFont f = defaultFont();
    // Needs a default font sized in pixels, as pixelSize() is -1 for one sized in points.
    if (s != 1.0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * s))));
    return f;
}

ScaledStyle::ScaledStyle(double scale, bool smallCheckMark)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), scale_(scale),
      smallCheckMark_(smallCheckMark) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    int base;
    if (smallCheckMark_ && (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight))
        base = 13;
    else if (smallCheckMark_ && metric == PM_CheckBoxLabelSpacing)
        base = 3;
    else
        base = QProxyStyle::pixelMetric(metric, option, widget);
    if (scale_ == 1.0 || base == 0) return base;
    // A non-zero size stays non-zero, so that a frame or a gap never disappears.
    const int scaled = static_cast<int>(std::lround(base * scale_));
    // At scale 0.4 a base of 1 rounds to 0 and is returned as 1, a base of -1 as -1.
    return scaled != 0 ? scaled : (base > 0 ? 1 : -1);
}

double windowScale(const QWidget* w) {
    const QWidget* top = w ? w->window() : nullptr;
    if (!top) return 1.0;
    const QVariant v = top->property(kScaleProperty);
    return v.isValid() ? v.toDouble() : 1.0;
}

void setWindowScale(QWidget* window, double s) {
    window->setProperty(kScaleProperty, s);
}

double dialogScale(const QWidget* owner, QSize sizeAtOne) {
    double s = windowScale(owner);
    // A scale of 1 or less is returned as it is, whatever the screen's size.
    if (s <= 1.0 || sizeAtOne.isEmpty()) return s;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return s;
    // Room for the window frame and the desktop's panels.
    const QSizeF room = QSizeF(screen->availableGeometry().size()) * 0.9;
    const double fit =
        std::min(room.width() / sizeAtOne.width(), room.height() / sizeAtOne.height());
    // With scale 3, a 400 by 300 dialog and room for 900 by 720, fit is 2.25 and wins. A fit below
    // 1 gives 1.
    return std::max(1.0, std::min(s, fit));
}

void applyScale(QWidget* dialog, double s) {
    if (s == 1.0 && !qobject_cast<ScaledStyle*>(dialog->style())) return;
    // A style set on a widget does not pass to its children: every part gets it.
    auto* style = new ScaledStyle(s);
    // QWidget::setStyle takes no ownership, so the dialog owns the style as its parent.
    style->setParent(dialog);
    dialog->setStyle(style);
    for (QWidget* child : dialog->findChildren<QWidget*>())
        child->setStyle(style);
    dialog->setFont(scaledFont(s));
    // The style given before, if any, is not used any more.
    for (QObject* o : dialog->children())
        if (o != style && qobject_cast<ScaledStyle*>(o)) o->deleteLater();
}
