/*
 * Picks the sentences for a verdict, a time-out and a round's score, with grade1 choosing the
 * wording, and tests whether a text keeps to the characters of the grade-1 wording. The functions
 * do not call one another and share no state.
 */
#include "core/texts.h"

QString verdictText(bool right, bool grade1) {
    if (grade1)
        return right ? QStringLiteral("せいかい，よく できました。")
                     : QStringLiteral("ざんねん，まちがいを たしかめよう。");
    return right ? QStringLiteral("正かい，よくできました。")
                 : QStringLiteral("ざんねん，まちがいをたしかめよう。");
}

QString timeUpText(bool grade1) {
    return grade1 ? QStringLiteral("じかんぎれ，ざんねんでした。")
                  : QStringLiteral("時間切れ，ざんねんでした。");
}

QString scoreText(int score, bool grade1) {
    if (!grade1)
        return score == 10 ? QStringLiteral("おめでとう，ぜんもんせいかいです。")
                           : QStringLiteral("正かいは，%1もんでした。").arg(score);
    // A warmer word for more right answers, and never a word that blames.
    const QString kind = score >= 10  ? QStringLiteral("ぜんぶ せいかい，すごい！")
                         : score >= 7 ? QStringLiteral("よく がんばったね！")
                         : score >= 4 ? QStringLiteral("その ちょうし！")
                                      : QStringLiteral("つぎは もっと できるよ。");
    // A score of 7 gives 「10もんの うち 7もん できたね。よく がんばったね！」.
    return QStringLiteral("10もんの うち %1もん できたね。").arg(score) + kind;
}

QString scoreTitle(bool grade1) {
    return grade1 ? QStringLiteral("テスト おわり") : QStringLiteral("テスト終り");
}

bool isGrade1Text(const QString& text) {
    // ・ (0x30FB) and ー (0x30FC) lie just past the katakana range below, so they pass only by being
    // listed here.
    static const QString punctuation = QStringLiteral("「」，、。！？・→←ー");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hiragana = u >= 0x3041 && u <= 0x3096;
        const bool katakana = u >= 0x30A1 && u <= 0x30FA;
        const bool halfWidth = u >= 0xFF66 && u <= 0xFF9F; // ｦ..ﾟ, ｰ among them
        const bool digit = (u >= '0' && u <= '9') || (u >= 0xFF10 && u <= 0xFF19);
        const bool space = u == ' ' || u == 0x3000 || u == '\n';
        if (!(hiragana || katakana || halfWidth || digit || space || punctuation.contains(c)))
            return false;
    }
    // An empty text gets here too and counts as readable.
    return true;
}
