// Building the main window: class, menu, controls, starting state, dispatch table.
#include "app/KurunWindow.h"
#include "app/accessibility.h"
#include "app/layout.h"
#include "app/scaling.h"
#include "core/barsteps.h"
#include "core/placement.h"
#include "core/settingsfile.h"
#include "platform/TemplateDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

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

} // namespace

MeasuredWidths measuredCheckBoxWidths(const QFont& font) {
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(QStringLiteral("24時せい")) + 20,
            fm.horizontalAdvance(QStringLiteral("じどう")) + 16};
}

KurunWindow::KurunWindow(const QString& szTitle, Services services) : svc_(std::move(services)) {
    svc_.fillDefaults();
    setWindowTitle(szTitle);
    setObjectName(GetClassName());
    // The sizes a title bar, a task bar and a window switcher draw; launchers take the
    // installed icons. Each size is decoded and sent to the X server at the start.
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/res/icons/kurun-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    client_ = new ClientArea(this);
    client_->setFont(defaultFont());
    client_->setCursor(Qt::ArrowCursor);
    setCentralWidget(client_);
    timers_ = new WindowTimers([this](int id) { tickFromTimer(id); }, this);
    timers_->setAvailable(svc_.timersAvailable);

    // 2. the ground brush (hbackbr) is a member colour; 3. the menu
    buildMenu();

    // 4. scroll bars
    sji = place(new ActionScrollBar(client_), 101, 510, 10, 15, 60);
    sfun = place(new ActionScrollBar(client_), 102, 595, 10, 15, 60);

    // 5. the two measured check boxes follow the caption's width in the default font
    const MeasuredWidths widths = measuredCheckBoxWidths(defaultFont());
    // The boxes' widths leave 16 to 20 pixels beside the caption for the mark, as the old
    // platform's small check mark did; the toolkit's own mark and gap are wider.
    auto* boxStyle = new ScaledStyle(1.0, true);
    boxStyle->setParent(this);
    controlStyle_ = new ScaledStyle(1.0);
    controlStyle_->setParent(this);
    c24 = checkBox(client_, boxStyle, 103, QStringLiteral("24時せい"), 400, 80, widths.c24, 25);
    cmove = checkBox(client_, boxStyle, 104, QStringLiteral("じどう"), 515, 80, widths.cmove, 25);
    crendo = checkBox(client_, boxStyle, 105, QStringLiteral("れんどう"), 475, 105, 80, 25);
    s_.modes.move = 0; // 6
    s_.modes.rendo = 0;
    bmoji = pushButton(client_, 107, QStringLiteral("←"), 475, 135, 37, 25); // 7
    bkurun = pushButton(client_, 106, QStringLiteral("→"), 518, 135, 37, 25);
    ckurun = checkBox(client_, boxStyle, 108, QStringLiteral("は　り"), 400, 165, 65, 25);
    bnow = pushButton(client_, 109, QStringLiteral("←今→"), 475, 165, 80, 25);
    cmoji = checkBox(client_, boxStyle, 110, QStringLiteral("すうじ"), 570, 165, 65, 25);
    s_.quiz.answer = 0; // 8
    s_.quiz.test = 0;
    bques = pushButton(client_, 111, QStringLiteral("ﾃｽﾄ"), 400, 200, 40, 25); // 9
    bans = pushButton(client_, 112, QStringLiteral("やめ"), 400, 345, 40, 25);
    bhelp = pushButton(client_, 996, QStringLiteral("せつめい"), 500, 345, 80, 25);
    bend = pushButton(client_, 113, QStringLiteral("終り"), 590, 345, 40, 25);
    buildFaceInput(); // the face's keyboard stop comes after every control
    // 10. keyboard navigation: Qt moves the focus in creation order with Tab and Shift+Tab.
    s_.modes.bdown = 0; // 11

    s_.readout.now = svc_.clock->timeOfDay(); // 12
    s_.hands.ji = s_.readout.now.hour;        // 13
    s_.readout.sjist = endState(s_.hands.ji, 23);
    s_.hands.fun = s_.readout.now.minute; // 14
    s_.readout.sfunst = endState(s_.hands.fun, 59);
    s_.hands.go = s_.readout.go2 = s_.readout.now.hour >= 12 ? Afternoon : Morning;   // 15
    cho = std::make_unique<hari>(160, 4, qRgb(0, 0, 255), minuteAngle(s_.hands.fun)); // 16
    tan = std::make_unique<hari>(120, 8, qRgb(255, 0, 0), hourAngle(s_.hands.ji, s_.hands.fun));
    clearLocks();                                                         // 17
    s_.tb = readStartupSettings(svc_.settingsDir, svc_.classSettingsDir); // 18
    s_.tb.touroku = 0;
    qrect = layout::kQuestionText; // 19
    arect = layout::kAnswerText;
    svc_.random->randomize(static_cast<uint32_t>(svc_.clock->calendarSeconds())); // 20
    setPhrases(Phrases{});                                                        // 21
    s_.modes.yomi = svc_.preferences->readingShown() ? 1 : 0;
    if (yomiAction_) yomiAction_->setChecked(s_.modes.yomi == 1);

    bindDispatch();
    client_->onRepaint = [this] { repaintAll(); };
    client_->onPlace = [this] { placeControls(); };
    // Whatever a handler changed, the time in words follows once it has drawn.
    client_->onReleased = [this] { followYOMI(); };
    client_->onLButtonDown = [this](TMessage& m) { WMLButtonDown(m); };
    client_->onLButtonUp = [this](TMessage& m) { WMLButtonUp(m); };
    client_->onMouseMove = [this](TMessage& m) { WMMouseMove(m); };
    client_->onRButtonDown = [this](TMessage& m) { WMRButtonDown(m); };
    describeForAssistiveTechnology(*this);

    // The platform window and its controls exist as soon as they are made here.
    SetupWindow();
    client_->setFixedScale(svc_.fixedScale);
    client_->renewCanvas();
}

