#include "app/accessibility.h"

#include "app/KurunWindow.h"
#include "app/scaling.h"
#include "core/mistakes.h"
#include "core/phrases.h"
#include "core/reading.h"
#include "core/texts.h"
#include "core/wording.h"
#include "widgets/Accessible.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QHash>
#include <QRect>
#include <QStringList>

void describeForAssistiveTechnology(KurunWindow& k) {
    struct Part {
        QWidget* w;
        const char* name;        // empty: the caption says it
        const char* description; // what it does, as the help says it
    };
    const Part parts[] = {
        {k.sji, "すうじの とけいの じ", "すうじの とけいの じを かえます。"},
        {k.sfun, "すうじの とけいの ふん", "すうじの とけいの ふんを かえます。"},
        {k.c24, "24じせい", "すうじの とけいを 0から 23じの かきかたに します。"},
        {k.cmove, "", "はりが いまの じこくを さして、ほんとうの とけいのように うごきます。"},
        {k.crendo, "", "はりと すうじが いっしょに うごきます。"},
        {k.bmoji, "すうじを はりに うつす", "すうじの じこくを はりに うつします。"},
        {k.bkurun, "はりを すうじに うつす", "はりの じこくを すうじに うつします。"},
        {k.ckurun, "「←今→」で はりを いまに",
         "「←今→」で いまの じこくに する ほうを えらびます。"},
        {k.bnow, "いまの じこくに する", "はりや すうじを いまの じこくに します。"},
        {k.cmoji, "「←今→」で すうじを いまに",
         "「←今→」で いまの じこくに する ほうを えらびます。"},
        {k.bques, "テスト",
         "テストを はじめます。テストの あいだは 「こたえ」「つぎ」 に かわります。"},
        {k.bans, "", "テストを とちゅうで やめます。"},
        {k.bhelp, "", "この ヘルプを ひらきます。"},
        {k.bend, "おわり", "ポポランを おわります。"},
    };
    for (const Part& p : parts) {
        if (!p.w) continue;
        if (*p.name) p.w->setAccessibleName(QString::fromUtf8(p.name));
        p.w->setAccessibleDescription(QString::fromUtf8(p.description));
    }
    KurunWindow* w = &k;
    const auto twentyFour = [w] { return w->state().readout.go2 == Plate24; };
    // The bars run backwards inside (their top is the largest time): they say the hour and
    // the minute the read-out shows, the hour with its half of the day as its plate shows it.
    const auto shownHour = [w, twentyFour] {
        const int h = w->state().readout.now.hour;
        return twentyFour() || h < 12 ? h : h - 12;
    };
    if (k.sji)
        setAccessibleValue(
            k.sji,
            [w, twentyFour, shownHour] {
                const QString half = twentyFour() ? QString()
                                     : w->state().readout.now.hour < 12 ? QStringLiteral("ごぜん ")
                                                                         : QStringLiteral("ごご ");
                return half + QStringLiteral("%1じ").arg(shownHour());
            },
            shownHour);
    if (k.sfun)
        setAccessibleValue(
            k.sfun, [w] { return QStringLiteral("%1ふん").arg(w->state().readout.now.minute); },
            [w] { return int(w->state().readout.now.minute); });
    if (FocusStop* face = k.faceStop()) {
        face->setAccessibleName(QStringLiteral("はりの とけい"));
        face->setAccessibleDescription(QStringLiteral(
            "みじかい はりが じ、ながい はりが ふんです。やじるしの キーで うごきます。"));
        setAccessibleValue(face,
                           [w] {
                               return timeReading(w->state().hands.ji,
                                                  w->state().hands.fun,
                                                  readingStyle(w->state().course));
                           });
    }
    auto* readout = new AccessibleArea(QAccessible::StaticText, k.client());
    readout->setObjectName(QStringLiteral("readout"));
    readout->setProperty(kLayoutRectProperty, QRect(391, 5, 244, 70));
    readout->setAccessibleName(QStringLiteral("すうじの とけい"));
    setAccessibleValue(readout, [w, twentyFour] {
        return timeReading(w->state().readout.now.hour, w->state().readout.now.minute,
                           readingStyle(w->state().course, twentyFour()));
    });
    // The question panel: what it says, as text; what it newly says, told by the notice.
    auto* panel = new AccessibleArea(QAccessible::StaticText, k.client());
    panel->setObjectName(QStringLiteral("panel"));
    panel->setProperty(kLayoutRectProperty, QRect(390, 79, 250, 301));
    panel->setAccessibleName(QStringLiteral("もんだい"));
    setAccessibleValue(panel, [w] { return spokenPanelWords(w->state()); });
    auto* notice = new AccessibleNotice(k.client());
    notice->setAccessibleName(QStringLiteral("おしらせ"));
    notice->setProperty(kLayoutRectProperty, QRect(390, 79, 250, 301));
    k.client()->setAccessibleName(QStringLiteral("ポポラン"));
    nameMenusInKana(k);
}

