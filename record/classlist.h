// The class list (names or attendance numbers, one a line) as a file of the class folder, so
// that every teacher account of the class sees the same list.
#pragma once
#include <QString>

// `kurasu.txt`, UTF-8, beside NOBARIK.SET and under the same rules: never read through a link,
// replaced whole by a rename, the set-group-ID folder's group given the right to replace it.
QString classListPath(const QString& classFolder);

// Room for a whole school; a longer list is refused with a message, never cut.
constexpr int kMaxClassNames = 5000;
constexpr qint64 kMaxClassListBytes = 1024 * 1024;

struct ClassListRead {
    enum class State { Missing, Read, Unreadable, TooLarge } state = State::Missing;
    QString text; // with State::Read
};
ClassListRead readClassList(const QString& classFolder);

enum class ClassListSaved {
    Saved,
    TooMany,    // more names than kMaxClassNames, or more bytes than kMaxClassListBytes
    NotRegular, // a link, folder or other thing at the file's name: left alone
    Foreign,    // another account's file that the folder keeps its own
    Failed,     // it could not be written (no right to the folder, no room)
};
ClassListSaved saveClassList(const QString& classFolder, const QString& text);
