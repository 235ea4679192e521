// The main window's client area: shows the canvas and passes mouse input on.
#pragma once
#include "platform/Hdc.h"
#include "platform/Message.h"
#include "platform/Scale.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class ClientArea : public QWidget {
    Q_OBJECT
public:
    // The layout, the size of the canvas at scale 1.
    static constexpr QSize kLayout{kLayoutWidth, kLayoutHeight};
    // The smallest client area when the layout follows the window: half the layout, so that
    // the window fits a 1024 x 600 screen with room to spare.
    static constexpr QSize kMinimum{(kLayoutWidth + 1) / 2, (kLayoutHeight + 1) / 2};

    explicit ClientArea(QWidget* parent = nullptr);

    Canvas& canvas() { return canvas_; }
    // Runs when the canvas has been made anew and must be painted whole.
    std::function<void()> onRepaint;
    // Runs when the layout's scale or place has changed (before a repaint at a new scale).
    std::function<void()> onPlace;
    std::function<void(TMessage&)> onLButtonDown, onLButtonUp, onMouseMove, onRButtonDown;
    // Runs whenever the last drawing surface on the canvas has been released.
    std::function<void()> onReleased;

    // A fixed scale, with the layout in the top-left corner (1: the original size), or none:
    // the layout at the largest scale that fits, in the middle.
    void setFixedScale(std::optional<double> s);
    std::optional<double> fixedScale() const { return fixed_; }
    // The scale the layout is shown at now, and where its top-left corner stands (in this
    // widget's coordinates).
    double scale() const { return canvas_.scale(); }
    QPointF origin() const;
    // The canvas is at the scale and pixel ratio this area wants now.
    bool canvasFits() const;

    // The layout point under a point of this widget (a pointer, a touch point, a wheel).
    QPointF toLayout(QPointF widgetPos) const;
    // The layout pixel under a point of this widget, as the handlers get it.
    QPoint layoutPixel(QPointF widgetPos) const;
    // The point of this widget in the middle of a layout pixel.
    QPoint toWidget(QPoint layoutPixel) const;

    // Makes the canvas anew at the current size and has it painted whole (later, if a
    // drawing surface is open on it now, or the area has not yet been painted and follows the
    // window).
    void renewCanvas();
    // How long after the last new canvas a new size counts as one step of a drag of the
    // window's edge, and how long a drag must have rested before its draft is made exact.
    static constexpr int kDragStepMs = 400;
    static constexpr int kSettleMs = 250;

    QSize sizeHint() const override { return kLayout; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    double wantedScale() const;
    void renew(bool draft);
    TMessage messageAt(const QMouseEvent* e) const;

    Canvas canvas_;
    std::optional<double> fixed_;
    bool renewPending_ = false;
    // A layout that follows the window is first painted at the size the first paint event
    // finds: before it, the window is still being shown and maximized, and each size on the way
    // would cost a whole Paint.
    bool painted_ = false;
    bool renewDeferred_ = false;
    // A second after the last new canvas, the memory that making it and its pictures took on
    // the way (decoded pictures at a finer resolution, the old canvas) goes back to the system.
    QTimer* giveBack_;
    // While the window's edge is dragged, each step at a new scale makes a draft canvas (see
    // Canvas::reset); once the size has rested, the exact one.
    QElapsedTimer sinceRenew_;
    QTimer* settle_;
    bool leftHeld_ = false; // a left press seen here and its release not yet
};
