// The main window: it builds the controls and the views, and wires Qt's events to the session
// (core/session.h), which owns the whole state and decides every change. Handlers read the
// input, call the session, and have the views follow what changed; what needs a window stays
// here: the timers, the boxes and dialogs, the beep, the controls' captions and the record.
#pragma once
#include "core/session.h"
#include "widgets/ActionScrollBar.h"
#include "widgets/ClientArea.h"
#include "widgets/FocusStop.h"
#include "idioms/Message.h"
#include "widgets/PointerGestures.h"
#include "platform/Services.h"
#include "idioms/WindowTimers.h"
#include "views/PictureSet.h"

#include <QCheckBox>
#include <QCursor>
#include <QMainWindow>
#include <QPushButton>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class TemplateDialog;
class TeacherRecord;
class QMenu;
class FaceView;
class ReadoutView;
class PanelView;
class LayoutView;
enum class EndChoice;

class KurunWindow : public QMainWindow {
    Q_OBJECT
public:
    // The records, by their old names inside the window too.
    using TrunsferBuffer = ::TrunsferBuffer;
    using EndBuffer = ::EndBuffer;
    using Mondai = ::Mondai;

    explicit KurunWindow(const QString& szTitle, Services services = {});
    ~KurunWindow() override;

    // The state, read only: it changes through the session's moves alone.
    const State& state() const { return session_.state(); }
    const Session& session() const { return session_; }
    // Test only: the state as a test sets it up before it drives the window.
    State& stateForTests() { return session_.stateForTests(); }

    // The running timer (tid): 1 the live clock, 2 a test, 0 none; written by the timer
    // functions below alone.
    int16_t tid() const { return tid_; }

    // --- The controls (by their old control ids) ---
    ActionScrollBar* sji = nullptr;  // 101
    ActionScrollBar* sfun = nullptr; // 102
    QCheckBox* c24 = nullptr;        // 103 "24時せい"
    QCheckBox* cmove = nullptr;      // 104 "じどう"
    QCheckBox* crendo = nullptr;     // 105 "れんどう"
    QCheckBox* ckurun = nullptr;     // 108 "は　り"
    QCheckBox* cmoji = nullptr;      // 110 "すうじ"
    QPushButton* bkurun = nullptr;   // 106 "→"
    QPushButton* bmoji = nullptr;    // 107 "←"
    QPushButton* bnow = nullptr;     // 109 "←今→"
    QPushButton* bques = nullptr;    // 111 "ﾃｽﾄ" / "答え" / "つぎ" (grade-1 words: "こたえ")
    QPushButton* bans = nullptr;     // 112 "やめ"
    QPushButton* bhelp = nullptr;    // 996 "せつめい"
    QPushButton* bend = nullptr;     // 113 "終り" (grade-1 words: "おわり")
    // The cursor of a drag of the minute hand (cur), and the one it replaced (ocur), shown
    // again when the drag ends.
    QCursor cur;
    QCursor ocur;

    // --- Handlers: each reads its input, calls the session, and has the views follow ---
    void handleSji();
    void handleSfun();
    void handleC24();
    void handleCrendo();
    void handleCmove();
    void handleBkurun();
    void handleBmoji();
    void handleBnow();
    void handleBques();
    void handleBans();
    void handleBhelp();
    void handleBend();
    void WMLButtonDown(TMessage& msg); // a plate switched, or the minute hand taken on the dial
    void WMLButtonUp(TMessage& msg);   // the drag of the minute hand ends
    void WMMouseMove(TMessage& msg);   // the dragged minute hand follows the pointer
    void WMRButtonDown(TMessage& msg); // the hour hand to the sector under the pointer
    void WMTimer(TMessage& msg);       // the live clock's second, a test's 250 ms
    // Whole wheel notches over the client area (positive: turned away from the user).
    void WMMouseWheel(TMessage& msg, int notches);
    // A press held still on the client area; returns whether it was taken (as a right click).
    bool WMHold(TMessage& msg);
    // Keys of the face's keyboard stop; returns whether the key is one of them.
    bool faceKey(int key);
    void CMSettei(TMessage& msg);     // the settings dialog
    void CMQuit(TMessage& msg);       // closes the window
    void CMHelp(TMessage& msg);       // the help's contents
    void CMHelpOnHelp(TMessage& msg); // the help on the help
    void CMAbout(TMessage& msg);      // the About box
    void CMYomi(TMessage& msg);       // the time in words on or off
    void CMYomiage(TMessage& msg);    // speaks the time in words
    void CMReadQuestions(TMessage& msg); // もんだいを よみあげる on or off
    void CMMarksShaped(TMessage& msg);   // しるしを かたちでも しめす on or off
    // The marks' shapes and the stronger faint hands as the teacher's choice says.
    void showMarksShaped();
    QString GetClassName() const;     // the class name the window's object carries

    // --- The teacher's record (teacher/keeping.cpp; they do nothing where it is not built) ---
    void CMKiroku(TMessage& msg);     // 記録をとる: the record on or off
    void CMClassNames(TMessage& msg); // クラスの名前: the class list
    void CMKirokuView(TMessage& msg); // 記録を見る: the teacher's view
    // Before a test: who is answering; false when the child went back from the names.
    bool kirokuStart();
    void kirokuPut();                             // question qno has been put
    void kirokuJudged(const Verdict& verdict);    // question qno has been judged
    void kirokuScore(int score);                  // the round has ended with this score
    void kirokuRound(EndChoice choice);           // the next round begins
    void kirokuShowName();                        // the picked name to the question panel

