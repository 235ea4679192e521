// The browser: the Japanese font is built in (a browser gives a page no system fonts), and the
// program's folder is the browser's storage for the page, mounted by storage.js before main.
// The page (web/index.html) hears what the program announces, whether a test runs, and when
// the program has ended.
#include "platform/Platform.h"
#include "platform/Services.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <emscripten.h>

namespace {
// Where storage.js mounts the page's IndexedDB.
const QString kFolder = QStringLiteral("/kurun");
QJsonObject entry(const QString& kind, const QString& text, const QRect& global, QWidget* w) {
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("text"), text},
            {QStringLiteral("x"), global.x()},
            {QStringLiteral("y"), global.y()},
            {QStringLiteral("w"), global.width()},
            {QStringLiteral("h"), global.height()},
            {QStringLiteral("window"), w->window()->windowTitle()}};
}

QRect globalRect(QWidget* w, const QRect& r) {
    return QRect(w->mapToGlobal(r.topLeft()), r.size());
}

// clang-format off: JavaScript.
// The page's live region (web/index.html) gets each text; one said again at once (a repaint
// of the same panel) is not repeated.
EM_JS(void, kurun_page_announce, (const char* text), {
    var t = UTF8ToString(text);
    if (!t || t == Module.kurunAnnounced) return;
    Module.kurunAnnounced = t;
    if (typeof Module['kurunAnnounce'] == 'function') Module['kurunAnnounce'](t);
});
EM_JS(void, kurun_page_test_running, (int on), {
    if (Module['kurunTestRunning'] == !!on) return;
    Module['kurunTestRunning'] = !!on;
    if (typeof Module['kurunTestChanged'] == 'function') Module['kurunTestChanged'](!!on);
});
EM_JS(void, kurun_page_ended, (), {
    if (typeof Module['kurunEnded'] == 'function') Module['kurunEnded']();
});
// What the page measured of the browser's wheel (index.html); Chromium's 100 pixels until then.
EM_JS(int, kurun_page_wheel_notch, (), { return Module['kurunWheelNotch'] || 100; });
// clang-format on

class PageAnnouncer : public Announcer {
public:
    void announce(const QString& text) override {
        ++said;
        kurun_page_announce(text.simplified().toUtf8().constData());
    }
    void setTestRunning(bool on) override { kurun_page_test_running(on ? 1 : 0); }
    // How many texts the program has announced: a read-back of the clocks gives way to them.
    int said = 0;
};
PageAnnouncer* pageAnnouncer = nullptr;

// The clocks' times (the accessible values the desktop gives its screen reader) as a child
// changes them: read once the input has settled, and said only where one changed and the
// program said nothing itself meanwhile (a question or verdict that moved the hands says more).
QStringList clockTimes() {
    QStringList times;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->inherits("QMainWindow")) continue;
        for (QObject* source : top->findChildren<QObject*>(QStringLiteral("kurunAccessibleValue"))) {
            auto* w = qobject_cast<QWidget*>(source->parent());
            if (!w || w->inherits("QAbstractSlider")) continue; // the bars: the read-out says it
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (a) times << w->accessibleName() + QStringLiteral("：") + a->text(QAccessible::Value);
        }
    }
    return times;
}

class InputWatch : public QObject {
public:
    explicit InputWatch(QObject* parent) : QObject(parent) {
        settle_.setSingleShot(true);
        settle_.setInterval(500);
        connect(&settle_, &QTimer::timeout, this, &InputWatch::readBack);
    }
    void start() { last_ = clockTimes(); }

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            // Esc closes the help: the browser gives its window no close box at hand, and a
            // page closes its overlays with Esc.
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && w->window()->inherits("HelpViewer")) {
                    w->window()->close();
                    return true;
                }
            }
            break;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::TouchEnd:
            if (!o->isWidgetType()) break;
            if (!settle_.isActive()) saidBefore_ = pageAnnouncer ? pageAnnouncer->said : 0;
            settle_.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void readBack() {
        const QStringList now = clockTimes();
        QStringList changed;
        for (const QString& t : now)
            if (!last_.contains(t)) changed << t;
        last_ = now;
        if (changed.isEmpty() || !pageAnnouncer || pageAnnouncer->said != saidBefore_) return;
        pageAnnouncer->announce(changed.join(QStringLiteral("。")));
    }

    QTimer settle_;
    QStringList last_;
    int saidBefore_ = 0;
};
InputWatch* inputWatch = nullptr;

// The browser shows only its own named cursors: the hand over the face is its pointer.
class WebPictures : public PictureLoader {
public:
    std::optional<QCursor> cursor(const QString&) override {
        return QCursor(Qt::PointingHandCursor);
    }
};

