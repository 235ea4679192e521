/*
 * Keeps each account's answers and scores in an SQLite file of its own, whose name is derived from
 * the account. Opening makes the file if it is missing, then checks ownership, header, format and
 * identity before a RecordFile is handed out; a failed check gives a null pointer and a
 * RecordProblem instead. The object holds only the path and the name of a Qt database connection,
 * and each method fetches the connection by that name. Handles and queries must be gone before the
 * connection is removed, which explains the nested blocks.
 */
#include "record/recordfile.h"

#include "core/safefile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// createRecordFile splits this text at semicolons, so no statement may contain one inside itself.
// The column names are repeated in the INSERT statements of both add methods and must change
// together with them.
const char kSchema[] = R"(
CREATE TABLE answers(
    id INTEGER PRIMARY KEY, at TEXT NOT NULL, child TEXT NOT NULL, test INTEGER NOT NULL,
    round INTEGER NOT NULL, question INTEGER NOT NULL, kind INTEGER NOT NULL,
    qh INTEGER NOT NULL, qm INTEGER NOT NULL, dh INTEGER NOT NULL, dm INTEGER NOT NULL,
    target TEXT NOT NULL, hands TEXT NOT NULL, digits TEXT NOT NULL,
    outcome INTEGER NOT NULL, mistake TEXT NOT NULL, seconds INTEGER NOT NULL);
CREATE INDEX answers_at ON answers(at);
CREATE TABLE scores(
    id INTEGER PRIMARY KEY, at TEXT NOT NULL, child TEXT NOT NULL, test INTEGER NOT NULL,
    round INTEGER NOT NULL, score INTEGER NOT NULL);
)";

const QString kPrefix = QStringLiteral("kiroku-");
const QString kSuffix = QStringLiteral(".sqlite");

// Qt keeps connections in one list for the whole process, and adding a name twice replaces the
// earlier connection. The counter keeps two open records apart.
QString newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("kurun-record-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql);
}

// An invalid QVariant means the query failed or gave no row, which callers can tell from a stored
// 0.
QVariant pragma(QSqlDatabase& db, const QString& name) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA ") + name) || !q.next()) return {};
    return q.value(0);
}

// Makes a new record file at `path` from a temporary one, so that no reader ever sees a file
// without its tables. False only when it could not be made; a file made meanwhile by another
// copy of the program is left to the checks.
bool createRecordFile(const QString& path) {
    const QString temp = safefile::createClassTemporary(path);
    if (temp.isEmpty()) return false;
    bool made = false;
    {
        // The handle lives in the inner block so that it is destroyed before removeDatabase; Qt
        // warns of a connection still in use otherwise.
        const QString name = newConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(temp);
            if (db.open()) {
                // The application id and format number are written here because checkRecordFormat
                // refuses a file without them. The chain stops at the first failure, and the
                // transaction is opened last so that the tables and the index appear together or
                // not at all.
                made = exec(db, QStringLiteral("PRAGMA journal_mode=DELETE")) &&
                       exec(db,
                            QStringLiteral("PRAGMA application_id=%1").arg(kRecordApplicationId)) &&
                       exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kRecordFormat)) &&
                       db.transaction();
                if (made) {
                    // After one statement fails the rest are skipped, since made is tested before
                    // exec, and the transaction is rolled back.
                    for (const QString& statement :
                         QString::fromLatin1(kSchema).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                        if (!statement.trimmed().isEmpty()) made = made && exec(db, statement);
                    made = made ? db.commit() : (db.rollback(), false);
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!made) {
        QFile::remove(temp);
        return false;
    }
    // Published only after the database is closed, so the file that gets the final name is
    // complete.
    safefile::publishClassFile(temp, path);
    return true;
}

} // namespace

