#include "record/recordfile.h"

#include "core/safefile.h"
#include "record/recordplace.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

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

// What each later format adds to the one before, in one statement each: kSteps[n] takes a file
// of format n + 1 to format n + 2. A column added with its default rewrites no row, so the
// step is one small transaction; a file made new goes through the same steps, so that both
// keep the very same schema.
const char* const kSteps[] = {
    "ALTER TABLE answers ADD COLUMN level INTEGER NOT NULL DEFAULT 0",
};
static_assert(std::size(kSteps) == kRecordFormat - 1, "a step for each format after the first");

// What a write may add beyond the file's size (its journal's pages).
constexpr qint64 kNearLimit = 1 << 20;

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

// The schema as the program writes it, as SQLite keeps it (type, name, table and statement of
// each entry, by name), worked out once from an empty database made with kSchema.
QStringList schemaRows(QSqlDatabase& db, bool* ok) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList rows;
    *ok = q.exec(QStringLiteral("SELECT type, name, tbl_name, coalesce(sql, '') FROM "
                                "sqlite_schema ORDER BY name, type"));
    while (*ok && q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()}
                    .join(QChar(0));
    *ok = *ok && !q.lastError().isValid();
    return rows;
}

// Runs the steps from format `from` to `to` (0: the first format's tables made), with the
// format's mark, in one transaction: a kill leaves the file at one format or the other.
bool stepSchema(QSqlDatabase& db, int from, int to) {
    if (!db.transaction()) return false;
    bool made = true;
    if (from == 0) {
        for (const QString& statement :
             QString::fromLatin1(kSchema).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty()) made = made && exec(db, statement);
        from = 1;
    }
    for (int f = from; made && f < to; ++f)
        made = exec(db, QString::fromLatin1(kSteps[f - 1]));
    made = made && exec(db, QStringLiteral("PRAGMA user_version=%1").arg(to));
    return made ? db.commit() : (db.rollback(), false);
}

bool makeSchema(QSqlDatabase& db) {
    return stepSchema(db, 0, kRecordFormat);
}

