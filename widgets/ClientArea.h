// The main window's client area: the layout at its scale, in the middle of the window's ground,
// with the views and the controls on it; it passes the pointer on in layout pixels.
#pragma once
#include "idioms/Message.h"
#include "widgets/Scale.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

// The ground of the window and of the layout round its frames.
inline const QColor kGround(0, 127, 0);

class ClientArea : public QWidget {
    Q_OBJECT
public:
    // The layout at scale 1.
    static constexpr QSize kLayout{kLayoutWidth, kLayoutHeight};
    // The smallest client area when the layout follows the window: half the layout, so that
    // the window fits a 1024 x 600 screen with room to spare.
    static constexpr QSize kMinimum{(kLayoutWidth + 1) / 2, (kLayoutHeight + 1) / 2};

    explicit ClientArea(QWidget* parent = nullptr);

    // Runs when the layout's scale or place has changed: the views and controls are placed.
    std::function<void()> onPlace;
    std::function<void(TMessage&)> onLButtonDown, onLButtonUp, onMouseMove, onRButtonDown;

    // A fixed scale, with the layout in the top-left corner (1: the original size), or none:
    // the layout at the largest scale that fits, in the middle.
    void setFixedScale(std::optional<double> s);
    std::optional<double> fixedScale() const { return fixed_; }
    // The scale the layout is shown at now, and where its top-left corner stands (in this
    // widget's coordinates, on a whole device pixel).
    double scale() const { return scale_; }
    QPointF origin() const;
    // The layout's size in device pixels at the present scale and pixel ratio.
    QSize deviceSize() const;

    // The layout point under a point of this widget (a pointer, a touch point, a wheel).
    QPointF toLayout(QPointF widgetPos) const;
    // The layout pixel under a point of this widget, as the handlers get it.
    QPoint layoutPixel(QPointF widgetPos) const;
    // The point of this widget in the middle of a layout pixel.
    QPoint toWidget(QPoint layoutPixel) const;

    QSize sizeHint() const override { return kLayout; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    double wantedScale() const;
    void follow();
    TMessage messageAt(const QMouseEvent* e) const;

    std::optional<double> fixed_;
    double scale_ = 1.0;
    double dpr_ = 1.0; // the pixel ratio the views were placed for
    bool leftHeld_ = false; // a left press seen here and its release not yet
};