// Year first and fixed width, so comparing stamps as text, as the index on "at" does, gives time
// order. Parts of a second are dropped.
QString recordStamp(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromRecordStamp(const QString& s) {
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Works on the UTF-8 bytes: a byte outside the plain set becomes a percent sign and two hex
// digits, so "a b" gives "kiroku-a%20b.sqlite". The percent sign is itself encoded, as %25, which
// lets accountOfRecordFile undo the name without doubt, and a slash cannot lead into another
// folder.
QString recordFileName(const QString& account) {
    QString out = kPrefix;
    for (const char c : account.toUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (plain)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%%1")
                       .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'))
                       .toUpper();
    }
    return out + kSuffix;
}

QString recordFilePath(const QString& folder, const QString& account) {
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(recordFileName(account));
}

// Returns an empty string for a name that is no record file. A journal such as
// "kiroku-a.sqlite-journal" fails the suffix test and is not taken for an account.
QString accountOfRecordFile(const QString& fileName) {
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix)) return {};
    const QString middle =
        fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    if (middle.isEmpty()) return {};
    return QString::fromUtf8(QByteArray::fromPercentEncoding(middle.toLatin1()));
}

QString recordFilePattern() {
    return kPrefix + QLatin1Char('*') + kSuffix;
}

// Looks at the raw bytes before SQLite is given the file.
RecordProblem checkRecordHeader(const QString& path) {
    // Read as the class folder's files are: never through a link, never blocking.
    const safefile::ReadResult read = safefile::readRegularFile(path, 100);
    if (read.found == safefile::Found::NotRegular) return RecordProblem::Unsafe;
    if (read.found != safefile::Found::Regular) return RecordProblem::Failed;
    // The first bytes of every SQLite database, and a header's worth of them.
    const QByteArray& head = read.bytes;
    // A file cut off within the first words, such as "SQLite", is called damaged, as is an empty
    // one; six bytes of other text are foreign.
    if (head.size() < 100)
        return head.isEmpty() || QByteArray("SQLite format 3").startsWith(head)
                   ? RecordProblem::Damaged
                   : RecordProblem::Foreign;
    // The length 16 takes in the zero byte that ends the signature; without it the array would
    // stop at 15.
    return head.startsWith(QByteArray("SQLite format 3", 16)) ? RecordProblem::None
                                                              : RecordProblem::Foreign;
}

// The order matters: the format number means something only once the application id has shown
// whose file it is, and a newer format is refused before its contents are looked at. SQLite gives
// both numbers as 0 in a file that never set them. quick_check comes last because it has to go
// through the database's pages.
RecordProblem checkRecordFormat(QSqlDatabase& db) {
    const QVariant app = pragma(db, QStringLiteral("application_id"));
    if (!app.isValid()) return RecordProblem::Damaged;
    if (app.toInt() != kRecordApplicationId) return RecordProblem::Foreign;
    const int format = pragma(db, QStringLiteral("user_version")).toInt();
    if (format > kRecordFormat) return RecordProblem::Newer;
    if (format < 1) return RecordProblem::Foreign;
    if (pragma(db, QStringLiteral("quick_check")).toString() != QLatin1String("ok"))
        return RecordProblem::Damaged;
    return RecordProblem::None;
}

