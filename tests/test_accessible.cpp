// What a screen reader hears, read through Qt's accessibility interface (which AT-SPI serves):
// every control named by what it is for, and the face, the read-out and the bars valued as the
// child sees them.
#include "core/reading.h"
#include "app/accessibility.h"
#include "core/coursefile.h"
#include "core/mistakes.h"
#include "core/phrases.h"
#include "core/texts.h"
#include "tests/quizworld.h"
#include "tests/support/Gestures.h"
#include "widgets/Accessible.h"
#include "tests/support/World.h"

#include <QAccessible>
#include <algorithm>
#include <QAccessibleValueInterface>
#include <QFile>
#include <QMenuBar>
#include <QTest>

namespace {
void writeCourse(const QString& dir, const CourseSettings& c) {
    QFile f(courseFilePath(dir));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(encodeCourse(c));
}

QAccessibleInterface* of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// Every interface under `root`, depth first.
void collect(QAccessibleInterface* root, QList<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* c = root->child(i)) {
            out << c;
            collect(c, out);
        }
}
// What an accessibility client (the AT-SPI bridge) receives, while the object lives. The
// offscreen platform has no bridge, so Qt delivers nothing: the program's own events are heard
// through its listener for tests.
struct Heard {
    struct Event {
        QObject* object;
        QAccessible::Event type;
        QString name;
    };
    static inline Heard* current = nullptr;
    QList<Event> events;
    int valueChanges = 0; // of parts with no number, which the bridge drops
    Heard() {
        current = this;
        setAccessibleListenerForTests([](QAccessibleEvent* e) {
            if (!current) return;
            QAccessibleInterface* i = e->accessibleInterface();
            if (e->type() == QAccessible::ValueChanged && i && !i->valueInterface())
                ++current->valueChanges;
            current->events.push_back(
                {e->object(), e->type(), i ? i->text(QAccessible::Name) : QString()});
        });
    }
    ~Heard() {
        setAccessibleListenerForTests({});
        current = nullptr;
    }
    void clear() { events.clear(); }
    // The names `o` had each time it was shown.
    QStringList shown(QObject* o) const {
        QStringList out;
        for (const Event& e : events)
            if (e.object == o && e.type == QAccessible::ObjectShow) out << e.name;
        return out;
    }
    bool has(QObject* o, QAccessible::Event type) const {
        for (const Event& e : events)
            if (e.object == o && e.type == type) return true;
        return false;
    }
    bool textChanged(QObject* o) const {
        return has(o, QAccessible::TextUpdated) || has(o, QAccessible::TextInserted);
    }
};
} // namespace

