// The program's own choices, kept by Qt's settings store (not in the teacher's 32-byte file).
#include "platform/Services.h"

#include <QSettings>

namespace {
const QString kReading = QStringLiteral("panel/reading");
const QString kRecord = QStringLiteral("record/kept");
const QString kClassList = QStringLiteral("record/classList");

QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("kurun"),
                     QStringLiteral("kurun"));
}
} // namespace

bool Preferences::readingShown() const {
    return store().value(kReading, true).toBool();
}

void Preferences::setReadingShown(bool on) {
    QSettings s = store();
    s.setValue(kReading, on);
    s.sync(); // a store that cannot be written keeps the choice for this run only
}

bool Preferences::recordKept() const {
    return store().value(kRecord, false).toBool();
}

void Preferences::setRecordKept(bool on) {
    QSettings s = store();
    s.setValue(kRecord, on);
    s.sync();
}

QString Preferences::classList() const {
    return store().value(kClassList).toString();
}

void Preferences::setClassList(const QString& names) {
    QSettings s = store();
    s.setValue(kClassList, names);
    s.sync();
}
