// The program's own choices, kept by Qt's settings store (not in the teacher's 32-byte file).
#include "platform/Services.h"

#include <QSettings>

namespace {
const QString kReading = QStringLiteral("panel/reading");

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
