#include "core/linebreak.h"

#include <vector>

namespace {

bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

// Characters a line never starts with: closing punctuation, small kana, the long-vowel mark.
bool noStart(QChar c) {
    static const QString chars = QStringLiteral(
        "。、，．,.！？!?"
        "）」』】〕〉》”’ー〜ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ・：；:;%％");
    return chars.contains(c);
}

// Characters a line never ends with: opening brackets.
bool noEnd(QChar c) {
    static const QString chars = QStringLiteral("（「『【〔〈《“‘(");
    return chars.contains(c);
}

// After these a break reads naturally even in text without spaces.
bool closesPhrase(QChar c) {
    static const QString chars = QStringLiteral("。、，．！？」』）");
    return chars.contains(c);
}

bool isAsciiWord(QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

enum class Break { None, Character, Word };

// How well a paragraph may break before position i (0 < i < size).
Break breakBefore(QStringView s, qsizetype i) {
    const QChar a = s[i - 1], b = s[i];
    if (isSpace(b)) return Break::None; // the break goes after the run of spaces
    if (noStart(b)) return Break::None;
    if (isSpace(a)) return Break::Word;
    if (noEnd(a)) return Break::None;
    if (isAsciiWord(a) && isAsciiWord(b)) return Break::None;
    if (closesPhrase(a)) return Break::Word;
    return Break::Character;
}

QStringView trimmedEnd(QStringView s) {
    while (!s.isEmpty() && isSpace(s.back()))
        s.chop(1);
    return s;
}

void breakParagraph(QStringView s, double width, const TextAdvance& advance, QStringList& out) {
    if (s.isEmpty()) {
        out << QString();
        return;
    }
    std::vector<Break> kinds(static_cast<size_t>(s.size()) + 1, Break::None);
    for (qsizetype i = 1; i < s.size(); ++i)
        kinds[static_cast<size_t>(i)] = breakBefore(s, i);
    qsizetype start = 0;
    while (start < s.size()) {
        if (advance(trimmedEnd(s.mid(start))) <= width) {
            out << trimmedEnd(s.mid(start)).toString();
            return;
        }
        // The last word break that fits, else the last character break that fits, else the first
        // break of any kind (the piece overflows on its own line).
        qsizetype word = -1, character = -1, first = -1;
        for (qsizetype i = start + 1; i < s.size(); ++i) {
            const Break k = kinds[static_cast<size_t>(i)];
            if (k == Break::None) continue;
            if (first < 0) first = i;
            if (advance(trimmedEnd(s.mid(start, i - start))) > width) break;
            if (k == Break::Word) word = i;
            if (k == Break::Character) character = i;
        }
        qsizetype end = word > 0 ? word : character > 0 ? character : first;
        if (end < 0) end = s.size();
        out << trimmedEnd(s.mid(start, end - start)).toString();
        start = end;
    }
}

} // namespace

QList<qsizetype> wordJoins(QStringView s) {
    bool spaced = false;
    for (QChar c : s)
        spaced = spaced || isSpace(c);
    QList<qsizetype> joins;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (isSpace(s[i]) || isSpace(s[i - 1])) continue;
        const Break k = breakBefore(s, i);
        if (k == Break::None || (spaced && k == Break::Character)) joins << i;
    }
    return joins;
}

QStringList breakLines(const QString& text, double width, const TextAdvance& advance) {
    QStringList lines;
    for (QStringView paragraph : QStringView(text).split(QLatin1Char('\n')))
        breakParagraph(paragraph, width, advance, lines);
    return lines;
}
