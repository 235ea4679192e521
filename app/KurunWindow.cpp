// Building the main window (its controls, views, menu and starting state), the dispatch tables,
// the timers and the boxes and dialogs it owns.
#include "app/KurunWindow.h"

#include "app/accessibility.h"
#include "core/reading.h"
#include "core/rules.h"
#include "app/layout.h"
#include "app/scaling.h"
#include "core/coursefile.h"
#include "core/settingsfile.h"
#include "widgets/Accessible.h"
#include "idioms/Hdc.h"
#include "idioms/TemplateDialog.h"
#include "views/FaceView.h"
#include "views/PanelView.h"
#include "views/ReadoutView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>

namespace {

constexpr int kLiveTimer = 1;
constexpr int kLiveMs = 1000;
constexpr int kTestTimer = 2;
constexpr int kTestMs = 250;

// Each control carries its control id, as the platform's child windows did.
template <typename W> W* place(W* w, int id, int x, int y, int width, int height) {
    w->setProperty("controlId", id);
    w->setProperty(kLayoutRectProperty, QRect(x, y, width, height));
    w->setGeometry(x, y, width, height);
    w->setFocusPolicy(Qt::StrongFocus); // every control is a tab stop
    return w;
}

QPushButton* pushButton(QWidget* parent, int id, const QString& caption, int x, int y, int w,
                        int h) {
    auto* b = place(new QPushButton(caption, parent), id, x, y, w, h);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, QStyle* style, int id, const QString& caption, int x, int y,
                    int w, int h) {
    auto* c = place(new QCheckBox(caption, parent), id, x, y, w, h);
    c->setStyle(style);
    return c;
}

const QString kLoadFailed = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました");
const QString kError = QStringLiteral("エラー");

} // namespace

MeasuredWidths measuredCheckBoxWidths(const QFont& font) {
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(QStringLiteral("24時せい")) + 20,
            fm.horizontalAdvance(QStringLiteral("じどう")) + 16};
}

KurunWindow::KurunWindow(const QString& szTitle, Services services)
    : svc_((services.fillDefaults(), std::move(services))), pictures_(*svc_.pictures) {
    setWindowTitle(szTitle);
    setObjectName(GetClassName());
    // The sizes a title bar, a task bar and a window switcher draw; launchers take the
    // installed icons.
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/res/icons/kurun-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    // The starting state: both clocks at the time of day, the settings as the files say.
    svc_.random->randomize(static_cast<uint32_t>(svc_.clock->calendarSeconds()));
    session_.start(svc_.clock->timeOfDay(),
                   readStartupSettings(svc_.settingsDir, svc_.classSettingsDir, nullptr, &unusableSettings_),
                   svc_.preferences->readingShown());

    client_ = new ClientArea(this);
    client_->setFont(defaultFont());
    client_->setCursor(Qt::ArrowCursor);
    setCentralWidget(client_);
    // The views first, so that the controls lie over them.
    face_ = new FaceView(state(), pictures_, client_);
    readout_ = new ReadoutView(state(), pictures_, client_);
    panel_ = new PanelView(state(), session_.phrases(), pictures_, client_);
    timers_ = new WindowTimers(
        [this](int) {
            TMessage msg;
            WMTimer(msg);
        },
        this);
    timers_->setAvailable(svc_.timersAvailable);

    buildMenu();
    showMarksShaped();

    sji = place(new ActionScrollBar(client_), 101, 510, 10, 15, 60);
    sfun = place(new ActionScrollBar(client_), 102, 595, 10, 15, 60);
    // The two measured check boxes follow the caption's width in the default font, leaving 16
    // to 20 pixels beside it for the mark, as the old platform's small check mark did.
    const MeasuredWidths widths = measuredCheckBoxWidths(defaultFont());
    auto* boxStyle = new ScaledStyle(1.0, true);
    boxStyle->setParent(this);
    controlStyle_ = new ScaledStyle(1.0);
    controlStyle_->setParent(this);
    c24 = checkBox(client_, boxStyle, 103, QStringLiteral("24時せい"), 400, 80, widths.c24, 25);
    cmove = checkBox(client_, boxStyle, 104, QStringLiteral("じどう"), 515, 80, widths.cmove, 25);
    crendo = checkBox(client_, boxStyle, 105, QStringLiteral("れんどう"), 475, 105, 80, 25);
    bmoji = pushButton(client_, 107, QStringLiteral("←"), 475, 135, 37, 25);
    bkurun = pushButton(client_, 106, QStringLiteral("→"), 518, 135, 37, 25);
    ckurun = checkBox(client_, boxStyle, 108, QStringLiteral("は　り"), 400, 165, 65, 25);
    bnow = pushButton(client_, 109, QStringLiteral("←今→"), 475, 165, 80, 25);
    cmoji = checkBox(client_, boxStyle, 110, QStringLiteral("すうじ"), 570, 165, 65, 25);
    bques = pushButton(client_, 111, QStringLiteral("ﾃｽﾄ"), 400, 200, 40, 25);
    bans = pushButton(client_, 112, QStringLiteral("やめ"), 400, 345, 40, 25);
    bhelp = pushButton(client_, 996, QStringLiteral("せつめい"), 500, 345, 80, 25);
    bend = pushButton(client_, 113, QStringLiteral("終り"), 590, 345, 40, 25);
    buildFaceInput(); // the face's keyboard stop comes after every control
    // Enter answers from wherever the focus is among the controls while a test runs (and then
    // goes on): a key that a box or dialog of the window receives is its own.
    for (QWidget* w : client_->findChildren<QWidget*>())
        w->installEventFilter(this);
    // Keyboard navigation: Qt moves the focus in creation order with Tab and Shift+Tab.
    if (yomiAction_) yomiAction_->setChecked(state().modes.yomi);

    bindDispatch();
    client_->onPlace = [this] { placeControls(); };
    client_->onLButtonDown = [this](TMessage& m) { WMLButtonDown(m); };
    client_->onLButtonUp = [this](TMessage& m) { WMLButtonUp(m); };
    client_->onMouseMove = [this](TMessage& m) { WMMouseMove(m); };
    client_->onRButtonDown = [this](TMessage& m) { WMRButtonDown(m); };
    describeForAssistiveTechnology(*this);

    // First focus, the bars' ranges and thumbs, the boxes' first marks.
    sji->setFocus();
    sji->setRange(1, 24);
    sfun->setRange(1, 60);
    thumbsDue_ = kThumbs;
    syncScrollBars();
    c24->setChecked(false);
    cmove->setChecked(false);
    crendo->setChecked(false);
    ckurun->setChecked(true);
    cmoji->setChecked(true);
    handCourse(readStartupCourse(svc_.settingsDir, svc_.classSettingsDir, nullptr, &unusableCourse_));
    client_->setFixedScale(svc_.fixedScale);
    followState();
    noteChanges(~Changes{0} & ~kThumbs); // every picture confirmed; the thumbs are in place
}

