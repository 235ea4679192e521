// The program's own choices, kept by Qt's settings store (not in the teacher's 32-byte file).
#include "core/safefile.h"
#include "platform/Services.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kReading = QStringLiteral("panel/reading");
const QString kRecord = QStringLiteral("record/kept");
const QString kQuestionsRead = QStringLiteral("test/questionsRead");
const QString kMarksShaped = QStringLiteral("panel/marksShaped");
const QString kClassList = QStringLiteral("record/classList");
// Far more than the few lines the program writes (and room for a class list of a whole school
// kept here before it moved to the class folder): anything larger is not its file.
constexpr qint64 kMaxBytes = 1024 * 1024;

// Whether Qt's store may read the file: Qt reads it whole and waits on a pipe, so only a
// regular file of a sane size (or none) is handed to it. A link to one is the account's own
// choice (a dotfile manager's, say) and is followed.
bool storeReadable(const QString& file) {
    const safefile::Found found =
        safefile::readRegularFile(file, kMaxBytes, safefile::Oversize::Refuse,
                                  safefile::Links::Follow)
            .found;
    return found != safefile::Found::NotRegular && found != safefile::Found::TooLarge;
}
} // namespace

Preferences::Preferences(QString file, bool iniFile)
    : format_(iniFile ? QSettings::IniFormat : QSettings::NativeFormat), file_(file.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/kurun/kurun.conf")
                : std::move(file)) {}

namespace {
// A strange file gives the defaults and is left alone until a choice is made.
QVariant valueIn(const QString& file, int format, const QString& key, const QVariant& otherwise) {
    if (!storeReadable(file)) return otherwise;
    return QSettings(file, QSettings::Format(format)).value(key, otherwise);
}

void setValueIn(const QString& file, int format, const QString& key, const QVariant& value) {
    // The choice replaces what could not be read; a folder of that name stays and the store
    // fails.
    if (!storeReadable(file) && !QFileInfo(file).isDir()) QFile::remove(file);
    QSettings s(file, QSettings::Format(format));
    s.setValue(key, value);
    s.sync(); // a store that cannot be written keeps the choice for this run only
}
} // namespace

bool Preferences::readingShown() const {
    return valueIn(file_, format_, kReading, true).toBool();
}
void Preferences::setReadingShown(bool on) {
    setValueIn(file_, format_, kReading, on);
}
bool Preferences::questionsRead() const {
    return valueIn(file_, format_, kQuestionsRead, false).toBool();
}
void Preferences::setQuestionsRead(bool on) {
    setValueIn(file_, format_, kQuestionsRead, on);
}
bool Preferences::marksShaped() const {
    return valueIn(file_, format_, kMarksShaped, false).toBool();
}
void Preferences::setMarksShaped(bool on) {
    setValueIn(file_, format_, kMarksShaped, on);
}
bool Preferences::recordKept() const {
    return valueIn(file_, format_, kRecord, false).toBool();
}
void Preferences::setRecordKept(bool on) {
    setValueIn(file_, format_, kRecord, on);
}
QString Preferences::classList() const {
    return valueIn(file_, format_, kClassList, QString()).toString();
}
void Preferences::setClassList(const QString& names) {
    setValueIn(file_, format_, kClassList, names);
}
