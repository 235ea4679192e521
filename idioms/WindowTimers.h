// Window timers by identifier, delivered to one callback.
#pragma once
#include <QBasicTimer>
#include <QObject>
#include <functional>
#include <map>

class WindowTimers : public QObject {
public:
    explicit WindowTimers(std::function<void(int)> onTick, QObject* parent = nullptr);
    // Starts (or restarts) timer `id`; returns `id`, or 0 when no timer can be had.
    int setTimer(int id, int ms);
    bool killTimer(int id);
    bool isRunning(int id) const;
    int interval(int id) const;
    int runningCount() const;
    void setAvailable(bool available) { available_ = available; }

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    struct Entry {
        QBasicTimer timer;
        int ms = 0;
    };
    std::function<void(int)> onTick_;
    std::map<int, Entry> timers_;
    bool available_ = true;
};
