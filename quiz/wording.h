// Wording a question and its target time, apart from the window.
#pragma once
#include "app/KurunWindow.h"

#include <QString>

// The pieces the question sentences are made of; the defaults are the program's texts.
struct Phrases {
    QString gozen = QStringLiteral("ごぜん");
    QString gogo = QStringLiteral("ごご");
    QString mae = QStringLiteral("まえ");
    QString noti = QStringLiteral("ご");
    QString ji = QStringLiteral("時");
    QString fun = QStringLiteral("分");
    QString ni = QStringLiteral("に，");
    QString to = QStringLiteral("と");
    QString no = QStringLiteral("の");
    QString wo = QStringLiteral("を合わせなさい。");
    QString kara = QStringLiteral("から");
    QString koku = QStringLiteral("こく");
    QString kan = QStringLiteral("間");
    QString kurun = QStringLiteral("はり");
    QString moji = QStringLiteral("すうじ");
    QString ima = QStringLiteral("今");
    QString sugi = QStringLiteral("すぎ");
};

// The phrase fields of the window.
Phrases phrasesOf(const KurunWindow& w);

// A backward offset (types 3, 4, 5 with a negative hour part) counts its minutes backwards too.
// Idempotent, so a question put again keeps its text and its target.
void applyOffsetSign(KurunWindow::Mondai& q);

// The header and sentence of question number `qno` + 1.
QString questionText(int qno, const KurunWindow::Mondai& q, const Phrases& p = Phrases{});

struct ClockTime {
    int hour;   // 0-23
    int minute; // 0-59
    bool operator==(const ClockTime&) const = default;
};

// The base time plus the offset (with its sign applied), within one day.
ClockTime targetTime(const KurunWindow::Mondai& q);
