// A record of a run of random events, for showing that a change of the code changed nothing
// visible: after every event, a hash of the canvas's bytes and a hash of the window's state
// written out field by field. Switched on by KURUN_RANDOM_RECORD=FILE (lines are appended).
#pragma once
#include <QByteArray>
#include <QString>

class KurunWindow;

namespace randomevents {

// Every field of the window's state by name with its value, one per line, in a fixed order.
QString stateText(KurunWindow& k);
// "<canvas hash> <state hash>" for the window as it is now.
QByteArray recordLine(KurunWindow& k);
// The file named by KURUN_RANDOM_RECORD, empty when recording is off.
QString recordFile();

} // namespace randomevents
