// Wording a question and its target time, apart from the window.
#pragma once
#include "core/phrases.h"
#include "core/records.h"

#include <QString>

// The kinds whose target is a given time moved by the question's offset.
bool hasOffsetKind(QuestionKind k);

// A backward offset (a kind with an offset, its hour part negative) counts its minutes
// backwards too. Idempotent, so a question put again keeps its text and its target.
void applyOffsetSign(Mondai& q);

// The header and sentence of question number `qno` + 1.
QString questionText(int qno, const Mondai& q, const Phrases& p = Phrases{});

struct ClockTime {
    int hour;   // 0-23
    int minute; // 0-59
    bool operator==(const ClockTime&) const = default;
};

// The base time plus the offset (with its sign applied), within one day.
ClockTime targetTime(const Mondai& q);
