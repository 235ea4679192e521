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
};
