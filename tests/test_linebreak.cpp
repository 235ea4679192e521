// Japanese line breaking: each character one unit wide, so each row says where a text of that
// many units per line breaks ("|" between lines).
#include "core/linebreak.h"

#include <QTest>

namespace {
// The measure counts UTF-16 units, so a width of 11 means eleven characters, and the joined result
// lets one string show every break.
QString broken(const QString& text, int width) {
    return breakLines(text, width, [](QStringView s) { return double(s.size()); })
        .join(QLatin1Char('|'));
}
} // namespace

class TestLineBreak : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with breaks() by the _data suffix and runs that once per row; column
    // names and types must match its QFETCH calls.
    void breaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("lines");
        QTest::newRow("fits") << QStringLiteral("ざんねん，まちがいを") << 10
                              << QStringLiteral("ざんねん，まちがいを");
        // The text has 17 units for a width of 16, yet the break goes back to the comma after unit
        // 5 rather than splitting the word.
        QTest::newRow("after the comma, not in a word")
            << QStringLiteral("ざんねん，まちがいをたしかめよう。") << 16
            << QStringLiteral("ざんねん，|まちがいをたしかめよう。");
        // Eleven units would fit, but 。 would then start the next line, so う moves down with it.
        QTest::newRow("never before 。") << QStringLiteral("まちがいをたしかめよう。") << 11
                                         << QStringLiteral("まちがいをたしかめよ|う。");
        QTest::newRow("never before small kana or ー")
            << QStringLiteral("あいうえおきゃーく") << 6 << QStringLiteral("あいうえお|きゃーく");
        QTest::newRow("at the spaces")
            << QStringLiteral("はりの 時こくの 10分まえに，すうじを 合わせなさい。") << 12
            << QStringLiteral("はりの 時こくの|10分まえに，すうじを|合わせなさい。");
        QTest::newRow("full-width space") << QStringLiteral("は　り　を　あわせなさい") << 6
                                          << QStringLiteral("は　り　を|あわせなさい");
        // "あ 12345" is exactly 7 units, but the 13-unit word still starts its own line and is
        // split only there, after its number.
        QTest::newRow("a long word breaks inside, not in its number")
            << QStringLiteral("あ 12345かきくけこさしす") << 7
            << QStringLiteral("あ|12345かき|くけこさしす");
        QTest::newRow("a bracket stays with what it opens")
            << QStringLiteral("あいうえ「まえ」は") << 5 << QStringLiteral("あいうえ|「まえ」は");
        QTest::newRow("newline always breaks")
            << QStringLiteral("こたえは\n\nごご") << 20 << QStringLiteral("こたえは||ごご");
        // The nine digits cannot be split, so this line exceeds the width of 4.
        QTest::newRow("wider than the line stands alone")
            << QStringLiteral("あ 123456789") << 4 << QStringLiteral("あ|123456789");
        QTest::newRow("empty") << QString() << 5 << QString();
    }
    void breaks() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, lines);
        QCOMPARE(broken(text, width), lines);
    }

    // Where a general breaker must be held back: inside the words of a spaced text, and in any
    // text before 。 and small kana; "|" marks a join.
    void joins_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("joined");
        QTest::newRow("spaced") << QStringLiteral("はりを あわせる。つぎ")
                                << QStringLiteral("は|り|を あ|わ|せ|る|。つ|ぎ");
        // Without spaces only three joins remain, at 5, 7 and 10: before the comma, before ゃ and
        // inside the number.
        QTest::newRow("unspaced") << QStringLiteral("問題設定で，きゃく10分")
                                  << QStringLiteral("問題設定で|，き|ゃく1|0分");
    }
    void joins() {
        QFETCH(QString, text);
        QFETCH(QString, joined);
        QString marked = text;
        const QList<qsizetype> at = wordJoins(text);
        // Inserting from the last position back keeps the earlier ones valid; this relies on
        // wordJoins giving them in ascending order.
        for (auto it = at.crbegin(); it != at.crend(); ++it)
            marked.insert(*it, QLatin1Char('|'));
        QCOMPARE(marked, joined);
    }

    // The characters are all kept, in order, apart from the spaces at the breaks.
    void keepsTheText() {
        const QString text =
            QStringLiteral("ながい はりと みじかい はりを，とりかえて あわせたね。");
        // Width 1 forces a break wherever one is possible, and the full length needs none.
        for (int width = 1; width <= text.size(); ++width) {
            QString joined = breakLines(text, width, [](QStringView s) {
                                 return double(s.size());
                             }).join(QString());
            QString plain = text;
            // Only spaces at breaks are dropped, so all spaces are removed from both sides before
            // comparing.
            QCOMPARE(joined.remove(QLatin1Char(' ')), plain.remove(QLatin1Char(' ')));
        }
    }
};

QTEST_MAIN(TestLineBreak)
#include "test_linebreak.moc"
