// The window's controls, face and read-out named for assistive technology.
#pragma once

#include "core/state.h"

#include <QString>

class KurunWindow;
class QAbstractButton;

// Names every control by what it is for (the help's own words), and gives the face, the
// read-out and the two bars the time as the child sees it.
void describeForAssistiveTechnology(KurunWindow& k);

// What the question panel says during a test: the question, or once judged the verdict, the
// right time and the named mistake; nothing when no test runs.
QString panelWords(const TestRun& q);

// Has a screen reader read `text` now, as the question panel's notice.
void tellScreenReader(KurunWindow& k, const QString& text);

// Names `b` by its caption in kana where the caption has kanji a voice may not read.
void nameCaptionInKana(QAbstractButton* b);
