// The window's controls, face and read-out named for assistive technology.
#pragma once

#include "core/state.h"

#include <QString>

class KurunWindow;
class QAbstractButton;
class QMainWindow;

// Names every control by what it is for (the help's own words), and gives the face, the
// read-out and the two bars the time as the child sees it.
void describeForAssistiveTechnology(KurunWindow& k);

// Names the menus' items of `w` in kana for a voice, and puts the help's menu bar (in the menu
// bar's corner) in what assistive technology meets.
void nameMenusInKana(QMainWindow& w);

// What the question panel says during a test: the question, or once judged the verdict, the
// right time and the named mistake; nothing when no test runs.
QString panelWords(const TestRun& q);

// The same words as a voice reads them: espeak-ng's Japanese voice drops kanji, so the
// question, the verdict, the right time and the named mistake are made again in the grade-1
// words (kana only), whatever words the panel shows.
QString spokenPanelWords(const State& s);

// A box's text in kana for a voice: the score in the grade-1 words, others as they are.
QString spokenBoxText(const QString& text);

// Has a screen reader read `text` now, as the question panel's notice.
void tellScreenReader(KurunWindow& k, const QString& text);

// Names `b` by its caption in kana where the caption has kanji a voice may not read.
void nameCaptionInKana(QAbstractButton* b);
