#include "record/recordfolder.h"

#include "core/safefile.h"
#include "record/recordplace.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <optional>
#include <unistd.h>
#include <utility>

// An account's file as looked at before it was opened: the same identity that tells a file is
// unchanged (its device and inode through the folder held open, its size and times) with its
// SQLite header (the change counter, one more at each commit), and the work allowed its check.
struct OpenedRecord::Version {
    QString file;
    EntryStat seen;
    QByteArray head;
    qint64 steps = 0;
    qint64 lookedAt = 0; // nanoseconds since 1970, just before it was looked at
    qint64 settled = 0;  // nanoseconds it must have been unchanged before that, to be kept

    bool same(const Version& o) const {
        return seen.sameVersion(o.seen) && head == o.head && steps == o.steps;
    }
};

namespace {

// Each file's full check (its quick check passed, and how many of its rows are out of their
// ranges), kept for the file as it was then: the view opens the same files again at each
// click, and a file unchanged since is not read whole again. By device and inode.
struct KnownCheck {
    OpenedRecord::Version version;
    qint64 damaged = 0;
};
QMutex knownMutex;
QHash<QPair<quint64, quint64>, KnownCheck> knownChecks;
QAtomicInteger<qint64> fullChecks;
constexpr qsizetype kMostKnown = 100'000; // forgotten all at once past this

QPair<quint64, quint64> knownKey(const EntryStat& e) {
    return qMakePair(quint64(e.device), quint64(e.inode));
}

std::optional<qint64> knownDamaged(const OpenedRecord::Version& v) {
    const QMutexLocker lock(&knownMutex);
    const auto it = knownChecks.constFind(knownKey(v.seen));
    if (it == knownChecks.constEnd() || !it->version.same(v)) return std::nullopt;
    return it->damaged;
}

// The WHERE clause of a filter, with its values bound in order.
struct Where {
    QString sql;
    QVariantList values;
};

// `checked`: with the condition that leaves out rows of values out of their ranges (for a file
// that holds such rows; a file of none is spared the cost).
Where whereOf(const DateFilter& filter, const QString* child, bool checked, int format) {
    Where w;
    QStringList parts{checked ? QLatin1Char('(') + validAnswerSql(format) + QLatin1Char(')')
                              : QStringLiteral("1")};
    if (filter.from.isValid()) {
        parts << QStringLiteral("at >= ?");
        w.values << filter.from.toString(Qt::ISODate);
    }
    if (filter.to.isValid()) {
        parts << QStringLiteral("at < ?");
        w.values << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (child) {
        parts << QStringLiteral("child = ?");
        w.values << *child;
    }
    w.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return w;
}

// "HH:MM" of a time of day in a text column.
QString clockSql(const QString& column) {
    return QStringLiteral("typeof(%1) = 'text' AND length(%1) = 5 AND "
                          "%1 GLOB '[0-2][0-9]:[0-5][0-9]' AND %1 <= '23:59'")
        .arg(column);
}

QString rangeSql(const QString& column, qint64 low, qint64 high) {
    return QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN %2 AND %3")
        .arg(column)
        .arg(low)
        .arg(high);
}

QSqlQuery run(const QString& connection, const QString& sql, const QVariantList& values) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

void countMistake(std::array<int, kMistakes>& counts, int m, int n) {
    if (m >= 0 && m < kMistakes) counts[m] += n;
}

// Index 0 is left out because it counts unnamed mistakes. The strict comparison keeps the first of
// equals: counts of 9, 2, 4, 4 and then zeros give mistake 2 with a count of 4.
KindFigures withCommon(KindFigures k, const std::array<int, kMistakes>& counts) {
    for (int m = 1; m < kMistakes; ++m)
        if (counts[m] > k.commonCount) {
            k.commonCount = counts[m];
            k.commonMistake = static_cast<Mistake>(m);
        }
    return k;
}

// The rows of a file out of their ranges, -1 if they could not be counted.
qint64 countDamaged(const QString& connection, int format) {
    QSqlQuery q = run(connection,
                      QStringLiteral("SELECT count(*) FROM answers WHERE NOT coalesce((") +
                          validAnswerSql(format) + QStringLiteral("), 0)"),
                      {});
    return q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

QString levelSql(int format) {
    return format >= 2 ? QStringLiteral("level") : QStringLiteral("0");
}

namespace {
// validAnswerSql of a file of format `f`.
QString validSqlOf(int f) {
    return QStringList{
        // A real date and time: SQLite's date() and time() give back only what they can read,
        // and a modifier moves a day past the month's end (02-30) into the next month.
        QStringLiteral("typeof(at) = 'text' AND length(at) = 19 AND substr(at, 11, 1) = ' ' AND "
                       "date(substr(at, 1, 10), '+0 days') IS substr(at, 1, 10) AND "
                       "time(substr(at, 12)) IS substr(at, 12)"),
        QStringLiteral("typeof(child) = 'text'"),
        QStringLiteral("typeof(mistake) = 'text'"),
        rangeSql(QStringLiteral("test"), 1, (qint64(1) << 53) - 1),
        rangeSql(QStringLiteral("round"), 0, 2),
        rangeSql(QStringLiteral("question"), 1, 10),
        // Format 1 knew the six kinds of NOBARIK.SET; 2 asks by ear too.
        rangeSql(QStringLiteral("kind"), 0, f >= 2 ? kKinds - 1 : kQuestionKinds - 1),
        rangeSql(levelSql(f), 0, kLevels - 1),
        rangeSql(QStringLiteral("qh"), 0, 23),
        rangeSql(QStringLiteral("qm"), 0, 59),
        rangeSql(QStringLiteral("dh"), -23, 23),
        rangeSql(QStringLiteral("dm"), -59, 59),
        rangeSql(QStringLiteral("outcome"), 0, 2),
        rangeSql(QStringLiteral("seconds"), 0, 24 * 3600),
        clockSql(QStringLiteral("target")),
        clockSql(QStringLiteral("hands")),
        clockSql(QStringLiteral("digits")),
    }.join(QStringLiteral(" AND "));
}
} // namespace

QString validAnswerSql(int format) {
    static const std::array<QString, kRecordFormat> sqls = [] {
        std::array<QString, kRecordFormat> out;
        for (int f = 1; f <= kRecordFormat; ++f)
            out[size_t(f - 1)] = validSqlOf(f);
        return out;
    }();
    return sqls[size_t(std::clamp(format, 1, kRecordFormat) - 1)];
}

OpenedRecord::OpenedRecord() = default;
OpenedRecord::~OpenedRecord() {
    close();
}
OpenedRecord::OpenedRecord(OpenedRecord&&) noexcept = default;
OpenedRecord& OpenedRecord::operator=(OpenedRecord&& o) noexcept {
    if (this != &o) {
        close();
        connection = std::move(o.connection);
        folder = std::move(o.folder);
        budget = std::move(o.budget);
        knownDamaged = std::exchange(o.knownDamaged, -1);
        format = o.format;
        version = std::move(o.version);
    }
    return *this;
}

void OpenedRecord::close() {
    if (!connection.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        connection.clear();
    }
    budget.reset();
    folder.reset();
}

RecordProblem openAccountRecord(const FolderHandle& records, const QString& name,
                                const QString& connection, const RecordLimits& limits,
                                OpenedRecord* out) {
    OpenedRecord r;
    r.folder = std::make_unique<FolderHandle>();
    if (const RecordProblem p = openAccountFolder(records, name, r.folder.get());
        p != RecordProblem::None)
        return p;
    const QString file = recordFileName(accountOfFolderName(name));
    // To the nanosecond, as the file's times are: a clock cut to the millisecond could read
    // earlier than a write made just before it.
    const qint64 lookedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    const EntryStat seen = statIn(*r.folder, file);
    if (!seen.exists) return RecordProblem::Failed;
    if (!seen.regular) return RecordProblem::Unsafe;
    // The folder's owner is the account it names: so must the file's be.
    if (seen.owner != r.folder->owner()) return RecordProblem::Owner;
    if (seen.size > limits.maxBytes) return RecordProblem::TooLarge;
    r.version = std::make_unique<OpenedRecord::Version>();
    r.version->file = file;
    r.version->seen = seen;
    r.version->steps = limits.steps;
    r.version->lookedAt = lookedAt;
    r.version->settled = std::max<qint64>(limits.settledMsecs, 0) * 1'000'000;
    if (const RecordProblem head = checkRecordHeaderIn(*r.folder, file, seen, &r.version->head);
        head != RecordProblem::None)
        return head;
    // A file checked whole as it is now: its marks and its schema are checked again, its pages
    // not (nor are its rows counted).
    std::optional<qint64> known = knownDamaged(*r.version);
    r.budget = std::make_unique<WorkBudget>(limits.steps);
    RecordProblem p = RecordProblem::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        r.connection = connection;
        if (!openSqliteIn(db, *r.folder, file, true) || !hardenConnection(db, true) ||
            !r.budget->watch(db)) {
            p = RecordProblem::Failed;
        } else {
            p = checkRecordFormat(db, !known, &r.format);
            // Changed since it was looked at: checked whole after all.
            if (p == RecordProblem::None && known &&
                !statIn(*r.folder, file).sameVersion(seen)) {
                known.reset();
                p = checkRecordFormat(db, true, &r.format);
            }
        }
        if (r.budget->spent()) p = RecordProblem::TooMuchWork;
        if (p == RecordProblem::None && !statIn(*r.folder, file).sameFile(seen))
            p = RecordProblem::Unsafe;
    }
    if (p != RecordProblem::None) return p; // r closes it
    r.knownDamaged = known ? *known : -1;
    *out = std::move(r);
    return RecordProblem::None;
}

void rememberFullCheck(const OpenedRecord& r, qint64 damaged) {
    if (damaged < 0 || !r.version || !r.folder) return;
    const OpenedRecord::Version& v = *r.version;
    // Unchanged from before it was opened until now (after its count), and unchanged for a
    // while before: a write within one tick of the file's clock leaves its times alike.
    if (!statIn(*r.folder, v.file).sameVersion(v.seen)) return;
    if (v.seen.modified > v.lookedAt - v.settled || v.seen.changed > v.lookedAt - v.settled)
        return;
    const QMutexLocker lock(&knownMutex);
    if (knownChecks.size() >= kMostKnown) knownChecks.clear();
    knownChecks.insert(knownKey(v.seen), {v, damaged});
}

qint64 fullRecordChecks() {
    return fullChecks.loadRelaxed();
}

RecordFolder::RecordFolder(const QString& folder, const RecordProgress& progress,
                           const RecordLimits& limits) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Files where the records were kept before are named, never read: any account of the
    // class could have written them.
    const QStringList old =
        dir.entryList({recordFilePattern()}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& file : old)
        if (!accountOfRecordFile(file).isEmpty()) skipped_.append({file, RecordProblem::OldPlace});

    FolderHandle records;
    const RecordProblem place = openRecordsFolder(folder, false, &records);
    if (place == RecordProblem::NoFolder) return; // nothing recorded yet
    if (place != RecordProblem::None) {
        skipped_.append({recordsFolderName(), place});
        return;
    }
    QStringList names;
    bool tooMany = false;
    if (const int listing = ::dup(records.fd()); listing >= 0) {
        if (DIR* d = ::fdopendir(listing)) {
            while (const dirent* e = ::readdir(d)) {
                const QString name = QFile::decodeName(e->d_name);
                if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
                if (names.size() >= limits.maxAccounts) {
                    tooMany = true;
                    break;
                }
                names << name;
            }
            ::closedir(d);
        } else {
            ::close(listing);
        }
    }
    std::sort(names.begin(), names.end());
    static QAtomicInt serial;
    qint64 done = 0;
    for (const QString& name : std::as_const(names)) {
        if (progress && !progress(done++, names.size())) break;
        const QString shown = recordsFolderName() + QLatin1Char('/') + name;
        auto s = std::make_unique<Source>();
        s->file = shown;
        const QString connection =
            QStringLiteral("kurun-view-%1").arg(serial.fetchAndAddRelaxed(1) + 1);
        const RecordProblem p = openAccountRecord(records, name, connection, limits, &s->record);
        if (p != RecordProblem::None) {
            skipped_.append({shown, p});
            continue;
        }
        s->record.budget->refill();
        const bool known = s->record.knownDamaged >= 0;
        const qint64 bad =
            known ? s->record.knownDamaged : countDamaged(connection, s->record.format);
        if (!known) {
            fullChecks.fetchAndAddRelaxed(1);
            rememberFullCheck(s->record, bad);
        }
        if (bad < 0) {
            const bool spent = s->record.budget->spent();
            s->record.close();
            skipped_.append({shown, spent ? RecordProblem::TooMuchWork : RecordProblem::Damaged});
            continue;
        }
        s->checked = bad != 0;
        if (bad > 0) damaged_.append({shown, bad});
        sources_.push_back(std::move(s));
    }
    if (tooMany) skipped_.append({recordsFolderName(), RecordProblem::TooMuchWork});
    if (progress) progress(names.size(), names.size());
}

RecordFolder::~RecordFolder() = default;

int RecordFolder::files() const {
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](const auto& s) { return !s->dropped; }));
}

