/*
 * Keeps one QBasicTimer per caller's id in a map and turns Qt's timer events back into that id for
 * a single callback.
 */
#include "idioms/WindowTimers.h"

#include <QTimerEvent>

WindowTimers::WindowTimers(std::function<void(int)> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {}

int WindowTimers::setTimer(int id, int ms) {
    // 0 is refused as an id because it is also the failure result.
    if (!available_ || id == 0) return 0;
    Entry& e = timers_[id];
    e.ms = ms;
    // Starting a QBasicTimer that already runs stops it first, so a repeated id never ticks twice
    // over.
    e.timer.start(ms, Qt::CoarseTimer, this);
    return id;
}

bool WindowTimers::killTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    it->second.timer.stop();
    timers_.erase(it);
    return true;
}

bool WindowTimers::isRunning(int id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.timer.isActive();
}

int WindowTimers::interval(int id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.ms;
}

int WindowTimers::runningCount() const {
    int n = 0;
    for (const auto& [id, e] : timers_) n += e.timer.isActive() ? 1 : 0;
    return n;
}

void WindowTimers::timerEvent(QTimerEvent* e) {
    for (auto& [id, entry] : timers_) {
        if (entry.timer.timerId() == e->timerId()) {
            const int which = id;
            if (onTick_) onTick_(which);
            // Leaves at once: the callback may have killed this timer, erasing the entry the loop
            // stands on.
            return;
        }
    }
    QObject::timerEvent(e);
}