KurunWindow::~KurunWindow() {
    stopTimer();
}

void KurunWindow::handCourse(const CourseSettings& c) {
    byEarChosen_ = c.byEar;
    CourseSettings asked = c;
    if (c.byEar) {
        svc_.speech->prepare(); // the voice is wanted: let it come before the test
        asked.byEar = svc_.speech->available();
    }
    const bool kanaWas = state().course.grade1Words;
    session_.setCourse(asked);
    showCaptions();
    // The read-out's units are drawn with the frames, which no view's follow() compares.
    if (state().course.grade1Words != kanaWas) repaintAll();
}

CourseSettings KurunWindow::chosenCourse() const {
    CourseSettings c = state().course;
    c.byEar = byEarChosen_;
    return c;
}

QString KurunWindow::GetClassName() const {
    return QStringLiteral("Kurun");
}

void KurunWindow::buildMenu() {
    // "Kurun_MENU": the teacher's menu first, help at the far end of the bar.
    menuBar()->setObjectName(QStringLiteral("Kurun_MENU"));
    QMenu* teacher = menuBar()->addMenu(QStringLiteral("先生用(&T)"));
    auto add = [this](QMenu* m, const QString& text, int id) {
        QAction* a = m->addAction(text);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { performCommand(id); });
        return a;
    };
    add(teacher, QStringLiteral("問題設定(&S)"), 1001);
    yomiAction_ = add(teacher, QStringLiteral("時刻の読み方を表示(&Y)"), 1002);
    yomiAction_->setCheckable(true);
    yomiAction_->setChecked(true);
    readAction_ = add(teacher, QStringLiteral("もんだいを よみあげる(&Q)"), 1020);
    readAction_->setCheckable(true);
    readAction_->setChecked(svc_.preferences->questionsRead());
    shapesAction_ = add(teacher, QStringLiteral("しるしを かたちでも しめす(&M)"), 1021);
    shapesAction_->setCheckable(true);
    shapesAction_->setChecked(svc_.preferences->marksShaped());
    buildKirokuMenu(teacher);
    teacher->addSeparator();
    add(teacher, QStringLiteral("終了(&X)"), 1000);

    auto* right = new QMenuBar(menuBar());
    right->setObjectName(QStringLiteral("helpMenuBar"));
    QMenu* help = right->addMenu(QStringLiteral("ヘルプ(&H)"));
    add(help, QStringLiteral("「ポポラン」の使い方(&C)"), 996);
    add(help, QStringLiteral("ヘルプの使い方(&H)"), 997);
    help->addSeparator();
    add(help, QStringLiteral("バージョン情報(&A)..."), 999);
    menuBar()->setCornerWidget(right, Qt::TopRightCorner);
}

