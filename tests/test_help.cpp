// The help viewer and its pages.
#include "app/Kurun.h"
#include "widgets/HelpViewer.h"
#include "widgets/Scale.h"
#include "tests/support/World.h"

#include <QDir>
#include <QFontInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {

// Gives an empty string when the resource cannot be opened, so a missing page shows up as a failed
// search in the calling test; to linksOf it is a page without links.
QString pageText(const QString& resource) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The targets of the page's links, as written.
QStringList linksOf(const QString& html) {
    QStringList out;
    // Only links written with href straight after the a and in double quotes are found: <a
    // href="awaseru.html#suji"> gives awaseru.html#suji, while a link with another attribute
    // before its href is passed over. Being static, the expression is built once for all the
    // pages.
    static const QRegularExpression href(QStringLiteral("<a\\s+href=\"([^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Read from the resources at run time, so a page added there comes under both link tests by
// itself; the pages of linesBreakBetweenWords are named by hand.
QStringList pages() {
    return QDir(QStringLiteral(":/res/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
}

} // namespace

// Each test that needs a viewer builds its own, so history, scale and visibility start afresh. The
// document shown in a viewer may hold kWordJoiner between characters, so tests that look for words
// there strip it first; pageText gives the page as stored, and its words are looked for directly.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    // In a narrow window the pages' lines break between words (at spaces, after punctuation),
    // never inside one, and no line starts with 。 or 、.
    void linesBreakBetweenWords_data() {
        QTest::addColumn<QString>("page");
        for (const char* p : {"index", "mado", "awaseru", "test", "benri", "helponhelp"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    // Lays the page out in a narrow column and looks at the two visible characters on either side
    // of each line break.
    void linesBreakBetweenWords() {
        QFETCH(QString, page);
        HelpViewer v;
        v.resize(360, 500);
        v.show();
        v.browser()->setSource(QUrl(QStringLiteral("qrc:/res/help/%1.html").arg(page)));
        QTextDocument* doc = v.browser()->document();
        doc->setTextWidth(260);
        int lines = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QString text = b.text();
            // A paragraph without a space is not held to the rule, having no gap between words to
            // break at.
            if (!text.contains(QLatin1Char(' '))) continue;
            QTextLayout* layout = b.layout();
            for (int i = 1; i < layout->lineCount(); ++i) {
                ++lines;
                int start = layout->lineAt(i).textStart();
                // Word joiners have no width, so both searches step over them to reach the
                // characters a reader sees. With joiners at 11 and 12 and a line starting at 12,
                // start moves to 13 and before goes from 12 to 10. The bounds keep both indexes
                // inside the text.
                while (start < text.size() - 1 && text[start] == kWordJoiner)
                    ++start;
                int before = start - 1;
                while (before > 0 && text[before] == kWordJoiner)
                    --before;
                // Up to 8 characters before the break and 16 in all, to show the place in a
                // failure message.
                const QString where = text.mid(std::max(0, start - 8), 16).remove(kWordJoiner);
                // A line break written in the page becomes a LineSeparator inside the block, so a
                // line may follow that as well as a space or punctuation.
                QVERIFY2((QStringLiteral(" 。、，！？」）") + QChar::LineSeparator)
                             .contains(text[before]),
                         qPrintable(where));
                QVERIFY2(!QStringLiteral("。、，ー").contains(text[start]), qPrintable(where));
            }
        }
        // Without this the test would pass on a page where no line wrapped and nothing was
        // checked.
        QVERIFY(lines > 0);
    }

    // The teacher's pages explain the record: each of its menu items and buttons is named where
    // the teacher looks, and the children's page tells them about their name's buttons.
    void theRecordIsExplained_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("words");
        QTest::newRow("its page") << "kiroku"
                                  << "記録をとる|クラスの名前|なまえなし|記録を見る|読み直す|"
                                     "やめる|CSVに書き出す|印刷|とまっています|kiroku-|chmod 2775";
        QTest::newRow("the teacher's") << "sensei" << "記録をとる|クラスの名前|記録を見る|kiroku.html";
        QTest::newRow("the contents") << "index" << "kiroku.html";
        QTest::newRow("the test's") << "test" << "なまえの ボタン|なまえなし";
    }
    // Each word is looked for in the raw HTML, so it must stand there unbroken by tags and with
    // the same spaces.
    void theRecordIsExplained() {
        QFETCH(QString, page);
        QFETCH(QString, words);
        const QString html = pageText(QStringLiteral(":/res/help/%1.html").arg(page));
        for (const QString& w : words.split(QLatin1Char('|')))
            QVERIFY2(html.contains(w), qPrintable(page + ": " + w));
    }

    void realServiceIsTheDefault() {
        Services s;
        s.fillDefaults();
        // The cast gives null for another kind of service as well as for none, so this checks both
        // that help was filled in and with what.
        QVERIFY(dynamic_cast<HelpViewerService*>(s.help.get()));
    }

    void opensAtTheContentsOrTheInstructionsInOneViewer() {
        QWidget owner;
        HelpViewerService help;
        help.help(&owner, QStringLiteral("NOBARIK.HLP"), HELP_INDEX, 0);
        HelpViewer* v = help.viewer();
        QVERIFY(v);
        QVERIFY(v->isVisible());
        QVERIFY(!v->isModal());
        QVERIFY(v->isWindow());
        QCOMPARE(v->source(), HelpViewer::contentsUrl());
        QVERIFY(v->browser()->toPlainText().remove(kWordJoiner).contains(QStringLiteral("もくじ")));

        help.help(&owner, QStringLiteral("NOBARIK.HLP"), HELP_HELPONHELP, 0);
        QCOMPARE(help.viewer(), v); // the same window again
        QCOMPARE(v->source(), HelpViewer::instructionsUrl());

        // Closed by the user, it comes back on the next request.
        v->close();
        // The test goes on using v after this, so closing must hide the viewer and not delete it.
        QVERIFY(!v->isVisible());
        // The name in small letters must open the same help file: its case does not count.
        help.help(&owner, QStringLiteral("nobarik.hlp"), HELP_INDEX, 0);
        QCOMPARE(help.viewer(), v);
        QVERIFY(v->isVisible());
        QCOMPARE(v->source(), HelpViewer::contentsUrl());

        // It belongs to the owner's window and goes with it.
        QCOMPARE(v->parentWidget(), &owner);
    }

    void aMissingHelpFileIsToldInTheViewer() {
        HelpViewer v;
        v.showHelp(QStringLiteral("OTHER.HLP"), HELP_INDEX);
        QVERIFY(v.isVisible());
        QVERIFY(
            v.browser()->toPlainText().remove(kWordJoiner).contains(QStringLiteral("OTHER.HLP")));
        // Its own instructions need no help file.
        v.showHelp(QStringLiteral("OTHER.HLP"), HELP_HELPONHELP);
        QCOMPARE(v.source(), HelpViewer::instructionsUrl());
    }

    void otherRequestsDoNothing() {
        QWidget owner;
        HelpViewerService help;
        help.help(&owner, QStringLiteral("NOBARIK.HLP"), 2, 0);  // HELP_QUIT
        help.help(&owner, QStringLiteral("NOBARIK.HLP"), 1, 42); // HELP_CONTEXT
        // The viewer is made by the first request that shows something, so a null pointer here
        // means neither call opened a window.
        QVERIFY(!help.viewer());
    }

    // Resolves each link as the viewer does, from the page it stands on. An empty result fails,
    // and a fragment must have its anchor in the target page.
    void everyLinkLeadsToAPageOrAnAnchor() {
        const QStringList all = pages();
        QVERIFY(all.contains(QStringLiteral("index.html")));
        QVERIFY(all.contains(QStringLiteral("helponhelp.html")));
        for (const QString& page : all) {
            const QUrl base(QStringLiteral("qrc:/res/help/") + page);
            const QString html = pageText(QStringLiteral(":/res/help/") + page);
            QVERIFY2(html.contains(QStringLiteral("<title>")), qPrintable(page));
            for (const QString& link : linksOf(html)) {
                const QUrl target = HelpViewer::resolveLink(base, QUrl(link));
                const QString where = page + " -> " + link;
                QVERIFY2(!target.isEmpty(), qPrintable(where));
                if (target.hasFragment()) {
                    // The path of a qrc URL with a colon before it is the name QFile opens:
                    // qrc:/res/help/awaseru.html#suji is read from :/res/help/awaseru.html and
                    // searched for name="suji".
                    const QString file = QStringLiteral(":") + target.path();
                    QVERIFY2(pageText(file).contains(
                                 QStringLiteral("name=\"%1\"").arg(target.fragment())),
                             qPrintable(where));
                }
            }
        }
    }

    // Follows the links outward from the contents page. A page is marked as seen when it is
    // queued, so pages that link to each other are read once and the loop ends.
    void everyPageCanBeReachedFromTheContents() {
        QSet<QString> seen{QStringLiteral("index.html")};
        QStringList todo{QStringLiteral("index.html")};
        while (!todo.isEmpty()) {
            const QString page = todo.takeFirst();
            const QUrl base(QStringLiteral("qrc:/res/help/") + page);
            for (const QString& link : linksOf(pageText(QStringLiteral(":/res/help/") + page))) {
                // path() leaves out the fragment, so links to several anchors of one page count as
                // that page. A link that resolves to nothing gives an empty name and is skipped.
                const QString name =
                    QFileInfo(HelpViewer::resolveLink(base, QUrl(link)).path()).fileName();
                if (!name.isEmpty() && !seen.contains(name)) {
                    seen.insert(name);
                    todo << name;
                }
            }
        }
        for (const QString& page : pages())
            QVERIFY2(seen.contains(page), qPrintable(page));
    }

    void linksMoveBetweenPagesAndBack() {
        HelpViewer v;
        v.showHelp(QStringLiteral("NOBARIK.HLP"), HELP_INDEX);
        QVERIFY(!v.backButton()->isEnabled());
        // The signal is emitted directly, which tests the viewer's handling of a link without
        // having to find its place on the screen.
        emit v.browser()->anchorClicked(QUrl(QStringLiteral("mado.html")));
        QCOMPARE(v.source(), QUrl(QStringLiteral("qrc:/res/help/mado.html")));
        QVERIFY(v.windowTitle().contains(QStringLiteral("まどの みかた")));
        emit v.browser()->anchorClicked(QUrl(QStringLiteral("awaseru.html#suji")));
        QCOMPARE(v.source().fileName(), QStringLiteral("awaseru.html"));
        QCOMPARE(v.source().fragment(), QStringLiteral("suji"));
        QVERIFY(v.backButton()->isEnabled());
        // The history is now contents, mado, awaseru, so one step back lands on mado and one
        // forward on awaseru again.
        v.backButton()->click();
        QCOMPARE(v.source().fileName(), QStringLiteral("mado.html"));
        QVERIFY(v.forwardButton()->isEnabled());
        v.forwardButton()->click();
        QCOMPARE(v.source().fileName(), QStringLiteral("awaseru.html"));
        v.instructionsButton()->click();
        QCOMPARE(v.source(), HelpViewer::instructionsUrl());
        v.contentsButton()->click();
        QCOMPARE(v.source(), HelpViewer::contentsUrl());
    }

    void linksOutOfTheHelpAreNotFollowed_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("web") << "https://example.org/";
        QTest::newRow("mail") << "mailto:someone@example.org";
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("other resource") << "qrc:/res/dialogs/SETDLG.json";
        QTest::newRow("up and out") << "../dialogs/SETDLG.json";
        QTest::newRow("missing page") << "nothing.html";
    }
    void linksOutOfTheHelpAreNotFollowed() {
        QFETCH(QString, link);
        HelpViewer v;
        v.showHelp(QStringLiteral("NOBARIK.HLP"), HELP_INDEX);
        // The text is compared as well as the address, so a page replaced by an error or emptied
        // under the same address would fail too.
        const QString before = v.browser()->toHtml();
        emit v.browser()->anchorClicked(QUrl(link));
        QCOMPARE(v.source(), HelpViewer::contentsUrl());
        QCOMPARE(v.browser()->toHtml(), before);
    }

    // Esc closes the viewer, wherever its focus is, as とじる does.
    void escapeClosesTheViewer() {
        HelpViewer v;
        v.showHelp(QStringLiteral("NOBARIK.HLP"), HELP_INDEX);
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        for (QWidget* focus : {static_cast<QWidget*>(v.browser()),
                               static_cast<QWidget*>(v.contentsButton())}) {
            // Each pass ends with the viewer closed, so it is opened again before the next widget
            // gets the key.
            v.showHelp(QStringLiteral("NOBARIK.HLP"), HELP_INDEX);
            QVERIFY(v.isVisible());
            QTest::keyClick(focus, Qt::Key_Escape);
            QVERIFY(!v.isVisible());
        }
    }

    // A list's bullets grow with its text: at 1920 and 4K they were drawn in the style sheet's
    // unscaled size, a speck at the top of the line.
    void bulletsAtTheScale() {
        for (const double s : {1.0, 2.6, 5.2}) {
            HelpViewer v;
            v.setScale(s);
            v.showHelp(QStringLiteral("NOBARIK.HLP"), HELP_INDEX);
            int items = 0;
            for (QTextBlock b = v.browser()->document()->begin(); b.isValid(); b = b.next()) {
                if (!b.textList()) continue;
                ++items;
                // Qt draws a bullet in the font of the block's own character format, and the text
                // in that of its fragments; the two must agree at each scale.
                QCOMPARE(QFontInfo(b.charFormat().font()).pixelSize(),
                         QFontInfo(b.begin().fragment().charFormat().font()).pixelSize());
            }
            // The number of list items on the contents page, to be changed along with it. It also
            // fails if no list was found, when the loop would have compared nothing.
            QCOMPARE(items, 8);
        }
    }

    // The body text grows with the window's scale as the headings do; the viewer opens beside
    // its window, not over the menu bar.
    void atTheWindowsScaleBesideIt() {
        // The pixel size of the first fragment in the first paragraph containing the word, or 0 if
        // there is none.
        auto pixelSizeOf = [](HelpViewer& v, const QString& word) {
            const QTextDocument* doc = v.browser()->document();
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                if (b.text().remove(kWordJoiner).contains(word))
                    return QFontInfo(b.begin().fragment().charFormat().font()).pixelSize();
            return 0;
        };
        QWidget owner;
        owner.setGeometry(20, 40, 645, 410);
        HelpViewerService one;
        one.help(&owner, QStringLiteral("NOBARIK.HLP"), HELP_INDEX, 0);
        const int bodyAtOne = pixelSizeOf(*one.viewer(), QStringLiteral("れんしゅうする"));
        QVERIFY(bodyAtOne > 0);
        // The top 30 pixels of the owner stand for its menu bar.
        const QRect menuBar(owner.geometry().topLeft(), QSize(owner.width(), 30));
        QVERIFY(!one.viewer()->frameGeometry().intersects(menuBar));
        setWindowScale(&owner, 2.0);
        // A second service makes a new viewer, which takes up the owner's new scale.
        HelpViewerService two;
        two.help(&owner, QStringLiteral("NOBARIK.HLP"), HELP_INDEX, 0);
        const double s = two.viewer()->scale(); // as the screen allows
        QVERIFY(s > 1.1);
        // Font sizes are whole pixels, so one pixel of difference is allowed: a body of 16 at
        // scale 1.8 should be 28.8, and 28 or 29 passes but 30 does not.
        QVERIFY(std::abs(pixelSizeOf(*two.viewer(), QStringLiteral("れんしゅうする")) -
                         bodyAtOne * s) <= 1);
    }

    void theViewerDoesNotKeepTheProgramRunning() {
        // Help open, then "終り": the loop ends and the viewer goes with the window.
        World w;
        // The test keeps its own share of the service, so it can still ask for the viewer after
        // the program has ended.
        auto help = std::make_shared<HelpViewerService>();
        Services s = w.services();
        s.help = help;
        Kurun app(QStringLiteral("Kurun"), 3, s);
        // A QPointer turns null when its object is deleted, which is how the end of the test sees
        // that the viewer is gone.
        QPointer<HelpViewer> viewer;
        bool opened = false;
        // Queued now but run only once app.Run() has the event loop going and the main window
        // exists. What it saw is kept in opened, since the viewer is to be gone by the time of the
        // checks.
        QTimer::singleShot(0, [&] {
            auto* win = qobject_cast<KurunWindow*>(app.MainWindow.data());
            if (!win) return;
            QTest::mouseClick(win->bhelp, Qt::LeftButton);
            viewer = help->viewer();
            opened = viewer && viewer->isVisible();
            QTest::mouseClick(win->bend, Qt::LeftButton);
        });
        // Should the loop not end, this ends it and the checks below fail.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
        guard.start(10000);
        app.Run();
        guard.stop();
        QVERIFY(opened);
        QVERIFY(!app.MainWindow);
        QVERIFY(!viewer);
        QVERIFY(!help->viewer());
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