std::unique_ptr<RecordFile> RecordFile::open(const QString& folder, const QString& account,
                                             RecordProblem* problem) {
    const QString path =
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(recordFileName(account));
    auto fail = [&](RecordProblem p) {
        *problem = p;
        return std::unique_ptr<RecordFile>();
    };
    // Remembers which file was checked, to be compared with the one at the path after opening.
    safefile::FileIdentity before;
    safefile::FileCheck check = safefile::checkClassFile(path, &before);
    if (check == safefile::FileCheck::Missing) {
        if (!createRecordFile(path)) return fail(RecordProblem::Failed);
        // Checked again whoever made the file, as another copy of the program may have published
        // first. If it is still missing, the test for Ours below ends in Failed.
        check = safefile::checkClassFile(path, &before);
    }
    if (check == safefile::FileCheck::NotOurs || check == safefile::FileCheck::NotPlain)
        return fail(RecordProblem::Unsafe);
    if (check != safefile::FileCheck::Ours) return fail(RecordProblem::Failed);
    // A journal left by a kill is played back into the file when it is opened: it must be
    // this account's own as well.
    const safefile::FileCheck journal = safefile::checkClassFile(path + QStringLiteral("-journal"));
    if (journal == safefile::FileCheck::NotOurs || journal == safefile::FileCheck::NotPlain)
        return fail(RecordProblem::Unsafe);
    if (const RecordProblem head = checkRecordHeader(path); head != RecordProblem::None)
        return fail(head);

    const QString name = newConnectionName();
    RecordProblem p = RecordProblem::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Has to be set before open(). A statement that meets another program's lock then waits up
        // to 2000 ms before it fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            p = RecordProblem::Failed;
        } else {
            p = checkRecordFormat(db);
            safefile::FileIdentity after;
            if (p == RecordProblem::None &&
                (safefile::checkClassFile(path, &after) != safefile::FileCheck::Ours ||
                 !(after == before)))
                p = RecordProblem::Unsafe; // swapped while it was being opened
            // The synchronous setting belongs to the connection and is not stored in the file, so
            // it is needed at each opening.
            if (p == RecordProblem::None &&
                (!exec(db, QStringLiteral("PRAGMA journal_mode=DELETE")) ||
                 !exec(db, QStringLiteral("PRAGMA synchronous=FULL"))))
                p = RecordProblem::Failed;
        }
        // Closed while the handle still exists; the connection itself is removed only after the
        // block.
        if (p != RecordProblem::None) db.close();
    }
    if (p != RecordProblem::None) {
        QSqlDatabase::removeDatabase(name);
        return fail(p);
    }
    *problem = RecordProblem::None;
    // From here the object owns the connection, and its destructor closes and removes it.
    return std::unique_ptr<RecordFile>(new RecordFile(path, name));
}

RecordFile::RecordFile(QString path, QString connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

RecordFile::~RecordFile() {
    {
        // The false argument fetches the connection without opening it if it is closed.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Both tables are asked because a test may have answers but no score yet: with 7 in answers and 6
// in scores the result is 8. SQLite's two-value max is NULL if either side is, hence the coalesce
// for an empty table. Empty tables, like a failed query, give 1. The number is not reserved, so it
// is given again until a row uses it.
int RecordFile::nextTest() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT max(coalesce((SELECT max(test) FROM answers), 0), "
                               "coalesce((SELECT max(test) FROM scores), 0))")) ||
        !q.next())
        return 1;
    return q.value(0).toInt() + 1;
}

bool RecordFile::add(const AnswerEntry& e) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO answers(at, child, test, round, question, kind, qh, qm, dh, dm, target, "
        "hands, digits, outcome, mistake, seconds) "
        // An empty name or mistake arrives as NULL.
        "VALUES(?,coalesce(?,''),?,?,?,?,?,?,?,?,?,?,?,?,coalesce(?,''),?)"));
    // Bound by position: the sixteen values must stay in the order of the column list above. The
    // enums are stored as numbers, so their values must not be changed, while the mistake goes in
    // as its key.
    const QVariantList values{recordStamp(e.at),
                              e.child,
                              e.test,
                              static_cast<int>(e.round),
                              e.question,
                              e.put.type,
                              e.put.qh,
                              e.put.qm,
                              e.put.dh,
                              e.put.dm,
                              clockText(e.target),
                              clockText(e.hands),
                              clockText(e.digits),
                              static_cast<int>(e.outcome),
                              mistakeKey(e.mistake),
                              e.seconds};
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec(); // one statement is its own transaction
}

// Returns false when the row was not stored, for instance when a lock outlasts the wait. The score
// is written as given, with no check of its range.
bool RecordFile::add(const ScoreEntry& e) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO scores(at, child, test, round, score) VALUES(?,coalesce(?,''),?,?,?)"));
    q.addBindValue(recordStamp(e.at));
    q.addBindValue(e.child);
    q.addBindValue(e.test);
    q.addBindValue(static_cast<int>(e.round));
    q.addBindValue(e.score);
    return q.exec();
}