class TestAccessible : public QObject {
    Q_OBJECT
private slots:
    // Every part of the client area has a name of its own.
    void everyPartIsNamed() {
        World w(15, 44);
        w.show();
        QList<QAccessibleInterface*> parts;
        collect(of(w.win->client()), parts);
        QVERIFY(parts.size() >= 16); // 14 controls, the face and the read-out
        QSet<QString> names;
        for (QAccessibleInterface* p : parts) {
            const QString name = p->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), p->object() ? p->object()->metaObject()->className() : "?");
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
        }
        for (const char* expected :
             {"すうじを はりに うつす", "はりを すうじに うつす", "すうじの とけいの じ、ごご 3じ",
              "すうじの とけいの ふん、44ふん", "すうじの とけい", "もんだい", "テスト", "おわり"})
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
        // The face with the time it shows, which its name says again at each move.
        QVERIFY(names.contains(QStringLiteral("はりの とけい、") + timeReading(15, 44)));
    }

    // The menus as a screen reader meets them: the help's menu bar (in the corner of the menu
    // bar) is in the window's tree, and every item is named in kana, its shown text kept.
    void theMenusAreMetInKana() {
        World w(15, 44);
        w.show();
        KurunWindow& k = *w.win;
        QList<QAccessibleInterface*> parts;
        collect(of(&k), parts);
        QStringList items;
        for (QAccessibleInterface* p : parts)
            if (p->role() == QAccessible::MenuItem && p->object()) {
                QVERIFY2(isGrade1Text(p->text(QAccessible::Name)), qPrintable(p->text(QAccessible::Name)));
                QCOMPARE(p->parent()->indexOfChild(p) >= 0, true);
                items << p->text(QAccessible::Name);
            }
        for (const char* name : {"せんせいよう", "もんだい せってい", "しゅうりょう", "ヘルプ",
                                 "ヘルプの つかいかた", "バージョン じょうほう"})
            QVERIFY2(items.contains(QString::fromUtf8(name)), name);
        QCOMPARE(k.menuBar()->actions().first()->text(), QStringLiteral("先生用(&T)"));
        // The help's item opens its menu, as the teacher's does.
        auto* help = k.menuBar()->cornerWidget(Qt::TopRightCorner);
        QVERIFY(help);
        QAccessibleInterface* helpItem = of(help)->child(0);
        QCOMPARE(helpItem->text(QAccessible::Name), QStringLiteral("ヘルプ"));
        QCOMPARE(helpItem->childCount(), 1);
        QCOMPARE(helpItem->child(0)->role(), QAccessible::PopupMenu);
    }

    // The bars say the hour and the minute the read-out shows, not their inner positions; the
    // face and the read-out say their times in words, and follow the child's moves.
    void valuesAreWhatTheChildSees() {
        World w(15, 44);
        w.show();
        KurunWindow& k = *w.win;
        QAccessibleValueInterface* hour = of(k.sji)->valueInterface();
        QAccessibleValueInterface* minute = of(k.sfun)->valueInterface();
        QVERIFY(hour && minute);
        // The hour as the read-out shows it: 3 on the afternoon's plate, 15 in 24-hour time.
        QCOMPARE(hour->currentValue().toInt(), 3);
        QCOMPARE(minute->currentValue().toInt(), 44);
        QCOMPARE(of(k.sji)->text(QAccessible::Value), QStringLiteral("ごご 3じ"));
        QCOMPARE(of(k.sfun)->text(QAccessible::Value), QStringLiteral("44ふん"));
        QCOMPARE(of(k.sji)->role(), QAccessible::ScrollBar);
        QAccessibleInterface* face = of(k.faceStop());
        QCOMPARE(face->text(QAccessible::Value), timeReading(15, 44));
        QAccessibleInterface* readout =
            of(k.client()->findChild<QWidget*>(QStringLiteral("readout")));
        QVERIFY(readout);
        QCOMPARE(readout->text(QAccessible::Value), timeReading(15, 44));

        setHands(k, 3, 10);
        QCOMPARE(face->text(QAccessible::Value), timeReading(3, 10));
        setDigits(k, 9, 5);
        QCOMPARE(hour->currentValue().toInt(), 9);
        QCOMPARE(readout->text(QAccessible::Value), timeReading(9, 5));
        QCOMPARE(of(k.sji)->text(QAccessible::Value), QStringLiteral("ごぜん 9じ"));
        k.c24->click();
        QCOMPARE(readout->text(QAccessible::Value), timeReading(9, 5, true));
        setDigits(k, 15, 5);
        QCOMPARE(hour->currentValue().toInt(), 15);
        QCOMPARE(of(k.sji)->text(QAccessible::Value), QStringLiteral("15じ"));
        // The bar says its words in its name too, told as changed: AT-SPI's value is a number.
        Heard heard;
        k.c24->click();
        QCOMPARE(of(k.sji)->text(QAccessible::Name), QStringLiteral("すうじの とけいの じ、ごご 3じ"));
        QVERIFY(heard.has(k.sji, QAccessible::NameChanged));
        QVERIFY(heard.has(k.sji, QAccessible::ValueChanged));
    }

    // A test by ear: what an accessibility client receives while a test runs through the
    // window. Each question, verdict (with the named mistake and the right time), time-out and
    // the time left shows the notice anew with its words; the panel's text follows; a move of
    // the face is a change of its text, never a value change the bridge would drop.
    void aTestIsHeard() {
        QuizWorld w({0}, 2); // 10 seconds a question
        w.show();
        KurunWindow& k = *w.win;
        Heard heard;
        QWidget* notice = k.client()->findChild<QWidget*>(QStringLiteral("notice"));
        QWidget* panel = k.client()->findChild<QWidget*>(QStringLiteral("panel"));
        QVERIFY(notice && panel);
        QCOMPARE(of(notice)->role(), QAccessible::Notification);

        // The face, moved by a key, tells its new time as text.
        k.faceStop()->setFocus();
        QTest::keyClick(k.faceStop(), Qt::Key_Right);
        QVERIFY(heard.textChanged(k.faceStop()));
        QCOMPARE(heard.valueChanges, 0);
        // Orca 43 speaks the new text of the part in focus when it is its selection.
        QAccessibleTextInterface* faceText = of(k.faceStop())->textInterface();
        int from = -1, to = -1;
        faceText->selection(0, &from, &to);
        QCOMPARE(faceText->selectionCount(), 1);
        QCOMPARE(QPair(from, to), QPair(0, faceText->characterCount()));
        // Its name says the time too, for a reader that reads a new name of the part in focus.
        QVERIFY(heard.has(k.faceStop(), QAccessible::NameChanged));
        QCOMPARE(of(k.faceStop())->text(QAccessible::Name),
                 QStringLiteral("はりの とけい、") +
                     timeReading(k.state().hands.ji, k.state().hands.fun));
        heard.clear();

        w.pressTest();
        // In kana, which espeak-ng reads whole; the panel shows its own words.
        QCOMPARE(heard.shown(notice),
                 QStringList{spokenPanelWords(k.state()) + QStringLiteral("\nはりの とけいは ") +
                             timeReading(k.state().hands.ji, k.state().hands.fun)});
        QCOMPARE(of(panel)->textInterface()->text(0, -1), spokenPanelWords(k.state()));
        QCOMPARE(of(k.bques)->text(QAccessible::Name), QStringLiteral("こたえ"));

        heard.clear();
        w.answerWith(false);
        const TestRun& q = k.state().quiz;
        QCOMPARE(heard.shown(notice).size(), 1);
        const QString verdict = heard.shown(notice).first();
        QVERIFY(!q.atxt.isEmpty() && !q.ktxt.isEmpty());
        QVERIFY2(verdict.startsWith(verdictText(false, true)), qPrintable(verdict));
        QVERIFY2(verdict.contains(answerText(q.toi[q.qno], grade1Phrases())), qPrintable(verdict));
        QVERIFY(verdict.count(u'\n') >= (q.mtxt.isEmpty() ? 1 : 2));
        QVERIFY(heard.textChanged(panel));

        // The time left, once, then the time-out's verdict.
        w.pressTest();
        heard.clear();
        for (int i = 0; i < 40 && k.state().quiz.test && !k.state().quiz.answer; ++i)
            w.tick();
        QVERIFY(k.state().quiz.answer);
        QCOMPARE(heard.shown(notice),
                 (QStringList{QStringLiteral("あと 5びょう"), timeUpText(true) + u'\n' +
                                                                 answerText(k.state().quiz.toi[k.state().quiz.qno], grade1Phrases())}));
    }

    // Everything a voice hears through whole tests of every kind of question, right, wrong and
    // out of time, in the program's words and in the grade-1 words, is kana: espeak-ng's
    // Japanese voice drops kanji.
    void aWholeTestIsSpokenInKana() {
        for (const bool grade1 : {false, true}) {
            QuizWorld w({0, 1, 2, 3, 4, 5}, 2, 2, 1234, [grade1](World& v) {
                v.preferences->readQuestions = true;
                CourseSettings c;
                c.grade1Words = grade1;
                writeCourse(v.dir.path(), c);
            });
            w.show();
            KurunWindow& k = *w.win;
            QCOMPARE(k.state().course.grade1Words, grade1);
            w.dialogs->scripts.push_back([](TemplateDialog& d) { d.press(IDCANCEL); });
            Heard heard;
            QWidget* notice = k.client()->findChild<QWidget*>(QStringLiteral("notice"));
            QStringList shown; // what the panel shows, kanji and all in the program's words
            for (int i = 0; i < 10 && (i == 0 || k.state().quiz.test); ++i) {
                w.pressTest();
                shown << panelWords(k.state().quiz);
                if (i % 3 == 2) {
                    for (int t = 0; t < 40 && !k.state().quiz.answer; ++t)
                        w.tick();
                } else {
                    w.answerWith(i % 3 == 0);
                }
                shown << panelWords(k.state().quiz);
            }
            QCOMPARE(std::all_of(shown.begin(), shown.end(), isGrade1Text), grade1);
            QStringList said = heard.shown(notice) + w.speech->said;
            QVERIFY(said.size() > 20);
            for (const QString& text : said)
                QVERIFY2(isGrade1Text(text), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
