// What assistive technology (a screen reader through AT-SPI) hears of the program's own parts:
// values that say what a child sees, and stand-ins for parts that the views only paint.
#pragma once
#include <QAccessible>
#include <QAction>
#include <QString>
#include <QWidget>
#include <functional>

// Gives `w` a value for assistive technology: `text` as it is read out and, for a scroll bar,
// `number` as its current value (what the child sees, not the bar's inner position).
void setAccessibleValue(QWidget* w, std::function<QString()> text,
                        std::function<int()> number = {});

// Leaves `w`, a layer that only draws what lies under its parent's controls, out of what
// assistive technology meets among its parent's children.
void markDrawingOnly(QWidget* w);

// Names menu item `a` for assistive technology by `spoken` (kana a voice reads), keeping the
// text the menu shows.
void setSpokenName(QAction* a, const QString& spoken);

// Makes the menu bar in the corner of `w`'s menu bar (a widget, not one of its items) a part of
// the window that assistive technology meets: Qt lists a menu bar's items only.
void exposeCornerMenuBar(QWidget* w);

// A part that a view paints (the digital read-out) made known to assistive technology: a widget
// that takes no focus, no mouse and paints nothing, at the part's place.
class AccessibleArea : public QWidget {
    Q_OBJECT
public:
    AccessibleArea(QAccessible::Role role, QWidget* parent);
    QAccessible::Role role() const { return role_; }

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent*) override;

private:
    QAccessible::Role role_;
};

// Tells assistive technology of every value under `root` that changed since the last call;
// nothing while no assistive technology listens. A value in words alone is told as a change
// of the part's text (Qt's AT-SPI bridge drops a value change of a part with no number).
void notifyAccessibleValues(QWidget* root);

// A notice that a screen reader reads as it appears: AT-SPI's notification role, which Orca
// speaks when such a part is shown. Qt 6.4 has no announcement event and its bridge sends no
// alert, so each text becomes the notice's name and the notice is told as shown again (the
// bridge's "showing" state), with nothing on the screen changed.
class AccessibleNotice : public AccessibleArea {
    Q_OBJECT
public:
    explicit AccessibleNotice(QWidget* parent);
    void say(const QString& text);
};

// Gets every event the program itself tells assistive technology (value and text changes, the
// notice), also while no bridge listens: Qt's offscreen platform has none, so a test hears
// through this what a screen reader would. Empty: none.
void setAccessibleListenerForTests(std::function<void(QAccessibleEvent*)> listener);
