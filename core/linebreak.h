// Where a wrapped Japanese text breaks its lines: between words where the text has spaces, after
// its punctuation, and only as a last resort between two characters, never before 。、small kana
// or ー and never inside a number.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// The width of a piece of text, in whatever unit `width` below is given.
using TextAdvance = std::function<double(QStringView)>;

// `text` broken into lines no wider than `width` where the rules allow; '\n' always breaks. A
// piece that fits nowhere stands alone on its line. Spaces at a break are dropped.
QStringList breakLines(const QString& text, double width, const TextAdvance& advance);

// The places in `paragraph` (a break before index i) where these rules never break but a
// general line breaker may: inside a word of a text that has spaces, before 。、small kana and
// ー, after an opening bracket, inside a number. A layout that breaks by the general rules
// keeps to these once a word joiner (U+2060) stands at each place.
QList<qsizetype> wordJoins(QStringView paragraph);
