// Message boxes, the end-of-test dialog and About at the window's scale, on a 3840 x 2160
// screen: each text keeps the lines it has at scale 1, fits its place, and the box's icon grows
// with it. Renders at each scale go to build/renders/.
#include "dialogs/AboutDLG.h"
#include "idioms/Message.h"
#include "widgets/Scale.h"
#include "idioms/ScaledMessageBox.h"
#include "platform/Services.h"
#include "dialogs/EndDLG.h"
#include "dialogs/SetDLG.h"
#include "tests/support/World.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

namespace {

struct Shown {
    QStringList lines;
    bool fits = false;
    int iconWidth = 0;
    double scale = 0;
    int width = 0;
    QImage picture;
};

// Opens the real box at the owner's scale and reads it while it is open.
Shown showBox(double s, const QString& text, unsigned flags) {
    QWidget owner;
    owner.resize(3800, 2100);
    setWindowScale(&owner, s);
    Shown seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<ScaledMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // What the box is once the events that follow its showing are done, as a window
        // manager's screen delivers them (Qt's box sizes itself again at each layout request).
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        seen.width = box->width();
        seen.lines = box->lines();
        seen.scale = box->scale();
        const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen.fits = label != nullptr;
        for (const QString& line : seen.lines)
            seen.fits = seen.fits && label->fontMetrics().horizontalAdvance(line) <=
                                         label->contentsRect().width();
        if (const QLabel* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            seen.iconWidth =
                icon->pixmap().isNull()
                    ? 0
                    : qRound(icon->pixmap().width() / icon->pixmap().devicePixelRatio());
        seen.picture = box->grab().toImage();
        box->buttons().value(0)->click();
    });
    QtMessageBoxes().show(&owner, text, QStringLiteral("しつもん"), flags);
    return seen;
}

// Scale 2.7 is a window filling a 1920 x 1080 screen, 5.5 one filling 3840 x 2160.
// A surface that keeps the texts drawn on it and nothing else.
class TextsDrawn : public QPaintDevice {
public:
    explicit TextsDrawn(QSize size) : size_(size) {}
    QStringList texts;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextsDrawn* d) : QPaintEngine(AllFeatures), device_(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& t) override { device_->texts << t.text(); }
        Type type() const override { return User; }

    private:
        TextsDrawn* device_;
    };
    QSize size_;
    mutable Engine engine_{this};
};

const QList<double> kScales{1.0, 1.37, 2.7, 5.5};

} // namespace

class TestBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().width() >= 3840);
    }

    void boxesKeepTheirLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QString>("render");
        QTest::newRow("stop the test")
            << QStringLiteral("テストをやめてもよろしいか。")
            << unsigned(MB_YESNO | MB_ICONQUESTION) << QStringLiteral("box-stop");
        QTest::newRow("score") << QStringLiteral("正かいは，0もんでした。") << unsigned(MB_OK)
                               << QStringLiteral("box-score");
        QTest::newRow("all right")
            << QStringLiteral("おめでとう，ぜんもんせいかいです。") << unsigned(MB_OK) << QString();
        QTest::newRow("no wrong ones")
            << QStringLiteral("まちがったもんだいは，ありません。") << unsigned(MB_OK) << QString();
        QTest::newRow("settings in a test") << QStringLiteral("テスト中に設定変更はできません。")
                                            << unsigned(MB_OK | MB_ICONEXCLAMATION) << QString();
        QTest::newRow("picture") << QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました")
                                 << unsigned(MB_OK) << QString();
    }
    void boxesKeepTheirLines() {
        QFETCH(QString, text);
        QFETCH(unsigned, flags);
        QFETCH(QString, render);
        const Shown one = showBox(1.0, text, flags);
        QVERIFY(!one.lines.isEmpty());
        for (double s : kScales) {
            const Shown at = showBox(s, text, flags);
            QCOMPARE(at.scale, s);
            QCOMPARE(at.lines, one.lines);
            QVERIFY2(at.fits, qPrintable(QString::number(s)));
            // The box grows with its text: no limit of Qt's (500 pixels) holds it back.
            QVERIFY2(at.width >= one.width * s * 0.8,
                     qPrintable(QStringLiteral("%1 at %2").arg(at.width).arg(s)));
            if (one.iconWidth > 0) QVERIFY(std::abs(at.iconWidth - one.iconWidth * s) <= s + 1);
            if (!render.isEmpty()) saveRender(at.picture, render + QStringLiteral("@%1").arg(s));
        }
    }

    // The end-of-test dialog, About and the settings: every text on its one line, whole, at
    // every scale.
    void dialogTextsStayWhole() {
        for (double s : kScales) {
            World w;
            w.win->resize(3800, 2100);
            setWindowScale(w.win.get(), s);
            EndDLG end(w.win.get(), QStringLiteral("ENDDLG"));
            AboutDLG about(w.win.get(), QStringLiteral("ABOUTDLG"));
            SetDLG settings(w.win.get(), QStringLiteral("SETDLG"));
            for (TemplateDialog* d :
                 {static_cast<TemplateDialog*>(&end), static_cast<TemplateDialog*>(&about),
                  static_cast<TemplateDialog*>(&settings)}) {
                // The settings dialog, wider by the course's column, is held back only where
                // at the window's scale it would not fit the screen: then it fills it.
                const double room = QGuiApplication::primaryScreen()->availableGeometry().width() * 0.9;
                if (d == &settings && d->scale() != s)
                    QVERIFY(d->scale() > 1.0 && d->scale() < s && d->width() > 0.95 * room);
                else
                    QCOMPARE(d->scale(), s);
                QCOMPARE(d->font().pixelSize(), qRound(14 * d->scale()));
                for (QLabel* l : d->findChildren<QLabel*>()) {
                    QVERIFY(!l->wordWrap());
                    QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                             qPrintable(QStringLiteral("%1 at %2").arg(l->text()).arg(s)));
                    QVERIFY(d->rect().contains(l->geometry()));
                }
                for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                    QVERIFY(d->rect().contains(b->geometry()));
                // Off scale 1 a frame's title never touches the dialog's edge; at scale 1 the
                // template's own places stay.
                for (QGroupBox* g : d->findChildren<QGroupBox*>())
                    if (s != 1.0) QVERIFY2(g->y() >= 2 * s, qPrintable(g->title()));
                d->show();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                saveRender(d->grab().toImage(),
                           QStringLiteral("%1@%2").arg(d->dialogTemplate().name.toLower()).arg(s));
                d->hide();
            }
        }
    }

    // The menu bar and its menus grow with the layout when it follows the window; at the
    // original size they are the application's own.
    void menusAtTheWindowsScale() {
        World one;
        one.show();
        const int heightAtOne = one.win->menuBar()->height();
        QVERIFY(!one.win->menuBar()->testAttribute(Qt::WA_SetFont));

        World w(10, 8, 0, [](World& w) { w.scale.reset(); });
        w.win->resize(3800, 2100);
        w.win->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.win.get()));
        QCoreApplication::processEvents();
        const double s = w.win->client()->scale();
        QVERIFY(s > 5);
        QMenuBar* bar = w.win->menuBar();
        QVERIFY(std::abs(bar->font().pixelSize() - 14 * s) <= 0.1 * 14 * s);
        QVERIFY(bar->height() >= heightAtOne * s * 0.8);
        for (QMenu* m : bar->findChildren<QMenu*>()) {
            if (m->title().isEmpty()) continue; // a bar's overflow menu, never shown here
            QCOMPARE(m->font().pixelSize(), bar->font().pixelSize());
            QVERIFY(m->sizeHint().height() >= heightAtOne * s * 0.8);
        }
        saveRender(bar->grab().toImage(), QStringLiteral("menubar@fit-3800x2100"));
        // Every item whole: the style draws no text cut in the middle (「時刻の読み…示(Y)」).
        for (QMenu* m : bar->findChildren<QMenu*>()) {
            if (m->title().isEmpty()) continue;
            m->resize(m->sizeHint());
            TextsDrawn drawn(m->size());
            m->render(&drawn);
            QVERIFY(!drawn.texts.isEmpty());
            for (const QString& t : drawn.texts)
                QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));
        }
        // Back to a small window: the menus shrink with it.
        w.win->resize(700, 450);
        QCoreApplication::processEvents();
        QVERIFY(bar->font().pixelSize() < 20);
    }
};

// A screen as large as a classroom's 4K display, so that no scale is held back by the screen.
int main(int argc, char** argv) {
    QTemporaryFile config;
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")) &&
        config.open()) {
        config.write(R"({"screens": [{"name": "4K", "x": 0, "y": 0, "width": 3840,
                        "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestBoxes t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_boxes.moc"
