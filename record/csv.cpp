/*
 * Turns answers into CSV rows and writes them to a device. An answer given to CsvWriter is worded
 * and guarded against being read as a formula in csvFields, then quoted and joined in csvRow, then
 * encoded as UTF-8. The guard comes before the quoting because it judges the first characters of
 * the text itself. The writer remembers a failed write and writes nothing after it.
 */
#include "record/csv.h"

#include "record/recordfile.h"

QString csvField(const QString& s) {
    const bool quoted = s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
                        s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) ||
                        (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace()));
    if (!quoted) return s;
    QString out = s;
    // Done before the outer pair goes on, which must stay single: a"b becomes "a""b".
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString spreadsheetText(const QString& s) {
    for (const QChar c : s) {
        switch (c.unicode()) {
        case ' ':
        case 0x3000: // 全角スペース
            // Goes on to the next character, so the first one that is no space decides: " =1" gets
            // the apostrophe, "1=1" does not.
            continue;
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
        case '\n':
        case 0xFF1D: // ＝
        case 0xFF0B: // ＋
        case 0xFF0D: // －
        case 0xFF20: // ＠
            return QLatin1Char('\'') + s;
        default:
            return s;
        }
    }
    return s;
}

QString csvRow(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields)
        quoted << csvField(f);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// These names match csvFields by position alone, fourteen in each.
QStringList csvHeader() {
    return {QStringLiteral("日時"),   QStringLiteral("なまえ"),     QStringLiteral("テスト"),
            QStringLiteral("回"),     QStringLiteral("問題"),       QStringLiteral("種類"),
            QStringLiteral("出題"),   QStringLiteral("正しい時刻"), QStringLiteral("はり"),
            QStringLiteral("すうじ"), QStringLiteral("結果"),       QStringLiteral("まちがい"),
            QStringLiteral("秒"),     QStringLiteral("レベル")};
}

QStringList csvFields(const AnswerEntry& e) {
    // The times as put: the given time, and the offset where the kind has one (by ear, none).
    QString put = clockText({e.put.qh, e.put.qm});
    // One negative part makes the whole offset a minus, and both parts are printed without their
    // own sign: dh 0 and dm -5 give " -0:05", where the hour alone would have lost the sign.
    if (e.put.type >= 2 && e.put.type < kQuestionKinds)
        put += QStringLiteral(" %1%2:%3")
                   .arg(e.put.dh < 0 || e.put.dm < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                   .arg(std::abs(e.put.dh))
                   .arg(std::abs(e.put.dm), 2, 10, QLatin1Char('0'));
    QStringList fields{recordStamp(e.at),
                       e.child,
                       testLabel(e.testNumber),
                       roundName(e.round),
                       QString::number(e.question),
                       kindName(e.put.type),
                       put,
                       clockText(e.target),
                       clockText(e.hands),
                       clockText(e.digits),
                       outcomeName(e.outcome),
                       mistakeName(e.mistake),
                       QString::number(e.seconds),
                       levelName(e.level)};
    // Numbers pass through the guard too: an unknown kind of -1, which kindName shows as its
    // number, comes out as '-1.
    for (QString& f : fields)
        f = spreadsheetText(f);
    return fields;
}

CsvWriter::CsvWriter(QIODevice& out) : out_(out) {
    ok_ = out_.write("\xEF\xBB\xBF", 3) == 3;
    const QByteArray head = csvRow(csvHeader()).toUtf8();
    ok_ = ok_ && out_.write(head) == head.size();
}

void CsvWriter::add(const AnswerEntry& e) {
    const QByteArray row = csvRow(csvFields(e)).toUtf8();
    // A short write counts as a failure, and once ok_ is false the && skips the write, so the
    // output stops at the first trouble instead of lacking a row in the middle.
    ok_ = ok_ && out_.write(row) == row.size();
}

bool CsvWriter::ok() const {
    return ok_;
}
