// The main window: it owns the program's whole state (core/state.h) privately, and holds its
// handlers and drawing operations; the rules of a change are the core's moves (core/moves.h).
#pragma once
#include "core/dostime.h"
#include "core/geometry.h"
#include "core/moves.h"
#include "core/phrases.h"
#include "core/records.h"
#include "core/state.h"
#include "face/hari.h"
#include "platform/ActionScrollBar.h"
#include "platform/ClientArea.h"
#include "platform/FocusStop.h"
#include "platform/Hdc.h"
#include "platform/Message.h"
#include "platform/PointerGestures.h"
#include "platform/Services.h"
#include "platform/WindowTimers.h"

#include <QCheckBox>
#include <QCursor>
#include <QMainWindow>
#include <QPushButton>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

class TemplateDialog;
class TeacherRecord;
class QMenu;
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

    // The state, read only; it changes through the handlers and the moves (core/moves.h).
    const State& state() const { return s_; }
    // Test only: the state as a test sets it up before it drives the window.
    State& stateForTests() { return s_; }

    // The running timer (tid): 1 the live clock, 2 a test, 0 none; written by the timer
    // functions below alone.
    int16_t tid() const { return tid_; }

    // --- The window's own things: the controls, the hands, the cursors ---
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
    QPushButton* bques = nullptr;    // 111 "ﾃｽﾄ" / "答え" / "つぎ"
    QPushButton* bans = nullptr;     // 112 "やめ"
    QPushButton* bhelp = nullptr;    // 996 "せつめい"
    QPushButton* bend = nullptr;     // 113 "終り"
    QString stgozen, stgogo, stmae, stnoti, stji, stfun, stni, stto, stno, stwo, stkara, stkoku,
        stkan, stkurun, stmoji, stima, stsugi;
    std::unique_ptr<hari> cho; // minute hand
    std::unique_ptr<hari> tan; // hour hand
    std::unique_ptr<hari> byo; // second hand, only while the live clock runs
    QCursor cur;
    QCursor ocur;
    QColor hbackbr{0, 127, 0};
    Rect16 qrect{};
    Rect16 arect{};

    // --- Handlers ---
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
    void SetupWindow(); // first focus, the bars' ranges and thumbs, the boxes' first marks
    QString GetWindowClass() const;    // the class name; icon, cursor and ground are set with it
    void Paint(Hdc& hdc);              // the whole client area from the state
    void WMLButtonDown(TMessage& msg); // a plate switched, or the minute hand taken on the dial
    void WMLButtonUp(TMessage& msg);   // the drag of the minute hand ends
    void WMMouseMove(TMessage& msg);   // the dragged minute hand follows the pointer
    void WMRButtonDown(TMessage& msg); // the hour hand to the sector under the pointer
    void WMTimer(TMessage& msg);       // the live clock's second, a test's 250 ms
    // Whole wheel notches over the client area (positive: turned away from the user).
    void WMMouseWheel(TMessage& msg, int notches);
    // A press held still on the client area; returns whether it was taken (as a right click).
    bool WMHold(TMessage& msg);
    void CMSettei(TMessage& msg);     // the settings dialog
    void CMQuit(TMessage& msg);       // closes the window
    void CMHelp(TMessage& msg);       // the help's contents
    void CMHelpOnHelp(TMessage& msg); // the help on the help
    void CMAbout(TMessage& msg);      // the About box
    void CMYomi(TMessage& msg);       // the time in words on or off
    void CMYomiage(TMessage& msg);    // speaks the time in words
    QString GetClassName() const;

    // --- The teacher's record (kiroku/keeping.cpp; they do nothing where it is not built) ---
    void CMKiroku(TMessage& msg);     // 記録をとる: the record on or off
    void CMClassNames(TMessage& msg); // クラスの名前: the class list
    void CMKirokuView(TMessage& msg); // 記録を見る: the teacher's view
    // Before a test: who is answering; false when the child went back from the names.
    bool kirokuStart();
    void kirokuPut();                   // question qno has been put
    void kirokuJudged(bool timedOut);   // question qno has been judged (its mark set)
    void kirokuScore(int score);        // the round has ended with this score
    void kirokuRound(EndChoice choice); // the next round begins

    // --- Drawing and state operations ---
    bool showBAN(Hdc& hdc); // the face and the two captions' pictures; false if one is missing
    void showSU(Hdc& hdc, int16_t num, int16_t x, int16_t y);  // number 0-99 centred at (x, y)
    bool showNUM(Hdc& hdc, int16_t num, int16_t x, int16_t y); // one digit's picture
    bool showGO(Hdc& hdc, int16_t g, int16_t x, int16_t y);    // plate g's picture (GO0-GO2)
    // Copies picture `name` (`pic` at scale 1) to (x, y), at the device's resolution.
    void blit(Hdc& hdc, const QString& name, const QImage& pic, int x, int y);
    void showJI(Hdc& hdc);            // the read-out's hour and its plate (brought to agree)
    void showFUN(Hdc& hdc);           // the read-out's minute
    void setHARI(Hdc& hdc);           // the hands' plate and both hands at the hands' time
    void showQUES(Hdc& hdc);          // the question panel: marks, question, verdict, time bar
    void showQTIMER(Hdc& hdc);        // the time bar of the present question
    void shutudai2();                 // draws a fresh set of ten questions from the settings
    void suji(Hdc& hdc, int16_t num); // redraws dial numeral num (0 is 12)
    void rsuji(Hdc& hdc);             // redraws the numeral the minute hand lies over
    void rendo1(Hdc& hdc);            // linked: the hands' time copied to the digits, drawn
    void rendo2(Hdc& hdc);            // linked: the digits' time copied to the hands, drawn
    void tend(Hdc& hdc); // after question 10: the score, the end dialog, and the way on
    void shutudai();     // puts question qno on the face or the read-out, with its locks
    // The hands' moves shared by the mouse, the keys, touch and the wheel: the minute hand to
    // minute `w` as a drag brings it there (the hour carried across 12), the hour hand to hour
    // sector 0-11 as a right click there (the half of the day kept), the face's plate switched.
    void turnMinuteHand(int w);
    void pointHourHand(int sector);
    void switchFacePlate(Hdc& hdc);
    // Keys of the face's keyboard stop; returns whether the key is one of them.
    bool faceKey(int key);
    // The minute hand `minutes` on, the hour hand `hours` sectors on, unless the hands are locked.
    void stepMinuteHand(int minutes);
    void stepHourHand(int hours);
    // The per-tick work of a running test (blink, time bar, time-out).
    void testTick(Hdc& hdc);
    // The time in words of the hands and of the digits, in the idle panel.
    void showYOMI(Hdc& hdc);
    // Redraws the time in words when a time it reads has changed since it was drawn.
    void followYOMI();
    // Speaks the reading under the point (x, y), if one is there and a voice exists.
    bool yomiageAt(int x, int y);
    // The pointing hand over a reading that can be spoken, the arrow elsewhere.
    void pointYOMI(int x, int y);
    // The faint right hands: drawn (in setHARI and Paint) under the child's hands.
    void showKOTAE(Hdc& hdc);
    // Shows the right time after a wrong answer or time-out, and takes it away again.
    void putKOTAE(Hdc& hdc, bool timedOut);
    void takeKOTAE(Hdc& hdc);

    // --- Timers and locks: the only writers of tid; the locks are also set by the moves ---
    // The live clock ticks every second on timer 1, a test every 250 ms on timer 2; tid holds
    // the one running (0 for none, also when the platform had no timer to give).
    void startLiveTimer();
    void startTestTimer();
    // Each stops only its own timer; stopTimer stops whichever runs.
    void stopLiveTimer();
    void stopTestTimer();
    void stopTimer();
    // The locks: the hands (tfix), the digits (mfix), the transfer buttons (bfix).
    using Lock = ::Lock;
    void setLocks(unsigned which);
    void clearLocks(unsigned which = AllLocks);
    // Fills the phrase fields.
    void setPhrases(const Phrases& p);

    // --- Platform services of the window ---
    Services& services() { return svc_; }
    ClientArea* client() const { return client_; }
    Canvas& canvas() { return client_->canvas(); }
    WindowTimers& timers() { return *timers_; }
    FocusStop* faceStop() const { return faceStop_; }
    PointerGestures* gestures() const { return gestures_; }
    // Runs a control's notification or a menu command through the dispatch table.
    void dispatchControl(int id);
    void performCommand(int id);
    // Shows a message box owned by the window; returns the answer.
    int messageBox(const QString& text, const QString& caption, unsigned flags);
    // Runs a dialog modally and disposes of it; returns its end code.
    int execDialog(std::unique_ptr<TemplateDialog> dialog);
    // Paints the whole canvas from the state.
    void repaintAll();
    // Puts the controls at their layout places at the client area's scale, with its font.
    void placeControls();
    // Sets the two thumbs from the digital time.
    void syncScrollBars();
    // Puts the hands at `t` (with the face's half of the day) and moves them on screen.
    void setHandsTo(Hdc& hdc, const dostime_t& t);
    // Puts the digital read-out at `t`, keeping a 24-hour display, and redraws it and the
    // thumbs.
    void setDigitsTo(Hdc& hdc, const dostime_t& t);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The dialogs move their controls to and from the records they edit.
    friend class SetDLG;
    friend class EndDLG;

    // The test's steps behind "ﾃｽﾄ"/"答え"/"つぎ": the live clock off, the next question or
    // the end, judging the present one.
    void stopLiveClock(Hdc& hdc);
    void advance(Hdc& hdc);
    void judge(Hdc& hdc);
    // The hands redrawn after a move of them, and the digits when the move copied the hands
    // there (linked); the digits and their thumbs redrawn.
    void showHandsAndCopy(Changes c);
    void showDigits(Hdc& hdc);
    void buildMenu();
    void buildKirokuMenu(QMenu* teacher); // the record's items, where it is built
    void bindDispatch();
    void tickFromTimer(int id);
    void buildFaceInput();

    State s_;
    int16_t tid_ = 0;
    Services svc_;
    std::shared_ptr<TeacherRecord> record_; // the record's state while it is on
    QAction* yomiAction_ = nullptr;
    bool overYomi_ = false;
    // The times the drawn reading reads: hands hour, minute; digits hour, minute, 24-hour.
    std::array<int, 5> yomiShown_{-1, -1, -1, -1, -1};
    ClientArea* client_ = nullptr;
    ScaledStyle* controlStyle_ = nullptr; // the push buttons' style off scale 1
    WindowTimers* timers_ = nullptr;
    FocusStop* faceStop_ = nullptr;       // the face's keyboard stop, after every control
    PointerGestures* gestures_ = nullptr; // touch, holds and the wheel on the client area
    HandsTime pressHands_{}; // the hands before the left press that started the present drag
    using ControlHandler = void (KurunWindow::*)();
    using CommandHandler = void (KurunWindow::*)(TMessage&);
    std::map<int, ControlHandler> controlTable_;
    std::map<int, CommandHandler> commandTable_;
};

// The phrase fields of the window.
Phrases phrasesOf(const KurunWindow& w);