void RecordFolder::drop(Source& s) const {
    s.dropped = true;
    skipped_.append(
        {s.file, s.record.budget->spent() ? RecordProblem::TooMuchWork : RecordProblem::Damaged});
}

Figures RecordFolder::figures(const DateFilter& filter, const QString* child,
                              const RecordProgress& progress) const {
    // Each round drops a file at least, so this ends.
    for (;;) {
        bool dropped = false;
        Figures f = figuresOnce(filter, child, &dropped, progress);
        if (!dropped) return f;
    }
}

Figures RecordFolder::figuresOnce(const DateFilter& filter, const QString* child, bool* dropped,
                                  const RecordProgress& progress) const {
    Figures f;
    QMap<QString, ChildFigures> children;
    QHash<QString, int> reached; // the highest levelRank answered at, by child
    QHash<QString, std::array<std::array<int, kMistakes>, kKinds + 1>> mistakes;
    QMap<QDate, DayFigures> days;
    qint64 done = 0;
    for (const auto& source : sources_) {
        if (progress && !progress(done++, qint64(sources_.size()))) break;
        if (source->dropped) continue;
        const QString& c = source->record.connection;
        const int format = source->record.format;
        const Where w = whereOf(filter, child, source->checked, format);
        source->record.budget->refill();
        bool failed = false;
        QSqlQuery q = run(c,
                          QStringLiteral("SELECT child, kind, %1, count(*), sum(outcome = 1) "
                                         "FROM answers")
                                  .arg(levelSql(format)) +
                              w.sql + QStringLiteral(" GROUP BY child, kind, 3"),
                          w.values);
        while (q.next()) {
            const QString name = q.value(0).toString();
            const int kind = q.value(1).toInt();
            const int level = std::clamp(q.value(2).toInt(), 0, kLevels - 1);
            const int n = q.value(3).toInt(), right = q.value(4).toInt();
            ChildFigures& cf = children[name];
            cf.child = name;
            int& top = reached[name];
            top = std::max(top, levelRank(static_cast<Level>(level)));
            if (kind >= 0 && kind < kKinds) {
                cf.kinds[kind].answered += n;
                cf.kinds[kind].right += right;
            }
            cf.all.answered += n;
            cf.all.right += right;
            f.answered += n;
            f.right += right;
        }
        failed = failed || q.lastError().isValid();
        q = run(
            c,
            QStringLiteral("SELECT child, kind, mistake, count(*) FROM answers") + w.sql +
                QStringLiteral(" AND outcome = 0 GROUP BY child, kind, mistake"),
            w.values);
        while (q.next()) {
            const int kind = std::clamp(q.value(1).toInt(), 0, kKinds);
            const int m = static_cast<int>(mistakeFromKey(q.value(2).toString()));
            const int n = q.value(3).toInt();
            auto& counts = mistakes[q.value(0).toString()];
            countMistake(counts[kind], m, n);
            countMistake(counts[kKinds], m, n);
            countMistake(f.mistakes, m, n);
        }
        failed = failed || q.lastError().isValid();
        q = run(
            c,
            QStringLiteral("SELECT substr(at, 1, 10), count(*), sum(outcome = 1) FROM answers") +
                w.sql + QStringLiteral(" GROUP BY 1"),
            w.values);
        while (q.next()) {
            const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
            if (!day.isValid()) continue; // a row made bad since it was checked
            DayFigures& d = days[day];
            d.day = day;
            d.answered += q.value(1).toInt();
            d.right += q.value(2).toInt();
        }
        failed = failed || q.lastError().isValid();
        q = run(c,
                QStringLiteral("SELECT count(DISTINCT test), sum(outcome = 2) FROM answers") +
                    w.sql,
                w.values);
        if (q.next()) {
            f.tests += q.value(0).toInt();
            f.timedOut += q.value(1).toInt();
        }
        if (failed || q.lastError().isValid() || !q.isActive()) {
            drop(*source);
            *dropped = true;
        }
    }
    if (*dropped) return f;
    for (auto it = children.begin(); it != children.end(); ++it) {
        ChildFigures cf = it.value();
        const auto counts = mistakes.value(it.key());
        for (int k = 0; k < kKinds; ++k)
            cf.kinds[k] = withCommon(cf.kinds[k], counts[k]);
        cf.all = withCommon(cf.all, counts[kKinds]);
        cf.reached = levelOfRank(reached.value(it.key()));
        f.children.append(cf);
    }
    f.days = days.values();
    return f;
}

