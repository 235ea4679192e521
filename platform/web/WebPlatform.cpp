// The browser: the Japanese font is built in (a browser gives a page no system fonts), and the
// program's folder is the browser's storage for the page, mounted by storage.js before main.
#include "platform/Platform.h"
#include "platform/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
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
    // The window is made and shown before the event loop turns: then the page's loading
    // message gives way to it.
    QTimer::singleShot(0, [] {
        // The page is the window: no title bar of Qt's own over it (the tab shows the title).
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("QMainWindow")) top->showFullScreen();
        EM_ASM({
            Module['kurunControls'] = function() {
                return JSON.parse(UTF8ToString(_kurun_controls()));
            };
            if (typeof Module['kurunShown'] == 'function') Module['kurunShown']();
        });
    });
}

bool nestedLoopsAvailable() { return false; }
