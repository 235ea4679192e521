// A vertical scroll bar that notifies once per completed scroll action.
#pragma once
#include <QScrollBar>

class ScaledStyle;

// `scrolled` is emitted after an arrow click, a click in the page area, a scroll key released,
// a thumb released (also when it was not moved), a wheel turn, and a push against an end that
// could not move the thumb; held buttons and keys notify once, at the release. It is never
// emitted during a drag, nor when the program sets the position.
class ActionScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ActionScrollBar(QWidget* parent = nullptr);
    int position() const { return value(); }
    void setPosition(int pos) { setValue(pos); }
    int notifications() const { return notifications_; }
    // As `clicks` clicks on the up arrow (towards the top; negative: the down arrow), each a
    // completed action of its own.
    void clickArrow(int clicks);
    // Sizes its arrows, thumb and frame for the layout's scale.
    void setScale(double s);

signals:
    void scrolled();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void finish();
    ScaledStyle* style_ = nullptr;
    bool pending_ = false; // an action happened and has not been notified yet
    int actions_ = 0;      // actions seen, to tell which key press moved the bar
    int heldKey_ = 0;      // the key whose release ends the current keyboard action
    int notifications_ = 0;
};