qint64 RecordFolder::countAnswers(const DateFilter& filter, const QString* child) const {
    qint64 n = 0;
    for (const auto& source : sources_) {
        if (source->dropped) continue;
        const Where w = whereOf(filter, child, source->checked, source->record.format);
        source->record.budget->refill();
        QSqlQuery q = run(source->record.connection,
                          QStringLiteral("SELECT count(*) FROM answers") + w.sql, w.values);
        if (q.next()) n += q.value(0).toLongLong();
    }
    return n;
}

bool RecordFolder::eachAnswer(const DateFilter& filter, const QString* child,
                              const std::function<bool(int, const AnswerEntry&)>& f) const {
    for (int file = 0; file < int(sources_.size()); ++file) {
        Source& source = *sources_[file];
        if (source.dropped) continue;
        const int format = source.record.format;
        const Where w = whereOf(filter, child, source.checked, format);
        source.record.budget->refill();
        QSqlQuery q = run(source.record.connection,
                          QStringLiteral("SELECT at, child, test, round, question, kind, qh, qm, "
                                         "dh, dm, target, hands, digits, outcome, mistake, "
                                         "seconds, %1 FROM answers")
                                  .arg(levelSql(format)) +
                              w.sql + QStringLiteral(" ORDER BY test, at, id"),
                          w.values);
        while (q.next()) {
            // Every value is in its range here (validAnswerSql).
            AnswerEntry e;
            e.at = fromRecordStamp(q.value(0).toString());
            if (!e.at.isValid()) continue; // a row made bad since it was checked
            e.child = q.value(1).toString();
            e.testNumber = q.value(2).toLongLong();
            e.round = static_cast<Round>(std::clamp(q.value(3).toInt(), 0, 2));
            e.question = q.value(4).toInt();
            e.put = Mondai{
                static_cast<int16_t>(q.value(5).toInt()), static_cast<int16_t>(q.value(6).toInt()),
                static_cast<int16_t>(q.value(7).toInt()), static_cast<int16_t>(q.value(8).toInt()),
                static_cast<int16_t>(q.value(9).toInt())};
            e.target = fromClockText(q.value(10).toString());
            e.hands = fromClockText(q.value(11).toString());
            e.digits = fromClockText(q.value(12).toString());
            e.outcome = static_cast<Outcome>(std::clamp(q.value(13).toInt(), 0, 2));
            e.mistake = mistakeFromKey(q.value(14).toString());
            e.seconds = q.value(15).toInt();
            e.level = static_cast<Level>(std::clamp(q.value(16).toInt(), 0, kLevels - 1));
            if (!f(file, e)) return false;
        }
        if (q.lastError().isValid()) drop(source);
    }
    return true;
}

