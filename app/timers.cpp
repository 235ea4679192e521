// The window's timers and locks.
#include "app/KurunWindow.h"

namespace {
constexpr int kLiveTimer = 1;
constexpr int kLiveMs = 1000;
constexpr int kTestTimer = 2;
constexpr int kTestMs = 250;
} // namespace

void KurunWindow::startLiveTimer() {
    tid_ = static_cast<int16_t>(timers().setTimer(kLiveTimer, kLiveMs));
}

void KurunWindow::startTestTimer() {
    tid_ = static_cast<int16_t>(timers().setTimer(kTestTimer, kTestMs));
}

void KurunWindow::stopLiveTimer() {
    if (tid_ == kLiveTimer) {
        timers().killTimer(kLiveTimer);
        tid_ = 0;
    }
}

// The live clock's timer in tid_ is not the test's to stop.
void KurunWindow::stopTestTimer() {
    if (tid_ == kTestTimer) {
        timers().killTimer(kTestTimer);
        tid_ = 0;
    }
}

void KurunWindow::stopTimer() {
    if (tid_ != 0) timers().killTimer(tid_);
    tid_ = 0;
}

void KurunWindow::setLocks(unsigned which) {
    ::setLocks(s_.modes, which);
}

void KurunWindow::clearLocks(unsigned which) {
    ::clearLocks(s_.modes, which);
}