// The program's end (終り, 終了): every window goes, and the page says so and offers a start
// again. The page stays, so an installed app is not left frozen on its last picture.
void ended() {
    // The main window, hidden when it closed, is being deleted: only the others are closed.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->close();
    kurun_page_ended();
}
} // namespace

// What a test in the browser needs to find its way on the canvas: the visible buttons, menus
// and menu items with their places in page pixels, and the modal window open, if any.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kurun_controls() {
    static QByteArray json;
    QJsonArray list;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
            if (!b->isVisible()) continue;
            QJsonObject e =
                entry(b->isCheckable() ? QStringLiteral("check") : QStringLiteral("button"),
                      b->text(), globalRect(b, b->rect()), b);
            e.insert(QStringLiteral("checked"), b->isChecked());
            e.insert(QStringLiteral("enabled"), b->isEnabled());
            list.append(e);
        }
        for (QLabel* l : top->findChildren<QLabel*>()) {
            if (l->isVisible() && !l->text().isEmpty())
                list.append(entry(QStringLiteral("label"), l->text(), globalRect(l, l->rect()), l));
        }
        const auto actionsOf = [&](QWidget* w, const QString& kind, auto geometry) {
            for (QAction* a : w->actions()) {
                if (!a->isVisible() || a->isSeparator()) continue;
                QJsonObject e = entry(kind, a->text(), globalRect(w, geometry(a)), w);
                e.insert(QStringLiteral("checked"), a->isChecked());
                list.append(e);
            }
        };
        for (QMenuBar* bar : top->findChildren<QMenuBar*>())
            actionsOf(bar, QStringLiteral("menu"),
                      [bar](QAction* a) { return bar->actionGeometry(a); });
        if (auto* menu = qobject_cast<QMenu*>(top))
            actionsOf(menu, QStringLiteral("item"),
                      [menu](QAction* a) { return menu->actionGeometry(a); });
        // The parts that say a time (the face, the read-out, the bars), by their names.
        for (QObject* source : top->findChildren<QObject*>(QStringLiteral("kurunAccessibleValue"))) {
            auto* w = qobject_cast<QWidget*>(source->parent());
            if (!w || !w->isVisible()) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QJsonObject e = entry(QStringLiteral("value"), w->accessibleName(),
                                  globalRect(w, w->rect()), w);
            e.insert(QStringLiteral("value"), a ? a->text(QAccessible::Value) : QString());
            list.append(e);
        }
    }
    QWidget* modal = QApplication::activeModalWidget();
    QJsonObject all{{QStringLiteral("controls"), list},
                    {QStringLiteral("modal"), modal ? modal->windowTitle() : QString()}};
    json = QJsonDocument(all).toJson(QJsonDocument::Compact);
    return json.constData();
}

void preparePlatform(Services& services) {
    QStringList families;
    QDirIterator it(QStringLiteral(":/kurun-fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (it.hasNext()) {
        const int id = QFontDatabase::addApplicationFont(it.next());
        if (id >= 0) families += QFontDatabase::applicationFontFamilies(id);
    }
    // The families the drawing asks for by name are the built-in one here.
    if (!families.isEmpty()) {
        for (const char* name : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "VL Gothic"})
            QFont::insertSubstitutions(QString::fromLatin1(name), families);
    }
    services.settingsDir = kFolder;
    services.classSettingsDir.clear();
    services.preferences =
        std::make_shared<Preferences>(kFolder + QStringLiteral("/kurun.conf"), true);
    auto announcer = std::make_shared<PageAnnouncer>();
    pageAnnouncer = announcer.get();
    services.announcer = announcer;
    services.pictures = std::make_shared<WebPictures>();
    inputWatch = new InputWatch(qApp);
    qApp->installEventFilter(inputWatch);
    // The window is made and shown before the event loop turns: then the page's loading
    // message gives way to it.
    QTimer::singleShot(0, [] {
        // The page is the window: no title bar of Qt's own over it (the tab shows the title).
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || !top->inherits("QMainWindow")) continue;
            top->showFullScreen();
            // At once: once the main window has gone the program's loop has been told to end,
            // and nothing queued runs after that.
            QObject::connect(top, &QObject::destroyed, qApp, ended);
        }
        inputWatch->start();
        EM_ASM({
            Module['kurunControls'] = function() {
                return JSON.parse(UTF8ToString(_kurun_controls()));
            };
            if (typeof Module['kurunShown'] == 'function') Module['kurunShown']();
        });
    });
}

bool prepareStart(int, char**) { return true; }

bool nestedLoopsAvailable() { return false; }

int wheelNotch() { return kurun_page_wheel_notch(); }
