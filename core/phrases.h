// The phrases the question sentences are made of: the one place they are written.
#pragma once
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
    // 分 after a number written ふん or ぷん as the number sounds (the grade-1 words).
    bool kanaCounters = false;
};

// 「1ねんせいの ことば」: the same pieces in hiragana, with the spaces between words that
// a first reader needs; 「あと」 for after (「ご」 sounds like 5 and like ごご).
inline Phrases grade1Phrases() {
    Phrases p;
    p.gozen = QStringLiteral("ごぜん ");
    p.gogo = QStringLiteral("ごご ");
    p.mae = QStringLiteral(" まえ");
    p.noti = QStringLiteral(" あと");
    p.ji = QStringLiteral("じ");
    p.fun = QStringLiteral("ふん");
    p.to = QStringLiteral("と ");
    p.no = QStringLiteral("の ");
    p.wo = QStringLiteral("を あわせなさい。");
    p.kara = QStringLiteral("から ");
    p.kan = QStringLiteral("かん");
    p.ima = QStringLiteral("いま");
    p.sugi = QStringLiteral(" すぎ");
    p.kanaCounters = true;
    return p;
}
