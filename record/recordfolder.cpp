/*
 * Opens each usable record file of a folder as its own read-only SQLite connection and merges what
 * they hold in memory. The constructor sorts usable files from skipped ones and keeps the
 * connection names, which the destructor closes. Queries share one filter clause, run the same SQL
 * on each connection in turn and add up the rows, so a child found in two files becomes one entry.
 * Single answers are streamed row by row; the list form collects that stream and sorts it.
 */
#include "record/recordfolder.h"

#include "core/safefile.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

// The WHERE clause of a filter, with its values bound in order.
struct Where {
    QString sql;
    QVariantList values;
};

// A null `child` means everyone, while a pointer to an empty string selects the answers kept
// without a name. Each `?` is added together with its value, because binding goes by position.
Where whereOf(const DateFilter& filter, const QString* child) {
    Where w;
    QStringList parts;
    if (filter.from.isValid()) {
        parts << QStringLiteral("at >= ?");
        w.values << filter.from.toString(Qt::ISODate);
    }
    if (filter.to.isValid()) {
        parts << QStringLiteral("at < ?");
        // The last day counts whole: `to` 2024-05-10 binds "2024-05-11", and a stamp late on the
        // 10th still sorts below that text.
        w.values << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (child) {
        parts << QStringLiteral("child = ?");
        w.values << *child;
    }
    if (!parts.isEmpty()) w.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return w;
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

} // namespace

RecordFolder::RecordFolder(const QString& folder) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // QDir::System brings dangling links and special files into the listing, so they are reported
    // as skipped instead of going unnoticed.
    const QStringList names =
        dir.entryList({recordFilePattern()}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    // Qt keeps connection names for the whole process, and adding a name again replaces the
    // earlier connection. The counter keeps two RecordFolder objects apart.
    static int serial = 0;
    for (const QString& file : names) {
        if (accountOfRecordFile(file).isEmpty()) continue;
        const QString path = dir.filePath(file);
        const safefile::FileCheck check = safefile::checkClassFile(path);
        if (check != safefile::FileCheck::Ours && check != safefile::FileCheck::NotOurs) {
            skipped_.append({file, RecordProblem::Unsafe});
            continue;
        }
        if (const RecordProblem head = checkRecordHeader(path); head != RecordProblem::None) {
            skipped_.append({file, head});
            continue;
        }
        const QString name = QStringLiteral("kurun-view-%1").arg(++serial);
        RecordProblem p = RecordProblem::None;
        {
            // The handle lives in its own block because removeDatabase() needs every QSqlDatabase
            // copy gone first. The timeout lets SQLite wait up to two seconds while the file's
            // writer holds a lock.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
            p = db.open() ? checkRecordFormat(db) : RecordProblem::Failed;
            if (p != RecordProblem::None) db.close();
        }
        if (p != RecordProblem::None) {
            QSqlDatabase::removeDatabase(name);
            skipped_.append({file, p});
            continue;
        }
        connections_.append(name);
    }
}

RecordFolder::~RecordFolder() {
    for (const QString& name : connections_) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

Figures RecordFolder::figures(const DateFilter& filter, const QString* child) const {
    Figures f;
    const Where w = whereOf(filter, child);
    QMap<QString, ChildFigures> children;
    // One row per kind, plus a last row at index kKinds for all kinds together.
    QHash<QString, std::array<std::array<int, kMistakes>, kKinds + 1>> mistakes;
    QMap<QDate, DayFigures> days;
    for (const QString& c : connections_) {
        // A comparison is 1 or 0 in SQLite, so the sum counts the right answers of each group.
        QSqlQuery q =
            run(c,
                QStringLiteral("SELECT child, kind, count(*), sum(outcome = 1) FROM answers") +
                    w.sql + QStringLiteral(" GROUP BY child, kind"),
                w.values);
        while (q.next()) {
            const QString name = q.value(0).toString();
            const int kind = q.value(1).toInt();
            const int n = q.value(2).toInt(), right = q.value(3).toInt();
            ChildFigures& cf = children[name];
            cf.child = name;
            // An answer whose kind is out of range still counts in the child's and the class's
            // totals.
            if (kind >= 0 && kind < kKinds) {
                cf.kinds[kind].answered += n;
                cf.kinds[kind].right += right;
            }
            cf.all.answered += n;
            cf.all.right += right;
            f.answered += n;
            f.right += right;
        }
        // The extra condition holds no placeholder, so the same values bind as before; it needs
        // its own WHERE when the filter is empty.
        q = run(
            c,
            QStringLiteral("SELECT child, kind, mistake, count(*) FROM answers") +
                (w.sql.isEmpty() ? QStringLiteral(" WHERE ") : w.sql + QStringLiteral(" AND ")) +
                QStringLiteral("outcome = 0 GROUP BY child, kind, mistake"),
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
        q = run(
            c,
            QStringLiteral("SELECT substr(at, 1, 10), count(*), sum(outcome = 1) FROM answers") +
                w.sql + QStringLiteral(" GROUP BY 1"),
            w.values);
        while (q.next()) {
            const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
            DayFigures& d = days[day];
            d.day = day;
            d.answered += q.value(1).toInt();
            d.right += q.value(2).toInt();
        }
        Where sw = whereOf(filter, child);
        q = run(c, QStringLiteral("SELECT count(*) FROM scores") + sw.sql, sw.values);
        if (q.next()) f.tests += q.value(0).toInt();
    }
    for (auto it = children.begin(); it != children.end(); ++it) {
        ChildFigures cf = it.value();
        // A child without mistakes gets an array of zeros here, which leaves commonMistake at
        // None.
        const auto counts = mistakes.value(it.key());
        for (int k = 0; k < kKinds; ++k)
            cf.kinds[k] = withCommon(cf.kinds[k], counts[k]);
        cf.all = withCommon(cf.all, counts[kKinds]);
        f.children.append(cf);
    }
    f.days = days.values();
    return f;
}

// Rows come in time order within one file, with `id` settling equal times, and the files follow
// one another. A caller that needs one order across files must sort, as answers() does.
void RecordFolder::forEachAnswer(const DateFilter& filter, const QString* child,
                                 const std::function<void(const AnswerEntry&)>& f) const {
    const Where w = whereOf(filter, child);
    for (const QString& c : connections_) {
        QSqlQuery q = run(c,
                          QStringLiteral("SELECT at, child, test, round, question, kind, qh, qm, "
                                         "dh, dm, target, hands, digits, outcome, mistake, "
                                         "seconds FROM answers") +
                              w.sql + QStringLiteral(" ORDER BY at, id"),
                          w.values);
        while (q.next()) {
            AnswerEntry e;
            e.at = fromRecordStamp(q.value(0).toString());
            e.child = q.value(1).toString();
            e.test = q.value(2).toInt();
            // Clamped so that the cast yields a value from 0 to 2 whatever the file holds: a
            // stored 7 becomes 2.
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
            // The query is still open during the call, and its read lock can hold up the account
            // writing to that file, so `f` should be quick.
            f(e);
        }
    }
}

QList<AnswerEntry> RecordFolder::answers(const DateFilter& filter, const QString* child) const {
    QList<AnswerEntry> out;
    forEachAnswer(filter, child, [&](const AnswerEntry& e) { out.append(e); });
    // Stable, so answers with equal times keep the order in which they were streamed.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnswerEntry& a, const AnswerEntry& b) { return a.at < b.at; });
    return out;
}