void nameMenusInKana(QMainWindow& w) {
    // espeak-ng says "Chinese letter" for each kanji it has no reading for (先生用 three
    // times): the menus' items are named in kana, their shown texts kept.
    static const QHash<QString, QString> kana{
        {QStringLiteral("先生用"), QStringLiteral("せんせいよう")},
        {QStringLiteral("問題設定"), QStringLiteral("もんだい せってい")},
        {QStringLiteral("時刻の読み方を表示"), QStringLiteral("じこくの よみかたを ひょうじ")},
        {QStringLiteral("記録をとる"), QStringLiteral("きろくを とる")},
        {QStringLiteral("クラスの名前..."), QStringLiteral("クラスの なまえ")},
        {QStringLiteral("記録を見る..."), QStringLiteral("きろくを みる")},
        {QStringLiteral("終了"), QStringLiteral("しゅうりょう")},
        {QStringLiteral("「ポポラン」の使い方"), QStringLiteral("ポポランの つかいかた")},
        {QStringLiteral("ヘルプの使い方"), QStringLiteral("ヘルプの つかいかた")},
        {QStringLiteral("バージョン情報..."), QStringLiteral("バージョン じょうほう")},
    };
    QList<QAction*> actions;
    for (QMenuBar* bar : w.findChildren<QMenuBar*>())
        actions << bar->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        if (a->menu()) actions << a->menu()->actions();
        const QString shown = QString(a->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
        // The rest by their shown text without its key: 「ヘルプ」, not 「ヘルプ(H)」.
        if (!a->isSeparator()) setSpokenName(a, kana.value(shown, shown));
    }
    // The help's menu bar stands in the corner of the menu bar, where Qt's tree has no place.
    exposeCornerMenuBar(&w);
    if (QWidget* corner = w.menuBar()->cornerWidget(Qt::TopRightCorner))
        corner->setAccessibleName(QStringLiteral("ヘルプの メニュー"));
}

QString panelWords(const TestRun& q) {
    if (!q.test) return {};
    return q.answer ? QStringList{q.atxt, q.ktxt, q.mtxt}.join(u'\n').trimmed() : q.qtxt;
}

QString spokenPanelWords(const State& s) {
    const TestRun& q = s.quiz;
    if (!q.test || q.qno < 0 || q.qno > 9) return panelWords(q);
    const Mondai& m = q.toi[q.qno];
    const Phrases kana = grade1Phrases();
    const bool anyHalf = s.course.anyHalfOfDay;
    if (!q.answer) return questionText(q.qno, m, kana, anyHalf);
    const bool g1 = s.course.grade1Words;
    QStringList words;
    if (q.atxt == timeUpText(g1)) words << timeUpText(true);
    else if (!q.atxt.isEmpty()) words << verdictText(q.atxt == verdictText(true, g1), true);
    if (!q.ktxt.isEmpty()) words << answerText(m, kana, anyHalf);
    // The named mistake, found again by its line in the panel's words.
    if (!q.mtxt.isEmpty()) {
        QString line = q.mtxt;
        for (int k = int(Mistake::None); k <= int(Mistake::OffsetReversed); ++k)
            for (bool hands : {false, true})
                if (mistakeLine(Mistake(k), hands, g1) == q.mtxt)
                    line = mistakeLine(Mistake(k), hands, true);
        words << line;
    }
    return words.join(u'\n').trimmed();
}

QString spokenBoxText(const QString& text) {
    for (int score = 0; score <= 10; ++score)
        if (text == scoreText(score, false) || text == scoreText(score, true))
            return scoreText(score, true);
    return text;
}

void tellScreenReader(KurunWindow& k, const QString& text) {
    if (auto* notice = k.client()->findChild<AccessibleNotice*>(QStringLiteral("notice")))
        notice->say(text);
}

void nameCaptionInKana(QAbstractButton* b) {
    // espeak-ng's Japanese voice drops kanji it has no reading for: the captions a screen
    // reader says are named in kana.
    static const QHash<QString, QString> kana{{QStringLiteral("ﾃｽﾄ"), QStringLiteral("テスト")},
                                              {QStringLiteral("答え"), QStringLiteral("こたえ")}};
    const QString name = kana.value(b->text(), b->text());
    if (b->accessibleName() != name) b->setAccessibleName(name);
}
