/*
 * Reads and writes the class list, turning each result of the safefile calls into a state for the
 * caller. Both ways share one path and one byte limit, so a list saved here is not too large to be
 * read back.
 */
#include "record/classlist.h"

#include "core/safefile.h"
#include "record/entries.h"

#include <QDir>

QString classListPath(const QString& classFolder) {
    // An empty folder name stands for the current directory.
    return QDir(classFolder.isEmpty() ? QStringLiteral(".") : classFolder)
        .filePath(QStringLiteral("kurasu.txt"));
}

ClassListRead readClassList(const QString& classFolder) {
    const safefile::ReadResult read = safefile::readRegularFile(
        classListPath(classFolder), kMaxClassListBytes, safefile::Oversize::Refuse);
    switch (read.found) {
    case safefile::Found::Regular:
        return {ClassListRead::State::Read, QString::fromUtf8(read.bytes)};
    case safefile::Found::Missing:
        return {ClassListRead::State::Missing, {}};
    case safefile::Found::TooLarge:
        return {ClassListRead::State::TooLarge, {}};
    // Both give the same answer here, whereas saving reports NotRegular apart.
    case safefile::Found::NotRegular:
    case safefile::Found::Unreadable:
        break;
    }
    return {ClassListRead::State::Unreadable, {}};
}

ClassListSaved saveClassList(const QString& classFolder, const QString& text) {
    // Kept as the program reads it: one name a line, no blanks or repeats.
    const QStringList names = classNames(text);
    // Counted after blanks and repeats are dropped, so 6000 lines holding 4000 different names
    // pass.
    if (names.size() > kMaxClassNames) return ClassListSaved::TooMany;
    const QByteArray bytes = names.isEmpty()
                                 ? QByteArray()
                                 : (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // The limit is in UTF-8 bytes, where a kanji mostly takes three: 5000 names of 70 kanji make
    // 5000 × 211 = 1,055,000 bytes and are refused.
    if (bytes.size() > kMaxClassListBytes) return ClassListSaved::TooMany;
    switch (safefile::replaceFile(classListPath(classFolder), bytes)) {
    case safefile::Written::Done:
        return ClassListSaved::Saved;
    case safefile::Written::NotRegular:
        return ClassListSaved::NotRegular;
    case safefile::Written::ForeignOwner:
        return ClassListSaved::Foreign;
    case safefile::Written::Failed:
        break;
    }
    return ClassListSaved::Failed;
}
