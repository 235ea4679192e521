// The main window: the program's whole state and every operation on it.
#pragma once
#include "app/geometry.h"
#include "app/records.h"
#include "face/hari.h"
#include "platform/ActionScrollBar.h"
#include "platform/ClientArea.h"
#include "platform/FocusStop.h"
#include "platform/Hdc.h"
#include "platform/Message.h"
#include "platform/PointerGestures.h"
#include "platform/Services.h"
#include "platform/WindowTimers.h"
#include "platform/dostime.h"
#include "quiz/phrases.h"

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

    // --- State, in the order of the state table. Public so that tests can see it whole. ---
    TrunsferBuffer tb{};
    EndBuffer eb{};
    std::array<Mondai, 10> toi{};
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
    dostime_t now{};
    dostime_t tnow{};
    int16_t go = 1;
    int16_t go2 = 1;
    int16_t ji = 0;
    int16_t fun = 0;
    int16_t qno = -1;
    int16_t tid = 0;
    int16_t sjist = 0;
    int16_t sfunst = 0;
    std::array<int8_t, 10> ques{};
    QString stgozen, stgogo, stmae, stnoti, stji, stfun, stni, stto, stno, stwo, stkara, stkoku,
        stkan, stkurun, stmoji, stima, stsugi;
    std::unique_ptr<hari> cho; // minute hand
    std::unique_ptr<hari> tan; // hour hand
    std::unique_ptr<hari> byo; // second hand, only while the live clock runs
    QCursor cur;
    QCursor ocur;
    int16_t bdown = 0;
    int16_t move = 0;
    int16_t rendo = 0;
    int16_t test = 0;
    int16_t answer = 0;
    int16_t qon = 0;
    int16_t tfix = 0;
    int16_t mfix = 0;
    int16_t bfix = 0;
    QColor hbackbr{0, 127, 0};
    Rect16 qrect{};
    Rect16 arect{};
    int16_t qmax = 0;
    int16_t qtime = 0;
    QString qtxt;
    QString atxt;
    // After a wrong answer or a time-out, until the next question or the test's end: the right
    // time in words (ktxt), the named mistake (mtxt, may be empty) and, where the hands were to
    // be set, the right time kji:kfun drawn faintly under the child's hands (kji -1: none).
    QString ktxt;
    QString mtxt;
    int16_t kji = -1;
    int16_t kfun = 0;
    // 1 while the question panel shows the time in words when no test runs.
    int16_t yomi = 1;

    // --- Handlers ---
    void handleSji(TMessage& msg);
    void handleSfun(TMessage& msg);
    void handleC24(TMessage& msg);
    void handleCrendo(TMessage& msg);
    void handleCmove(TMessage& msg);
    void handleBkurun(TMessage& msg);
    void handleBmoji(TMessage& msg);
    void handleBnow(TMessage& msg);
    void handleBques(TMessage& msg);
    void handleBans(TMessage& msg);
    void handleBhelp(TMessage& msg);
    void handleBend(TMessage& msg);
    void SetupWindow();
    QString GetWindowClass() const; // the class name; icon, cursor and ground are set with it
    void Paint(Hdc& hdc);
    void WMLButtonDown(TMessage& msg);
    void WMLButtonUp(TMessage& msg);
    void WMMouseMove(TMessage& msg);
    void WMRButtonDown(TMessage& msg);
    void WMTimer(TMessage& msg);
    // Whole wheel notches over the client area (positive: turned away from the user).
    void WMMouseWheel(TMessage& msg, int notches);
    // A press held still on the client area; returns whether it was taken (as a right click).
    bool WMHold(TMessage& msg);
    void CMSettei(TMessage& msg);
    void CMQuit(TMessage& msg);
    void CMHelp(TMessage& msg);
    void CMHelpOnHelp(TMessage& msg);
    void CMAbout(TMessage& msg);
    void CMYomi(TMessage& msg);    // the time in words on or off
    void CMYomiage(TMessage& msg); // speaks the time in words
    QString GetClassName() const;

    // --- The teacher's record (record/keeping.cpp; they do nothing where it is not built) ---
    void CMKiroku(TMessage& msg);     // 記録をとる: the record on or off
    void CMClassNames(TMessage& msg); // クラスの名前: the class list
    void CMKirokuView(TMessage& msg); // 記録を見る: the teacher's view
    // Before a test: who is answering; false when the child went back from the names.
    bool kirokuStart();
    void kirokuPut();                             // question qno has been put
    void kirokuJudged(bool timedOut); // question qno has been judged (its mark set)
    void kirokuScore(int score);                  // the round has ended with this score
    void kirokuRound(EndChoice choice);           // the next round begins

    // --- Drawing and state operations ---
    bool showBAN(Hdc& hdc);
    void showSU(Hdc& hdc, int16_t num, int16_t x, int16_t y);
    bool showNUM(Hdc& hdc, int16_t num, int16_t x, int16_t y);
    bool showGO(Hdc& hdc, int16_t g, int16_t x, int16_t y);
    // Copies picture `name` (`pic` at scale 1) to (x, y), at the device's resolution.
    void blit(Hdc& hdc, const QString& name, const QImage& pic, int x, int y);
    void showJI(Hdc& hdc);
    void showFUN(Hdc& hdc);
    void setHARI(Hdc& hdc);
    void showQUES(Hdc& hdc);
    void showQTIMER(Hdc& hdc);
    void shutudai2();
    void suji(Hdc& hdc, int16_t num);
    void rsuji(Hdc& hdc);
    void rendo1(Hdc& hdc);
    void rendo2(Hdc& hdc);
    void tend(Hdc& hdc);
    void shutudai();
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

    // --- Timers and locks: the only writers of tid, tfix, mfix and bfix ---
    // The live clock ticks every second on timer 1, a test every 250 ms on timer 2; tid holds
    // the one running (0 for none, also when the platform had no timer to give).
    void startLiveTimer();
    void startTestTimer();
    // Each stops only its own timer; stopTimer stops whichever runs.
    void stopLiveTimer();
    void stopTestTimer();
    void stopTimer();
    // The locks: the hands (tfix), the digits (mfix), the transfer buttons (bfix).
    enum Lock : unsigned { HandsLock = 1, DigitsLock = 2, ButtonsLock = 4, AllLocks = 7 };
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
    void buildMenu();
    void buildKirokuMenu(QMenu* teacher); // the record's items, where it is built
    void bindDispatch();
    void tickFromTimer(int id);
    void buildFaceInput();

    Services svc_;
    std::shared_ptr<TeacherRecord> record_; // the record's state while it is on
    QAction* yomiAction_ = nullptr;
    bool overYomi_ = false;
    // The times the drawn reading reads: hands hour, minute; digits hour, minute, 24-hour.
    std::array<int, 5> yomiShown_{-1, -1, -1, -1, -1};
    ClientArea* client_ = nullptr;
    ScaledStyle* controlStyle_ = nullptr; // the push buttons' style off scale 1
    WindowTimers* timers_ = nullptr;
    FocusStop* faceStop_ = nullptr;      // the face's keyboard stop, after every control
    PointerGestures* gestures_ = nullptr; // touch, holds and the wheel on the client area
    struct Hands {
        int16_t ji, fun, go;
    };
    Hands pressHands_{}; // the hands before the left press that started the present drag
    using Handler = void (KurunWindow::*)(TMessage&);
    std::map<int, Handler> controlTable_;
    std::map<int, Handler> commandTable_;
};

// The phrase fields of the window.
Phrases phrasesOf(const KurunWindow& w);
