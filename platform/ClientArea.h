// The main window's client area: shows the canvas and passes mouse input on.
#pragma once
#include "platform/Hdc.h"
#include "platform/Message.h"

#include <QWidget>
#include <functional>

class ClientArea : public QWidget {
    Q_OBJECT
public:
    // The smallest client area that holds the whole layout.
    static constexpr QSize kMinimum{645, 390};

    explicit ClientArea(QWidget* parent = nullptr);

    Canvas& canvas() { return canvas_; }
    // Runs when the canvas has been made anew and must be painted whole.
    std::function<void()> onRepaint;
    std::function<void(TMessage&)> onLButtonDown, onLButtonUp, onMouseMove, onRButtonDown;
    // Runs whenever the last drawing surface on the canvas has been released.
    std::function<void()> onReleased;

    // Makes the canvas anew at the current size and has it painted whole (later, if a
    // drawing surface is open on it now).
    void renewCanvas();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    Canvas canvas_;
    bool renewPending_ = false;
    bool leftHeld_ = false; // a left press seen here and its release not yet
};