// The schema of each format, worked out once.
const QStringList& expectedSchema(int format) {
    static const std::array<QStringList, kRecordFormat> rows = [] {
        std::array<QStringList, kRecordFormat> out;
        for (int f = 1; f <= kRecordFormat; ++f) {
            const QString name = newConnectionName();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(QStringLiteral(":memory:"));
                bool ok = db.open() && stepSchema(db, 0, f);
                if (ok) out[size_t(f - 1)] = schemaRows(db, &ok);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        return out;
    }();
    return rows[size_t(format - 1)];
}

// Makes the record file `file` in the account's own folder from a temporary one, so that no
// reader ever sees a file without its tables: empty, or a copy of `bytes` (an older file of
// the account's) when they make a whole record. False only when it could not be made; a file
// made meanwhile by another copy of the program is left to the checks.
bool createRecordFileIn(const FolderHandle& dir, const QString& file, const QByteArray& bytes) {
    const safefile::FileSizeSignalIgnored noKill;
    const QString temp = createTemporaryIn(dir, file, safefile::kClassFileMode);
    if (temp.isEmpty()) return false;
    bool made = false;
    if (!bytes.isEmpty()) {
        const int fd = ::openat(dir.fd(), QFile::encodeName(temp).constData(),
                                O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        qint64 done = 0;
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
        made = fd >= 0 && done == bytes.size() && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    {
        const QString name = newConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            if (openSqliteIn(db, dir, temp, false) && hardenConnection(db, false)) {
                if (made)
                    made = checkRecordFormat(db) == RecordProblem::None &&
                           exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
                else
                    made =
                        exec(db, QStringLiteral("PRAGMA journal_mode=DELETE")) &&
                        exec(
                            db,
                            QStringLiteral("PRAGMA application_id=%1").arg(kRecordApplicationId)) &&
                        makeSchema(db);
            } else {
                made = false;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!made) {
        removeIn(dir, temp);
        return false;
    }
    publishIn(dir, temp, file);
    return true;
}

// The account's file where it was kept before, if it is the account's own whole record:
// carried into its own folder once.
QByteArray oldRecord(const QString& path) {
    if (safefile::checkClassFile(path) != safefile::FileCheck::Ours) return {};
    if (safefile::checkClassFile(path + QStringLiteral("-journal")) != safefile::FileCheck::Missing)
        return {}; // possibly halfway through a change: left where it is
    const safefile::ReadResult read =
        safefile::readRegularFile(path, kMaxRecordBytes, safefile::Oversize::Refuse);
    if (read.found != safefile::Found::Regular) return {};
    return checkRecordHeaderBytes(read.bytes) == RecordProblem::None ? read.bytes : QByteArray();
}

} // namespace

QString recordStamp(const QDateTime& t) {
    // By hand: QDateTime's formatting and parsing cost microseconds a row, an export's most.
    if (!t.isValid()) return {};
    const QDate d = t.date();
    const QTime c = t.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                             c.hour(), c.minute(), c.second());
}

QDateTime fromRecordStamp(const QString& s) {
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' ||
        s[16] != u':')
        return {};
    auto number = [&](int at, int digits) {
        int n = 0;
        for (int i = at; i < at + digits; ++i) {
            if (s[i] < u'0' || s[i] > u'9') return -1;
            n = n * 10 + (s[i].unicode() - u'0');
        }
        return n;
    };
    const int y = number(0, 4), mo = number(5, 2), da = number(8, 2), h = number(11, 2),
              mi = number(14, 2), se = number(17, 2);
    if (std::min({y, mo, da, h, mi, se}) < 0) return {}; // a character that is not a digit
    const QDate d(y, mo, da);
    const QTime c(h, mi, se);
    if (!d.isValid() || !c.isValid()) return {};
    return QDateTime(d, c);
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
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
        .filePath(recordsFolderName() + QLatin1Char('/') + accountFolderName(account) +
                  QLatin1Char('/') + recordFileName(account));
}

QString oldRecordFilePath(const QString& folder, const QString& account) {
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

RecordProblem checkRecordHeader(const QString& path) {
    // Read as the class folder's files are: never through a link, never blocking.
    const safefile::ReadResult read = safefile::readRegularFile(path, 100);
    if (read.found == safefile::Found::NotRegular) return RecordProblem::Unsafe;
    if (read.found != safefile::Found::Regular) return RecordProblem::Failed;
    return checkRecordHeaderBytes(read.bytes);
}

RecordProblem checkRecordHeaderBytes(const QByteArray& head) {
    // The first bytes of every SQLite database, and a header's worth of them.
    if (head.size() < 100)
        return head.isEmpty() || QByteArray("SQLite format 3").startsWith(head)
                   ? RecordProblem::Damaged
                   : RecordProblem::Foreign;
    if (!head.startsWith(QByteArray("SQLite format 3", 16))) return RecordProblem::Foreign;
    // Written and read in the rollback journal's mode only: a file in WAL's would have SQLite
    // read (and make) files beside it.
    return head[18] == 1 && head[19] == 1 ? RecordProblem::None : RecordProblem::Foreign;
}

RecordProblem checkRecordFormat(QSqlDatabase& db, bool thorough, int* formatOut) {
    const QVariant app = pragma(db, QStringLiteral("application_id"));
    if (!app.isValid()) return RecordProblem::Damaged;
    if (app.toInt() != kRecordApplicationId) return RecordProblem::Foreign;
    const int format = pragma(db, QStringLiteral("user_version")).toInt();
    if (format > kRecordFormat) return RecordProblem::Newer;
    if (format < 1) return RecordProblem::Foreign;
    bool read = false;
    const QStringList schema = schemaRows(db, &read);
    if (!read) return RecordProblem::Damaged;
    if (schema != expectedSchema(format) || schema.isEmpty()) return RecordProblem::Foreign;
    if (thorough && pragma(db, QStringLiteral("quick_check")).toString() != QLatin1String("ok"))
        return RecordProblem::Damaged;
    if (formatOut) *formatOut = format;
    return RecordProblem::None;
}

std::unique_ptr<RecordFile> RecordFile::open(const QString& folder, const QString& account,
                                             RecordProblem* problem) {
    const QString path = recordFilePath(folder, account);
    auto fail = [&](RecordProblem p) {
        *problem = p;
        return std::unique_ptr<RecordFile>();
    };
    FolderHandle records;
    if (const RecordProblem p = openRecordsFolder(folder, true, &records); p != RecordProblem::None)
        return fail(p);
    auto own = std::make_unique<FolderHandle>();
    if (const RecordProblem p = openOwnFolder(records, account, own.get());
        p != RecordProblem::None)
        return fail(p);
    const QString file = recordFileName(account);
    EntryStat before = statIn(*own, file);
    if (!before.exists) {
        const QString old = oldRecordFilePath(folder, account);
        const QByteArray bytes = oldRecord(old);
        // The old file goes only once its copy is in place; a copy that fails its checks
        // leaves it where it is and starts a new record.
        if (!bytes.isEmpty() && createRecordFileIn(*own, file, bytes))
            safefile::removeOwnFile(old, kMaxRecordBytes);
        else if (!createRecordFileIn(*own, file, {}))
            return fail(RecordProblem::Failed);
        before = statIn(*own, file);
    }
    if (!before.regular) return fail(RecordProblem::Unsafe);
    if (before.owner != ::geteuid()) return fail(RecordProblem::Unsafe);
    // Only this account writes its folder, so a journal there is its own; looked at all the
    // same, since SQLite would play it back into the file.
    const EntryStat journal = statIn(*own, file + QStringLiteral("-journal"));
    if (journal.exists && (!journal.regular || journal.owner != ::geteuid()))
        return fail(RecordProblem::Unsafe);
    if (before.size > kMaxRecordBytes) return fail(RecordProblem::TooLarge);
    if (const RecordProblem head = checkRecordHeaderIn(*own, file, before);
        head != RecordProblem::None)
        return fail(head);

    const QString name = newConnectionName();
    RecordProblem p = RecordProblem::None;
    {
        // Opening plays back a journal left by a kill, which writes.
        const safefile::FileSizeSignalIgnored noKill;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!openSqliteIn(db, *own, file, false) || !hardenConnection(db, false)) {
            p = RecordProblem::Failed;
        } else {
            int format = 0;
            p = checkRecordFormat(db, true, &format);
            if (p == RecordProblem::None && !statIn(*own, file).sameFile(before))
                p = RecordProblem::Unsafe; // swapped while it was being opened
            if (p == RecordProblem::None &&
                (!exec(db, QStringLiteral("PRAGMA journal_mode=DELETE")) ||
                 !exec(db, QStringLiteral("PRAGMA synchronous=FULL"))))
                p = RecordProblem::Failed;
            // The account's own file of an earlier format, checked whole just now: brought to
            // this one. A step that fails leaves it as it was, and nothing is written to it.
            if (p == RecordProblem::None && format < kRecordFormat &&
                (!stepSchema(db, format, kRecordFormat) ||
                 checkRecordFormat(db, false, &format) != RecordProblem::None ||
                 format != kRecordFormat))
                p = RecordProblem::Failed;
        }
        if (p != RecordProblem::None) db.close();
    }
    if (p != RecordProblem::None) {
        QSqlDatabase::removeDatabase(name);
        return fail(p);
    }
    *problem = RecordProblem::None;
    return std::unique_ptr<RecordFile>(new RecordFile(path, name, std::move(own)));
}

RecordFile::RecordFile(QString path, QString connection, std::unique_ptr<FolderHandle> folder)
    : path_(std::move(path)), connection_(std::move(connection)), folder_(std::move(folder)) {}

RecordFile::~RecordFile() {
    {
        // The false argument fetches the connection without opening it if it is closed.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

qint64 RecordFile::nextTest() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT max(coalesce((SELECT max(test) FROM answers), 0), "
                               "coalesce((SELECT max(test) FROM scores), 0))")) ||
        !q.next())
        return 1;
    return q.value(0).toLongLong() + 1;
}