void KurunWindow::bindDispatch() {
    controlTable_ = {
        {101, &KurunWindow::handleSji},   {102, &KurunWindow::handleSfun},
        {103, &KurunWindow::handleC24},   {105, &KurunWindow::handleCrendo},
        {104, &KurunWindow::handleCmove}, {106, &KurunWindow::handleBkurun},
        {107, &KurunWindow::handleBmoji}, {109, &KurunWindow::handleBnow},
        {111, &KurunWindow::handleBques}, {112, &KurunWindow::handleBans},
        {996, &KurunWindow::handleBhelp}, {113, &KurunWindow::handleBend},
    };
    commandTable_ = {
        {1001, &KurunWindow::CMSettei},        {1000, &KurunWindow::CMQuit},
        {996, &KurunWindow::CMHelp},           {997, &KurunWindow::CMHelpOnHelp},
        {999, &KurunWindow::CMAbout},          {1002, &KurunWindow::CMYomi},
        {1003, &KurunWindow::CMYomiage},       {1004, &KurunWindow::CMKiroku},
        {1005, &KurunWindow::CMClassNames},    {1006, &KurunWindow::CMKirokuView},
        {1020, &KurunWindow::CMReadQuestions}, {1021, &KurunWindow::CMMarksShaped},
    };
    connect(sji, &ActionScrollBar::scrolled, this, [this] { dispatchControl(101); });
    connect(sfun, &ActionScrollBar::scrolled, this, [this] { dispatchControl(102); });
    const std::pair<QAbstractButton*, int> clicks[] = {
        {c24, 103},  {cmove, 104}, {crendo, 105}, {bkurun, 106}, {bmoji, 107},
        {bnow, 109}, {bques, 111}, {bans, 112},   {bhelp, 996},  {bend, 113}};
    for (auto [button, id] : clicks) {
        const int control = id;
        connect(button, &QAbstractButton::clicked, this,
                [this, control] { dispatchControl(control); });
    }
}

bool KurunWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !state().quiz.test) return QMainWindow::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
        (k->modifiers() & ~Qt::KeypadModifier) || !bques->isEnabled())
        return QMainWindow::eventFilter(o, e);
    if (!k->isAutoRepeat()) dispatchControl(111); // held, it neither answers nor skips on
    return true;
}

void KurunWindow::dispatchControl(int id) {
    auto it = controlTable_.find(id);
    if (it == controlTable_.end()) return;
    (this->*(it->second))();
}

void KurunWindow::performCommand(int id) {
    auto it = commandTable_.find(id);
    if (it == commandTable_.end()) return;
    TMessage msg;
    (this->*(it->second))(msg);
}

void KurunWindow::messageBox(const QString& text, const QString& caption, unsigned flags,
                             std::function<void(int)> then) {
    svc_.announcer->announce(text); // the page around the program hears every box
    if (state().quiz.test && readAction_ && readAction_->isChecked())
        svc_.speech->say(spokenBoxText(text));
    svc_.boxes->ask(this, text, caption, flags, std::move(then));
}

void KurunWindow::execDialog(std::unique_ptr<TemplateDialog> dialog,
                             std::function<void(int)> then) {
    if (!dialog) {
        if (then) then(IDCANCEL);
        return;
    }
    svc_.dialogs->open(std::move(dialog), std::move(then));
}

void KurunWindow::syncScrollBars() {
    const Changes due = std::exchange(thumbsDue_, 0);
    if ((due & HourThumb) && sji->position() != 24 - state().readout.now.hour)
        sji->setPosition(24 - state().readout.now.hour);
    if ((due & MinuteThumb) && sfun->position() != 60 - state().readout.now.minute)
        sfun->setPosition(60 - state().readout.now.minute);
}

void KurunWindow::followState() {
    face_->follow();
    readout_->follow();
    panel_->follow();
    syncScrollBars();
    if (overYomi_ && !(state().quiz.test == 0 && state().modes.yomi &&
                       (svc_.speech->available() || svc_.speech->pending()))) {
        overYomi_ = false;
        client_->setCursor(Qt::ArrowCursor);
    }
    nameCaptionInKana(bques);
    notifyAccessibleValues(client_);
    announcePanel();
}

