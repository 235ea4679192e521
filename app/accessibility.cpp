#include "app/accessibility.h"

#include "app/KurunWindow.h"
#include "app/scaling.h"
#include "core/reading.h"
#include "core/reading.h"
#include "widgets/Accessible.h"

#include <QRect>

void describeForAssistiveTechnology(KurunWindow& k) {
    struct Part {
        QWidget* w;
        const char* name;        // empty: the caption says it
        const char* description; // what it does, as the help says it
    };
    const Part parts[] = {
        {k.sji, "すうじの とけいの 時", "すうじの とけいの 時を かえます。"},
        {k.sfun, "すうじの とけいの 分", "すうじの とけいの 分を かえます。"},
        {k.c24, "", "すうじの とけいを 0〜23時の かきかたに します。"},
        {k.cmove, "", "はりが いまの じこくを さして、ほんとうの とけいのように うごきます。"},
        {k.crendo, "", "はりと すうじが いっしょに うごきます。"},
        {k.bmoji, "すうじを はりに うつす", "すうじの じこくを はりに うつします。"},
        {k.bkurun, "はりを すうじに うつす", "はりの じこくを すうじに うつします。"},
        {k.ckurun, "「←今→」で はりを いまに",
         "「←今→」で いまの じこくに する ほうを えらびます。"},
        {k.bnow, "いまの じこくに する", "はりや すうじを いまの じこくに します。"},
        {k.cmoji, "「←今→」で すうじを いまに",
         "「←今→」で いまの じこくに する ほうを えらびます。"},
        {k.bques, "", "テストを はじめます。テストの あいだは 「答え」「つぎ」 に かわります。"},
        {k.bans, "", "テストを とちゅうで やめます。"},
        {k.bhelp, "", "この ヘルプを ひらきます。"},
        {k.bend, "", "ポポランを おわります。"},
    };
    for (const Part& p : parts) {
        if (!p.w) continue;
        if (*p.name) p.w->setAccessibleName(QString::fromUtf8(p.name));
        p.w->setAccessibleDescription(QString::fromUtf8(p.description));
    }
    KurunWindow* w = &k;
    const auto twentyFour = [w] { return w->state().readout.go2 == Plate24; };
    // The bars run backwards inside (their top is the largest time): they say the hour and
    // the minute the read-out shows.
    if (k.sji)
        setAccessibleValue(
            k.sji, [w] { return QStringLiteral("%1時").arg(w->state().readout.now.hour); },
            [w] { return int(w->state().readout.now.hour); });
    if (k.sfun)
        setAccessibleValue(
            k.sfun, [w] { return QStringLiteral("%1分").arg(w->state().readout.now.minute); },
            [w] { return int(w->state().readout.now.minute); });
    if (FocusStop* face = k.faceStop()) {
        face->setAccessibleName(QStringLiteral("はりの とけい"));
        face->setAccessibleDescription(QStringLiteral(
            "みじかい はりが 時、ながい はりが 分です。やじるしの キーで うごきます。"));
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
    k.client()->setAccessibleName(QStringLiteral("ポポラン"));
}