    // --- Timers: the only writers of tid ---
    // The live clock ticks every second on timer 1, a test every 250 ms on timer 2; tid holds
    // the one running (0 for none, also when the platform had no timer to give).
    void startLiveTimer();
    void startTestTimer();
    // Each stops only its own timer; stopTimer stops whichever runs.
    void stopLiveTimer();
    void stopTestTimer();
    void stopTimer();

    // --- Platform services and parts of the window ---
    Services& services() { return svc_; }
    ClientArea* client() const { return client_; }
    // Tests only: the face and the read-out by themselves.
    FaceView* faceView() const { return face_; }
    ReadoutView* readoutView() const { return readout_; }
    // The three views, face first.
    std::array<LayoutView*, 3> views() const;
    WindowTimers& timers() { return *timers_; }
    FocusStop* faceStop() const { return faceStop_; }
    PointerGestures* gestures() const { return gestures_; }
    // Runs a control's notification or a menu command through the dispatch table.
    void dispatchControl(int id);
    void performCommand(int id);
    // Shows a message box owned by the window; `then` gets the answer when it comes (on the
    // desktop before this returns, the box's loop having run; in the browser later).
    void messageBox(const QString& text, const QString& caption, unsigned flags,
                    std::function<void(int)> then = {});
    // Runs a dialog modally and disposes of it; `then` gets its end code, as for a box.
    void execDialog(std::unique_ptr<TemplateDialog> dialog, std::function<void(int)> then = {});
    // Puts the controls and the views at their layout places at the client area's scale.
    void placeControls();
    // The views, the thumbs and the accessible values follow the state; every handler ends so.
    void followState();
    // The same after a change made outside the session's moves (a test that set the state):
    // what `c` names is confirmed and its thumbs put, then the views follow.
    void followState(Changes c) {
        noteChanges(c);
        followState();
    }
    // Every view painted whole again (a restore from the task bar).
    void repaintAll();
    // What the views show of the layout now, at the layout's device size: the window's picture
    // without the controls (which are Qt's own widgets).
    QImage picture();

    // The dialogs' records: a copy that a dialog edits and the session then takes.
    TrunsferBuffer& settingsForDialog() { return dialogTb_; }
    EndBuffer& endChoiceForDialog() { return dialogEb_; }
    // The course's choices as the teacher made them (「きいて あわせる」 even where no voice
    // lets the session ask it): the settings dialog's copy.
    CourseSettings& courseForDialog() { return dialogCourse_; }
    CourseSettings chosenCourse() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Enter on any control during a test presses 答え or つぎ.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The test's steps behind "ﾃｽﾄ"/"答え"/"つぎ", the tick and the end dialog's answer.
    void afterTestStep(const TestStep& step);
    void endOfRound(bool stepUpOffered);
    void askEndChoice(int score);
    void askSettings();
    // The course to the session: by-ear questions only where a voice can say them; the
    // controls' captions in the words it asks for.
    void handCourse(const CourseSettings& c);
    void showCaptions();
    void fitCaptions();
    // The by-ear question's time said, when the present question is one.
    bool sayByEarQuestion();
    void stopLiveClock();
    // What a move changed: the pictures it shows confirmed (each that cannot be loaded told
    // in a box), and the thumbs it put out of place put back at the next followState. A
    // thumb no move named stays where the child has it, even while a key is held on it.
    void noteChanges(Changes c);
    // Speaks the reading under the point (x, y), if one is there and a voice exists; the
    // pointing hand over a reading that can be spoken, the arrow elsewhere.
    bool yomiageAt(int x, int y);
    void pointYOMI(int x, int y);
    void buildMenu();
    void buildKirokuMenu(QMenu* teacher); // the record's items, where it is built
    void bindDispatch();
    void buildFaceInput();
    void syncScrollBars();
    void announcePanel();

    Session session_;
    int16_t tid_ = 0;
    Services svc_;
    PictureSet pictures_;
    TrunsferBuffer dialogTb_{};
    EndBuffer dialogEb_{};
    std::shared_ptr<TeacherRecord> record_; // the record's state while it is on
    QAction* yomiAction_ = nullptr;
    QAction* readAction_ = nullptr; // もんだいを よみあげる: questions and verdicts spoken
    QAction* shapesAction_ = nullptr; // しるしを かたちでも しめす: ◯ and × on the marks
    bool overYomi_ = false;
    int liveStep_ = 0; // a live step runs (a box inside it lets the next tick in)
    Changes thumbsDue_ = 0; // the bars' thumbs to put to the read-out's time
    QString announced_;     // the question panel's words last announced
    ClientArea* client_ = nullptr;
    FaceView* face_ = nullptr;
    ReadoutView* readout_ = nullptr;
    PanelView* panel_ = nullptr;
    ScaledStyle* controlStyle_ = nullptr; // the push buttons' style off scale 1
    QString unusableSettings_; // a settings file the start could not use, told once in 問題設定
    QString unusableCourse_;   // the same for NOBARIK2.SET
    CourseSettings dialogCourse_;
    bool byEarChosen_ = false; // 「きいて あわせる」 as the teacher chose it
    WindowTimers* timers_ = nullptr;
    FocusStop* faceStop_ = nullptr;       // the face's keyboard stop, after every control
    PointerGestures* gestures_ = nullptr; // touch, holds and the wheel on the client area
    using ControlHandler = void (KurunWindow::*)();
    using CommandHandler = void (KurunWindow::*)(TMessage&);
    std::map<int, ControlHandler> controlTable_;
    std::map<int, CommandHandler> commandTable_;
};
