// A keyboard stop over part of the layout: a focus mark, keys, and a ring where a hold was taken.
#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

class QPainter;

// The colour of every focus mark of the window.
QColor focusMarkColour();
// A focus frame just inside `r` (widget pixels), `width` pixels wide.
void drawFocusFrame(QPainter& p, const QRect& r, int width);

// The stop is transparent to the mouse, so the client area under it keeps its pointer input; it
// draws only over the views, never into them. It is placed at its layout rectangle times the
// scale.
class FocusStop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingMs = 600;

    FocusStop(const QRect& layoutRect, QWidget* parent);

    QRect layoutRect() const { return layoutRect_; }
    // A key pressed (or repeated) while the stop has the focus; returns whether it was used.
    std::function<bool(int key)> onKey;
    // Shows the ring round a layout point for a moment.
    void ring(QPoint at);
    bool ringing() const { return ringTimer_.isActive(); }
    QPoint ringCentre() const { return ringAt_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    double scale() const;
    int band() const;
    // The ring's centre in this widget's pixels, and the box its pen can reach.
    QPointF ringPoint() const;
    QRect ringBox() const;
    // The stop covers what lies under it (the face, with its hands); masked to the pixels it
    // can draw on, it is not repainted with each drawing of the hands there.
    void updateMask();
    void eraseRing();

    QRect layoutRect_;
    QPoint ringAt_;
    QTimer ringTimer_;
};
