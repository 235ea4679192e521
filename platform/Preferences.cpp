// The program's own choices, kept by Qt's settings store (not in the teacher's 32-byte file).
#include "platform/Services.h"
#include "core/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kReading = QStringLiteral("panel/reading");
// Far more than the few lines the program writes: anything larger is not its file.
constexpr qint64 kMaxBytes = 16 * 1024;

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

Preferences::Preferences(QString file)
    : file_(file.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/kurun/kurun.conf")
                : std::move(file)) {}

bool Preferences::readingShown() const {
    // A strange file gives the defaults and is left alone until a choice is made.
    if (!storeReadable(file_)) return true;
    return QSettings(file_, QSettings::NativeFormat).value(kReading, true).toBool();
}

void Preferences::setReadingShown(bool on) {
    // The choice replaces what could not be read; a folder of that name stays and the store
    // fails.
    if (!storeReadable(file_) && !QFileInfo(file_).isDir()) QFile::remove(file_);
    QSettings s(file_, QSettings::NativeFormat);
    s.setValue(kReading, on);
    s.sync(); // a store that cannot be written keeps the choice for this run only
}