bool RecordFile::runWrite(QSqlQuery& q) {
    const safefile::FileSizeSignalIgnored noKill;
    if (q.exec()) {
        failure_ = Failure::None;
        return true;
    }
    // SQLITE_FULL for a full disk (and a write cut short); a write refused at a file-size limit
    // comes back as a plain I/O error, told apart by the limit the file is near.
    failure_ = q.lastError().nativeErrorCode() == QLatin1String("13") ? Failure::Full
                                                                      : Failure::Other;
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        QFileInfo(path_).size() + kNearLimit >= static_cast<qint64>(limit.rlim_cur))
        failure_ = Failure::Limit;
#endif
    return false;
}

bool RecordFile::add(const AnswerEntry& e) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO answers(at, child, test, round, question, kind, qh, qm, dh, dm, target, "
        "hands, digits, outcome, mistake, seconds, level) "
        // An empty name or mistake arrives as NULL.
        "VALUES(?,coalesce(?,''),?,?,?,?,?,?,?,?,?,?,?,?,coalesce(?,''),?,?)"));
    const QVariantList values{recordStamp(e.at),
                              e.child,
                              e.testNumber,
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
                              e.seconds,
                              static_cast<int>(e.level)};
    for (const QVariant& v : values)
        q.addBindValue(v);
    return runWrite(q); // one statement is its own transaction
}

bool RecordFile::add(const ScoreEntry& e) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO scores(at, child, test, round, score) VALUES(?,coalesce(?,''),?,?,?)"));
    q.addBindValue(recordStamp(e.at));
    q.addBindValue(e.child);
    q.addBindValue(e.testNumber);
    q.addBindValue(static_cast<int>(e.round));
    q.addBindValue(e.score);
    return runWrite(q);
}
