// The program's own choices, kept by Qt's settings store (not in the teacher's 32-byte file).
#include "platform/Services.h"

#include <QSettings>

namespace {
const QString kReading = QStringLiteral("panel/reading");

QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("kurun"),
                     QStringLiteral("kurun"));
}

bool readingIn(const QSettings& s) {
    return s.value(kReading, true).toBool();
}

void setReadingIn(QSettings& s, bool on) {
    s.setValue(kReading, on);
    s.sync(); // a store that cannot be written keeps the choice for this run only
}
} // namespace

bool Preferences::readingShown() const {
    return readingIn(store());
}

void Preferences::setReadingShown(bool on) {
    QSettings s = store();
    setReadingIn(s, on);
}

bool FilePreferences::readingShown() const {
    return readingIn(QSettings(path_, QSettings::IniFormat));
}

void FilePreferences::setReadingShown(bool on) {
    QSettings s(path_, QSettings::IniFormat);
    setReadingIn(s, on);
}
