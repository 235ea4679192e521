// The scale at which a window shows the program's layout, and the fonts and style sizes that
// follow it.
#pragma once
#include <QFont>
#include <QProxyStyle>
#include <QSizeF>

class QMenuBar;
class QWidget;

// The layout that the program's own coordinates describe.
constexpr int kLayoutWidth = 645;
constexpr int kLayoutHeight = 390;

// The largest scale at which the whole layout fits `area` (any positive number, also below 1).
double fittingScale(QSizeF area);

// The default font at scale `s`.
QFont scaledFont(double s);

// The base style with every size multiplied by the scale; at scale 1 the base's own sizes.
// Optionally with the old platform's small check mark (13 pixels, 3 before the caption).
class ScaledStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit ScaledStyle(double scale = 1.0, bool smallCheckMark = false);
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    // The keyboard focus of buttons and check boxes is the window's orange frame, at the scale.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    // A menu item wide enough for its text whole at every scale.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    int focusFrameWidth() const;
    double scale_;
    bool smallCheckMark_;
};

// Makes the application's style draw the orange focus frame, leaving all else as it was.
void installFocusFrameStyle();

// The scale at which the window of `w` shows its layout (1 when it says none).
double windowScale(const QWidget* w);
void setWindowScale(QWidget* window, double s);

// The scale for a dialog, message box or help window of `owner`: its window's scale, made
// smaller if need be so that `sizeAtOne` (the dialog's size at scale 1) fits the screen.
double dialogScale(const QWidget* owner, QSize sizeAtOne);
// Scale `s` made smaller if need be (never below 1) so that `sizeAtOne` fits owner's screen.
double fitScreen(const QWidget* owner, double s, QSize sizeAtOne);
// Gives `dialog` and the parts it has now the font and sizes of scale `s` (nothing at 1 if
// it never had another).
void applyScale(QWidget* dialog, double s);

// The scale for the menu bar of a window of `windowSize` whose layout follows it: the layout's
// scale as if the menu bar kept its size at scale 1, so that the bar's own height never feeds
// back into the scale it is shown at.
double menuScale(const QMenuBar* bar, QSizeF windowSize);
// Gives the menu bar, the bars in it and all their menus the font and sizes of scale `s`; at
// scale 1 the application's own, as they were.
void applyMenuScale(QMenuBar* bar, double s);
