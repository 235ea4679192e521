// Real touch, wheel and key input through the main window, at the program's layout coordinates.
#pragma once
#include "app/KurunWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

// The touch screen every test of a program shares.
inline QPointingDevice* touchScreen() {
    static QPointingDevice* device =
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

// The client area's widget point of a layout point.
inline QPoint clientPoint(const KurunWindow& w, QPoint layout) {
    return w.client()->toWidget(layout);
}

// One finger put down at the first point, moved through the others and lifted at the last.
inline void touchPath(KurunWindow& w, const QList<QPoint>& path) {
    QTest::touchEvent(w.client(), touchScreen()).press(0, clientPoint(w, path.front()));
    for (qsizetype i = 1; i < path.size(); ++i)
        QTest::touchEvent(w.client(), touchScreen()).move(0, clientPoint(w, path[i]));
    QTest::touchEvent(w.client(), touchScreen()).release(0, clientPoint(w, path.back()));
}
inline void touchDown(KurunWindow& w, QPoint at) {
    QTest::touchEvent(w.client(), touchScreen()).press(0, clientPoint(w, at));
}
inline void touchMove(KurunWindow& w, QPoint at) {
    QTest::touchEvent(w.client(), touchScreen()).move(0, clientPoint(w, at));
}
inline void touchUp(KurunWindow& w, QPoint at) {
    QTest::touchEvent(w.client(), touchScreen()).release(0, clientPoint(w, at));
}

// The wheel turned by `delta` eighths of a degree (120 a notch, positive away from the user) with
// the pointer at a layout point, delivered to the window as the window system would.
inline void wheelAt(KurunWindow& w, QPoint at, int delta) {
    QWindow* window = w.windowHandle();
    const QPointF local = w.client()->mapTo(&w, clientPoint(w, at));
    QWheelEvent e(local, window->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &e);
}

// A key press that the keyboard repeats while it is held, then its release, through the window.
inline void holdKey(KurunWindow& w, int key, int repeats) {
    QWindow* window = w.windowHandle();
    for (int i = 0; i <= repeats; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
        QGuiApplication::sendEvent(window, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &release);
}
