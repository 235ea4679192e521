// The texts the child meets besides the questions, in the program's words and in the grade-1
// words (「1ねんせいの ことば」): the verdicts, the score, and what counts as a grade-1 text.
#pragma once
#include <QString>

// The verdict of a judged answer: 「正かい，よくできました。」 or 「せいかい，よく できました。」.
QString verdictText(bool right, bool grade1);
// A question out of time: 「時間切れ，ざんねんでした。」 or 「じかんぎれ，ざんねんでした。」.
QString timeUpText(bool grade1);

// The box at the end of a round of ten: today's 「正かいは，%1もんでした。」 (all right:
// 「おめでとう，ぜんもんせいかいです。」), or in the grade-1 words 「10もんの うち 7もん
// できたね。」 with a kind word that grows with the score.
QString scoreText(int score, bool grade1);
// Its title: 「テスト終り」 or 「テスト おわり」.
QString scoreTitle(bool grade1);

// Whether `text` holds only what a first-grader reads: hiragana, katakana (half-width too),
// ー, digits, spaces, line breaks and the program's punctuation 「」，、。！？・→←.
bool isGrade1Text(const QString& text);