void RecordFolder::forEachAnswer(const DateFilter& filter, const QString* child,
                                 const std::function<void(const AnswerEntry&)>& f) const {
    eachAnswer(filter, child, [&](int, const AnswerEntry& e) {
        f(e);
        return true;
    });
}

QList<AnswerEntry> RecordFolder::answers(const DateFilter& filter, const QString* child) const {
    // Each test (a file's number) in the order of its first answer, so that two copies of the
    // program answering at once in one account's file are never mixed up.
    struct Row {
        QDateTime first;
        int file;
        AnswerEntry e;
    };
    QList<Row> rows;
    QHash<QPair<int, qint64>, QDateTime> firsts;
    eachAnswer(filter, child, [&](int file, const AnswerEntry& e) {
        QDateTime& first = firsts[qMakePair(file, e.testNumber)];
        if (!first.isValid() || e.at < first) first = e.at;
        rows.append({{}, file, e});
        return true;
    });
    for (Row& r : rows)
        r.first = firsts.value(qMakePair(r.file, r.e.testNumber));
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.file != b.file) return a.file < b.file;
        if (a.e.testNumber != b.e.testNumber) return a.e.testNumber < b.e.testNumber;
        return a.e.at < b.e.at;
    });
    QList<AnswerEntry> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.append(r.e);
    return out;
}
