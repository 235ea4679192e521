// Plays a sequence of random events (EventGenerator.h) on a real window, answering its boxes
// and dialogs from each event's own bits, and checks after every event that the window's mode
// flags, its timers, its two times, the scroll bars and the canvas are what they may be
// (EventChecks.cpp).
#pragma once
#include "tests/support/EventGenerator.h"
#include "tests/support/World.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace randomevents {

struct Failure {
    QString id;     // which check; the shrinker keeps runs that fail the same one
    QString detail; // the values that broke it
};

using Stats = std::map<QString, long>;

// The platform's own timer messages are kept from the window: every timer message comes from
// the events, so that a seed always means the same run.
class TimerMessageFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Timer; }
};

class Runner {
public:
    struct Outcome {
        int failedAt = -1; // events run when a check failed (0: at the start), -1: none failed
        Failure failure;
        std::vector<QStringList> logs; // what each event met: boxes, dialogs, skips
        std::vector<int> freshWindows; // events after which a fresh window started
        Stats stats;                   // how often each thing of interest happened
        // With KURUN_RANDOM_RECORD set: the canvas's and the state's hashes at the start and
        // after every event (EventRecorder.h).
        std::vector<QByteArray> record;
    };

    // With `logging`, the outcome tells what each event met (for the report).
    explicit Runner(bool logging) : logging_(logging) {}
    ~Runner();

    Outcome run(const Sequence& seq);

private:
    KurunWindow& win() { return *w_->win; }
    void note(const QString& s) {
        if (log_) log_->append(s);
    }
    bool timerRuns() { return win().timers().runningCount() > 0; }
    ActionScrollBar* bar(int which) { return which == 0 ? win().sji : win().sfun; }
    QWindow* handle() { return win().windowHandle(); }

    void newWorld(const WorldStart& s);
    static std::optional<double> layoutScale();
    void normalStep();
    void deliverTick();
    void meanwhile(const QString& where);
    void answerBox(const BoxCall& c);
    void runDialog(TemplateDialog& d);
    std::optional<Failure> helpCalled(size_t before, int command, size_t times = 1);
    // Plays event `index` and checks the window after it.
    std::optional<Failure> execute(const Event& e, int index);
    // What the event does to the window: one case for each kind of event.
    std::optional<Failure> apply(const Event& e);

    // The window's invariants and its mode table (EventChecks.cpp); `withCanvas` also
    // compares the canvas with a whole repaint.
    std::optional<Failure> check(bool withCanvas);

    bool logging_;
    Outcome* outcome_ = nullptr;
    std::unique_ptr<World> w_;
    bool timersAvailable_ = true;
    bool held_ = false; // the left button is down on the client area
    bool wasLinked_ = false, linkedTogether_ = false;
    int quarter_ = 0;
    int depth_ = 0; // boxes and dialogs open inside one another
    int settingsRuns_ = 0, endRuns_ = 0;
    Stream* stream_ = nullptr; // the running event's own randomness
    QStringList* log_ = nullptr;
    TimerMessageFilter filter_;
    Stats stats_;
};

} // namespace randomevents
