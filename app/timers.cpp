// The window's timers and locks.
#include "app/KurunWindow.h"

namespace {
constexpr int kLiveTimer = 1;
constexpr int kLiveMs = 1000;
constexpr int kTestTimer = 2;
constexpr int kTestMs = 250;
} // namespace

void KurunWindow::startLiveTimer() {
    tid = static_cast<int16_t>(timers().setTimer(kLiveTimer, kLiveMs));
}

void KurunWindow::startTestTimer() {
    tid = static_cast<int16_t>(timers().setTimer(kTestTimer, kTestMs));
}

void KurunWindow::stopLiveTimer() {
    if (tid == kLiveTimer) {
        timers().killTimer(kLiveTimer);
        tid = 0;
    }
}

// The live clock's timer in tid is not the test's to stop.
void KurunWindow::stopTestTimer() {
    if (tid == kTestTimer) {
        timers().killTimer(kTestTimer);
        tid = 0;
    }
}

void KurunWindow::stopTimer() {
    if (tid != 0) timers().killTimer(tid);
    tid = 0;
}

void KurunWindow::setLocks(unsigned which) {
    ::setLocks(s_.modes, which);
}

void KurunWindow::clearLocks(unsigned which) {
    ::clearLocks(s_.modes, which);
}
