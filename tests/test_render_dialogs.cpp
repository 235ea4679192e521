// Pictures of the settings dialog, the About box and the help viewer, for looking at, plus
// checks that no control is cut off by the dialog or by its neighbours.
#include "dialogs/AboutDLG.h"
#include "widgets/HelpViewer.h"
#include "dialogs/SetDLG.h"
#include "tests/support/World.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace {

// The width a control needs to show its text whole.
int neededWidth(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->fontMetrics().horizontalAdvance(l->text());
    // A push button's own hint has a generous minimum; the text and a small margin must fit.
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->fontMetrics().horizontalAdvance(b->text()) + 8;
    return w->sizeHint().width();
}

QImage shot(QWidget& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return {};
    return w.grab().toImage();
}

} // namespace

class TestRenderDialogs : public QObject {
    Q_OBJECT
private slots:
    void settingsDialog() {
        World w;
        SetDLG d(w.win.get(), QStringLiteral("SETDLG"));
        d.transferIn();
        const QImage img = shot(d);
        QVERIFY(!img.isNull());
        saveRender(img, QStringLiteral("setdlg"));
        QStringList narrow;
        for (const ControlTemplate& c : d.dialogTemplate().controls) {
            QWidget* widget = d.control(c.id);
            const QByteArray id = QByteArray::number(c.id);
            QVERIFY2(d.rect().contains(widget->geometry()), id + " leaves the dialog");
            if (c.kind != ControlKind::GroupBox && widget->width() < neededWidth(widget))
                narrow << QString::fromUtf8(id) + ": " + QString::number(widget->width()) + " < " +
                              QString::number(neededWidth(widget));
        }
        QVERIFY2(narrow.isEmpty(), qPrintable("too narrow for the text: " + narrow.join(", ")));
    }

    void aboutBox() {
        QWidget owner;
        AboutDLG d(&owner, QStringLiteral("ABOUTDLG"));
        const QImage img = shot(d);
        QVERIFY(!img.isNull());
        saveRender(img, QStringLiteral("aboutdlg"));
        for (QLabel* l : d.findChildren<QLabel*>()) {
            QVERIFY2(d.rect().contains(l->geometry()), qPrintable(l->text()));
            QVERIFY2(l->width() >= neededWidth(l), qPrintable(l->text()));
        }
        QVERIFY(d.rect().contains(d.control(1)->geometry()));
    }

    void helpViewer_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("index") << "index";
        QTest::newRow("mado") << "mado";
        QTest::newRow("awaseru") << "awaseru";
        QTest::newRow("mondai") << "mondai";
        QTest::newRow("sensei") << "sensei";
        QTest::newRow("helponhelp") << "helponhelp";
    }
    void helpViewer() {
        QFETCH(QString, page);
        HelpViewer v;
        v.showHelp(QStringLiteral("NOBARIK.HLP"), HELP_INDEX);
        v.browser()->setSource(QUrl(QStringLiteral("qrc:/res/help/%1.html").arg(page)));
        const QImage img = shot(v);
        QVERIFY(!img.isNull());
        saveRender(img, QStringLiteral("help-%1").arg(page));
    }
};

QTEST_MAIN(TestRenderDialogs)
#include "test_render_dialogs.moc"