KurunWindow::~KurunWindow() {
    stopTimer();
    cho.reset();
    tan.reset();
    if (s_.modes.move == 1) byo.reset();
}

void KurunWindow::SetupWindow() {
    sji->setFocus(); // the first tab stop
    sji->setRange(1, 24);
    sfun->setRange(1, 60);
    syncScrollBars();
    c24->setChecked(false);
    cmove->setChecked(false);
    crendo->setChecked(false);
    ckurun->setChecked(true);
    cmoji->setChecked(true);
}

QString KurunWindow::GetWindowClass() const {
    return GetClassName();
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
        {1001, &KurunWindow::CMSettei},     {1000, &KurunWindow::CMQuit},
        {996, &KurunWindow::CMHelp},        {997, &KurunWindow::CMHelpOnHelp},
        {999, &KurunWindow::CMAbout},       {1002, &KurunWindow::CMYomi},
        {1003, &KurunWindow::CMYomiage},    {1004, &KurunWindow::CMKiroku},
        {1005, &KurunWindow::CMClassNames}, {1006, &KurunWindow::CMKirokuView},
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

int KurunWindow::messageBox(const QString& text, const QString& caption, unsigned flags) {
    // The caller may still hold its surface: show what it drew before the modal loop starts.
    client_->update();
    return svc_.boxes->show(this, text, caption, flags);
}

int KurunWindow::execDialog(std::unique_ptr<TemplateDialog> dialog) {
    if (!dialog) return IDCANCEL;
    client_->update();
    return dialog->execute(*svc_.dialogs);
}

void KurunWindow::syncScrollBars() {
    sji->setPosition(24 - s_.readout.now.hour);
    sfun->setPosition(60 - s_.readout.now.minute);
}

void KurunWindow::tickFromTimer(int) {
    TMessage msg;
    WMTimer(msg);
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
        if ((sc->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            repaintAll();
    }
}