void KurunWindow::announcePanel() {
    // What the question panel now says, once each time it changes: for a screen reader (the
    // browser's live region, the desktop's notice) and, when the teacher chose it, aloud. The
    // time left is told once, when a limit of 10 seconds or more has 5 seconds left.
    const TestRun& q = state().quiz;
    svc_.announcer->setTestRunning(q.test);
    QString said = panelWords(q);
    // A voice (the screen reader's espeak-ng, the program's own) drops kanji: it hears kana.
    QString spoken = spokenPanelWords(state());
    // A child who cannot see the clocks hears the time the question gives on one of them.
    if (q.test && !q.answer && q.qno >= 0 && q.qno < 10) {
        const QuestionKind kind = kindOf(q.toi[q.qno]);
        const State& s = state();
        QString given;
        if (!handsJudged(kind))
            given = QStringLiteral("\nはりの とけいは ") + timeReading(s.hands.ji, s.hands.fun);
        else if (!digitsJudged(kind))
            given = QStringLiteral("\nすうじの とけいは ") +
                    timeReading(s.readout.now.hour, s.readout.now.minute, s.readout.go2 == Plate24);
        said += given;
        spoken += given;
    }
    const bool low = q.test && !q.answer && q.qmax >= 40 && q.qmax - q.qtime <= 20;
    const QString key = low ? said + QChar(1) : said;
    if (key == announced_) return;
    const bool onlyLow = low && announced_ == said;
    announced_ = key;
    if (said.isEmpty()) return;
    const QString text = onlyLow ? QStringLiteral("あと 5びょう") : said;
    const QString voiced = onlyLow ? text : spoken;
    svc_.announcer->announce(text); // a browser's reader reads the page's kanji
    tellScreenReader(*this, voiced);
    if (readAction_ && readAction_->isChecked()) {
        svc_.speech->prepare();
        svc_.speech->say(voiced);
    }
}

std::array<LayoutView*, 3> KurunWindow::views() const {
    return {face_, readout_, panel_};
}

void KurunWindow::repaintAll() {
    for (LayoutView* v : views())
        v->update();
    client_->update();
}

QImage KurunWindow::picture() {
    const double dpr = client_->devicePixelRatioF();
    QImage image(client_->deviceSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(kGround);
    // Each view through its own paint, at its own device pixels: what the screen shows. At a
    // fractional pixel ratio the client area may start inside a device pixel of the window;
    // the views' lines then fall as they do there.
    const QPointF inWindow = QPointF(client_->mapTo(this, QPoint(0, 0))) * dpr;
    const QPointF within(inWindow.x() - std::floor(inWindow.x()), inWindow.y() - std::floor(inWindow.y()));
    const QPoint origin((client_->origin() * dpr).toPoint());
    QPainter p(&image);
    for (LayoutView* v : views()) {
        p.save();
        p.translate((QPointF(v->pos() * dpr - origin) + within) / dpr);
        v->render(&p, QPoint(), QRegion(), QWidget::RenderFlags());
        p.restore();
    }
    p.end();
    return image;
}

void KurunWindow::noteChanges(Changes c) {
    thumbsDue_ |= c & kThumbs;
    const State& s = state();
    QStringList names;
    if ((c | kThumbs) == ~Changes{0}) {
        // A whole picture: the face (with the minute numerals when the course shows them) and
        // the captions first, stopping at the first that fails.
        for (const char* name : {s.course.minuteNumerals ? "BANFUN" : "BAN", "MINI", "MOJI"}) {
            if (!pictures_.picture(QString::fromLatin1(name))) {
                names << QString::fromLatin1(name);
                break;
            }
        }
    }
    if (c & (HandsMoved | FacePlate | FaintHands)) names << QStringLiteral("GO%1").arg(s.hands.go);
    auto digits = [&names](int num) {
        if (num >= 10) names << QStringLiteral("NUM_%1").arg(num / 10);
        names << QStringLiteral("NUM_%1").arg(num % 10);
    };
    if (c & HourShown) {
        const ReadoutHour h = readoutHour(s.readout.now.hour, s.readout.go2, s.course.anyHalfOfDay);
        names << QStringLiteral("GO%1").arg(h.plate);
        digits(h.number);
    }
    if (c & MinuteShown) digits(s.readout.now.minute);
    for (const QString& name : names)
        if (!pictures_.picture(name)) messageBox(kLoadFailed, kError, MB_OK);
}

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

void KurunWindow::closeEvent(QCloseEvent* e) {
    // Nothing to refuse: a running test or live clock ends with the window.
    stopTimer();
    e->accept();
}

void KurunWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        auto* sc = static_cast<QWindowStateChangeEvent*>(e);
        if ((sc->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            repaintAll();
            noteChanges(~Changes{0} & ~kThumbs); // the pictures again; the thumbs stay
        }
    }
}
