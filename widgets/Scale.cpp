#include "widgets/Scale.h"

#include "widgets/FocusStop.h"
#include "idioms/Hdc.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
const char* const kScaleProperty = "kurunLayoutScale";
const char* const kMenuScaleProperty = "kurunMenuScale";
const char* const kMenuHeightProperty = "kurunMenuHeightAtOne";
} // namespace

double fittingScale(QSizeF area) {
    const double s = std::min(area.width() / kLayoutWidth, area.height() / kLayoutHeight);
    return s > 0 ? s : 1.0 / kLayoutWidth;
}

QFont scaledFont(double s) {
    QFont f = defaultFont();
    if (s != 1.0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * s))));
    return f;
}

namespace {
// The style under the application's, when that is one of ours.
QString baseStyleName() {
    QStyle* app = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(app)) app = proxy->baseStyle();
    return app->name();
}
} // namespace

ScaledStyle::ScaledStyle(double scale, bool smallCheckMark)
    : QProxyStyle(QStyleFactory::create(baseStyleName())), scale_(scale),
      smallCheckMark_(smallCheckMark) {}

void ScaledStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    // The base draws a thin outline, and only for a focus the keyboard moved.
    if (element == PE_FrameFocusRect) {
        if (option->state & State_KeyboardFocusChange)
            drawFocusFrame(*painter, option->rect, focusFrameWidth());
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ScaledStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // The base marks a push button's focus only by a tint of its outline.
    const State focus = State_HasFocus | State_KeyboardFocusChange;
    if (element == CE_PushButton && (option->state & focus) == focus)
        drawFocusFrame(*painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                       focusFrameWidth());
}

QSize ScaledStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Fusion draws an item's check column at least 0.79 of the item's height, which it leaves
    // out of the item's width: above scale 1 that column grows past what the width holds and
    // the text is cut in the middle. The width takes the item's height more.
    if (type == CT_MenuItem && scale_ != 1.0) s.rwidth() += s.height();
    return s;
}

int ScaledStyle::focusFrameWidth() const {
    return std::max(2, static_cast<int>(std::lround(2 * scale_)));
}

void installFocusFrameStyle() {
    if (!qobject_cast<ScaledStyle*>(QApplication::style()))
        QApplication::setStyle(new ScaledStyle());
}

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
    return fitScreen(owner, windowScale(owner), sizeAtOne);
}

double fitScreen(const QWidget* owner, double s, QSize sizeAtOne) {
    if (s <= 1.0 || sizeAtOne.isEmpty()) return s;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return s;
    // Room for the window frame and the desktop's panels.
    const QSizeF room = QSizeF(screen->availableGeometry().size()) * 0.9;
    const double fit =
        std::min(room.width() / sizeAtOne.width(), room.height() / sizeAtOne.height());
    return std::max(1.0, std::min(s, fit));
}

void applyScale(QWidget* dialog, double s) {
    if (s == 1.0 && !qobject_cast<ScaledStyle*>(dialog->style())) return;
    // A style set on a widget does not pass to its children: every part gets it.
    auto* style = new ScaledStyle(s);
    style->setParent(dialog);
    dialog->setStyle(style);
    for (QWidget* child : dialog->findChildren<QWidget*>())
        child->setStyle(style);
    dialog->setFont(scaledFont(s));
    // The style given before, if any, is not used any more.
    for (QObject* o : dialog->children())
        if (o != style && qobject_cast<ScaledStyle*>(o)) o->deleteLater();
}

double menuScale(const QMenuBar* bar, QSizeF windowSize) {
    const QVariant atOne = bar->property(kMenuHeightProperty);
    const int height = atOne.isValid() ? atOne.toInt() : bar->sizeHint().height();
    return fittingScale(windowSize - QSizeF(0, height));
}

void applyMenuScale(QMenuBar* bar, double s) {
    const QVariant was = bar->property(kMenuScaleProperty);
    if (was.isValid() ? was.toDouble() == s : s == 1.0) return;
    if (!was.isValid()) bar->setProperty(kMenuHeightProperty, bar->sizeHint().height());
    bar->setProperty(kMenuScaleProperty, s);
    ScaledStyle* style = bar->findChild<ScaledStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (!style) {
        style = new ScaledStyle(s);
        style->setParent(bar);
    }
    style->setScale(s);
    QList<QWidget*> parts{bar};
    for (QMenuBar* b : bar->findChildren<QMenuBar*>())
        parts << b;
    for (QMenu* m : bar->findChildren<QMenu*>())
        parts << m;
    for (QWidget* w : parts) {
        if (s == 1.0) {
            w->setStyle(nullptr);
            w->setFont(QFont());
        } else {
            // Set again, so that the style's new sizes are taken.
            w->setStyle(nullptr);
            w->setStyle(style);
            w->setFont(scaledFont(s));
        }
        w->updateGeometry();
    }
}
