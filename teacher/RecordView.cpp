/*
 * Shows the class folder's record in a window and exports or prints it, with the long reading and
 * writing done on a second thread. A RecordJob runs one piece of work there; startJob begins it,
 * and jobFinished, posted back to the window's thread, joins it and runs its follow-up. reload
 * copies the filter and the chosen child, has the thread fill a Loaded, and showLoaded puts that
 * into the tables, the chart and the notes. Changed files, the filter, the class order and a
 * chosen row all lead back to reload. One job runs at a time, so a reload asked during another job
 * is noted and done after it.
 */
#include "teacher/RecordView.h"

#include "core/safefile.h"
#include "teacher/RecordChart.h"
#include "widgets/Scale.h"
#include "record/csv.h"
#include "record/recordplace.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The thread starts inside the constructor, so thread_ has to stay the last member declared: the
// work may call step at once, and the atomics and onStep_ must exist by then.
RecordJob::RecordJob(std::function<void(RecordJob&)> work, std::function<void(qint64)> onStep)
    : onStep_(std::move(onStep)), thread_([this, work = std::move(work)] { work(*this); }) {}

// Asking first keeps the wait short: without cancel the join would last until the whole work had
// run. Work that does not look at step or cancelled is still waited for to its end.
RecordJob::~RecordJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

// The hook runs before cancelled_ is read, so a cancel made while the hook holds the thread is
// seen by this same step. done_ and total_ are stored one after the other, and a reader may catch
// a new done with an old total.
bool RecordJob::step(qint64 done, qint64 total) {
    done_ = done;
    total_ = total;
    if (onStep_) onStep_(done);
    return !cancelled_;
}

namespace {

// Gives the words set in brackets after a file that was skipped. The switch has no default, so a
// compiler can warn when a new RecordProblem has no text here.
QString problemText(RecordProblem p) {
    switch (p) {
    case RecordProblem::Damaged:
        return QStringLiteral("こわれています");
    case RecordProblem::Foreign:
        return QStringLiteral("記録のファイルではありません");
    case RecordProblem::Newer:
        return QStringLiteral("新しい版のプログラムのものです");
    case RecordProblem::Unsafe:
        return QStringLiteral("ふつうのファイルではありません");
    case RecordProblem::NoFolder:
        return QStringLiteral("フォルダがありません");
    case RecordProblem::FolderUnsafe:
        return QStringLiteral("ほかのアカウントが変えられるフォルダです");
    case RecordProblem::Owner:
        return QStringLiteral("持ち主が なまえの アカウントではありません");
    case RecordProblem::TooLarge:
        return QStringLiteral("大きすぎます");
    case RecordProblem::TooMuchWork:
        return QStringLiteral("読むのに 手間が かかりすぎます");
    case RecordProblem::OldPlace:
        return QStringLiteral("前の置き場所のファイルです。そのアカウントで 記録をとると "
                              "kiroku フォルダに 移ります");
    // These two have no words of their own and share the general text below.
    case RecordProblem::Failed:
    case RecordProblem::None:
        break;
    }
    return QStringLiteral("開けません");
}

// Starts with no rows; showLoaded sets their number. One whole row can be selected at a time,
// which is what the selection handler counts on when it takes the first range's top row as the
// child.
QTableWidget* makeTable(QWidget* parent, const QStringList& header) {
    auto* t = new QTableWidget(0, static_cast<int>(header.size()), parent);
    t->setHorizontalHeaderLabels(header);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->setWordWrap(false);
    return t;
}

// The table owns the item and deletes the one that was in the cell, so the returned pointer holds
// until that cell is set again. Column 0 keeps the default alignment, the others are centred.
QTableWidgetItem* setCell(QTableWidget* t, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (column > 0) item->setTextAlignment(Qt::AlignCenter);
    t->setItem(row, column, item);
    return item;
}

// The CSV's columns that a child's list shows, what the teacher looks for first (the result, the
// mistake, the seconds) before what a narrow window may hide; the child is the one chosen.
constexpr int kListedColumns[] = {0, 4, 10, 11, 12, 5, 13, 6, 7, 8, 9, 3, 2};

// The class table's columns: the name, all, the six kinds of NOBARIK.SET, the kind asked by
// ear where some child answered it, and the level each child reached. The kinds' names in two
// lines, so that the table fits a narrow screen.
QStringList classHeader(bool byEar) {
    // With byEar false the kinds from kQuestionKinds on are left out, so the header has either
    // kQuestionKinds + 3 or kKinds + 3 columns. showLoaded fills its cells by the same count.
    QStringList header{QStringLiteral("なまえ"), QStringLiteral("ぜんぶ")};
    for (int k = 0; k < kKinds; ++k)
        if (k < kQuestionKinds || byEar)
            header << QString(kindName(k))
                          .replace(QStringLiteral("→"), QStringLiteral("\n→"))
                          .replace(QLatin1Char(' '), QLatin1Char('\n'));
    return header << QStringLiteral("レベル");
}

// Runs of digits compared as numbers, the rest as text.
bool naturalLess(const QString& a, const QString& b) {
    // i and j move separately, because runs of digits of different length can stand for the same
    // number. For 2番 and 10番 the runs are 2 and 10, the first is shorter, and so 2番 comes first.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros aside, the longer run is the larger number.
            QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
            // Stops at one character, so 007 becomes 7 while 0 and 00 both stay 0 and do not
            // become empty.
            while (x.size() > 1 && x.front() == QLatin1Char('0'))
                x = x.mid(1);
            while (y.size() > 1 && y.front() == QLatin1Char('0'))
                y = y.mid(1);
            if (x.size() != y.size()) return x.size() < y.size();
            // The runs are equally long here, so the first differing digit decides: 12 comes
            // before 19. Equal runs are stepped over whole and the comparison goes on behind them.
            if (const int c = x.compare(y); c != 0) return c < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name has ended and all before was equal, so the name with nothing left comes first.
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    // Reached when the names differ at most in leading zeros, such as 02 and 2. Comparing them as
    // plain text still gives them a fixed order, and two equal names give false, as a sort needs.
    return a < b;
}

// The CSV of the answers shown, through a file that appears only once it is whole.
enum class Written { Done, Failed, Stopped };
// A null child means the whole class. An empty progress means that nothing is counted beforehand
// and the writing cannot be stopped.
Written writeCsv(const RecordFolder& folder, const DateFilter& filter, const QString* child,
                 const QString& path, const RecordProgress& progress) {
    // A file-size limit makes the write fail rather than end the program.
    const safefile::FileSizeSignalIgnored noKill;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Written::Failed;
    // Counted under the same filter and child as the loop below, so that done and total measure
    // the same answers. Without progress that extra pass is spared.
    const qint64 total = progress ? folder.countAnswers(filter, child) : 0;
    qint64 done = 0;
    bool stopped = false;
    CsvWriter csv(file);
    folder.eachAnswer(filter, child, [&](int, const AnswerEntry& e) {
        csv.add(e);
        // Progress is reported, and a stop noticed, once in 256 answers: 600 answers report at 256
        // and 512, and the call after the loop fills the bar.
        if (progress && ++done % 256 == 0 && !progress(done, total)) stopped = true;
        return csv.ok() && !stopped;
    });
    if (stopped || !csv.ok()) {
        // Drops the temporary file, so a file that already stood at path keeps its old content. A
        // stop is reported as a stop even if the writing failed too.
        file.cancelWriting();
        return stopped ? Written::Stopped : Written::Failed;
    }
    if (progress) progress(total, total);
    // QSaveFile puts the file at path in commit, so a failure can still come here after each
    // answer was written.
    return file.commit() ? Written::Done : Written::Failed;
}

} // namespace

// What the work's thread read for the view.
struct RecordView::Loaded {
    // Filled on the work's thread and read on the window's thread after the work has ended, so it
    // needs no lock. With stopped set the other fields may be missing or half done and are not to
    // be shown.
    QList<RecordFolder::Skipped> skipped;
    QList<RecordFolder::Damaged> damaged;
    int files = 0;
    Figures all;
    bool hasChild = false;
    QString child;
    Figures childFigures;
    QList<AnswerEntry> answers;
    bool stopped = false;
};

RecordView::RecordView(const QString& folder, double scale, QWidget* parent)
    : QWidget(parent, Qt::Window), folderPath_(folder) {
    setObjectName(QStringLiteral("recordView"));
    setWindowTitle(QStringLiteral("記録を見る"));
    setAttribute(Qt::WA_DeleteOnClose);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close); // as help closes

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    allDays_ = new QCheckBox(QStringLiteral("すべての日"), this);
    // Ticked before the signals are connected further down, so it starts no reading while the
    // window is still being built.
    allDays_->setChecked(true);
    from_ = new QDateEdit(QDate::currentDate().addDays(-30), this);
    to_ = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* e : {from_, to_}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        e->setEnabled(false);
    }
    bar->addWidget(allDays_);
    bar->addWidget(from_);
    bar->addWidget(new QLabel(QStringLiteral("～"), this));
    bar->addWidget(to_);
    bar->addStretch(1);
    refresh_ = new QPushButton(QStringLiteral("読み直す"), this);
    export_ = new QPushButton(QStringLiteral("CSVに書き出す..."), this);
    print_ = new QPushButton(QStringLiteral("印刷..."), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    bar->addWidget(refresh_);
    bar->addWidget(export_);
    bar->addWidget(print_);
    bar->addWidget(close);

    stopNote_ = new QLabel(this);
    stopNote_->setObjectName(QStringLiteral("recordStopNote"));
    stopNote_->setWordWrap(true);
    stopNote_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    stopNote_->hide();
    column->addWidget(stopNote_);
    notes_ = new QLabel(this);
    notes_->setWordWrap(true);
    column->addWidget(notes_);

    // The work's progress, shown while it runs.
    auto* work = new QHBoxLayout;
    column->addLayout(work);
    status_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    // A range of 0 to 0 makes the bar show that it is busy, without a share done; showProgress
    // sets a real range once a total is known.
    progress_->setRange(0, 0);
    progress_->hide();
    cancel_ = new QPushButton(QStringLiteral("やめる"), this);
    cancel_->hide();
    work->addWidget(status_, 1);
    work->addWidget(progress_, 2);
    work->addWidget(cancel_);

    auto* split = new QSplitter(Qt::Vertical, this);
    column->addWidget(split, 1);
    // A widget made with a splitter as its parent is added to it by Qt, so the order of creation
    // here is the order on the screen.
    classTable_ = makeTable(split, classHeader(false));
    classTable_->setObjectName(QStringLiteral("classTable"));
    auto* lower = new QSplitter(Qt::Horizontal, split);
    QStringList answerHeader;
    for (const int c : kListedColumns)
        answerHeader << csvHeader()[c];
    answerList_ = makeTable(lower, answerHeader);
    answerList_->setObjectName(QStringLiteral("answerList"));
    chart_ = new RecordChart(lower);
    chart_->setMinimumSize(static_cast<int>(320 * scale), static_cast<int>(170 * scale));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);

    watcher_ = new QFileSystemWatcher(this);
    changed_ = new QTimer(this);
    // Each further change starts the second anew, so a burst of writes ends in one refresh, a
    // second after the last of them.
    changed_->setSingleShot(true);
    changed_->setInterval(1000);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, changed_,
            qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::fileChanged, changed_, qOverload<>(&QTimer::start));
    connect(changed_, &QTimer::timeout, this, &RecordView::refresh);
    progressTimer_ = new QTimer(this);
    // The thread does not touch the bar. The window looks at the job's atomics ten times a second
    // instead.
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &RecordView::showProgress);

    connect(allDays_, &QCheckBox::toggled, this, [this](bool all) {
        from_->setEnabled(!all);
        to_->setEnabled(!all);
        refresh();
    });
    connect(from_, &QDateEdit::dateChanged, this, [this] { refresh(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { refresh(); });
    // Rows and children_ run in parallel, so the row number gives the full name, while the cell
    // may hold a shortened one. No row selected means the whole class. showLoaded blocks this
    // signal while it fills the table.
    connect(classTable_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> r = classTable_->selectedRanges();
        const int row = r.isEmpty() ? -1 : r.front().topRow();
        hasSelection_ = row >= 0 && row < children_.size();
        selectedName_ = hasSelection_ ? children_[row] : QString();
        reload(false);
    });
    connect(refresh_, &QPushButton::clicked, this, &RecordView::refresh);
    connect(export_, &QPushButton::clicked, this, &RecordView::askExport);
    connect(print_, &QPushButton::clicked, this, &RecordView::askPrint);
    // This just asks. job_ stays until the work has noticed and jobFinished has run.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (job_) job_->cancel();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    applyScale(this, scale);
    // Wide enough for the six kinds side by side (the owner's scale fits this to the screen).
    resize(static_cast<int>(kViewSize.width() * scale), static_cast<int>(kViewSize.height() * scale));
    // Scaled, the chart's size hint grows with its font and the table's does not: the answers
    // would keep a strip that shows three columns. They share the width 3 to 2 as stretched.
    if (scale != 1.0) lower->setSizes({3 * width(), 2 * width()});
    // Comes last because showLoaded writes to the widgets made above. It waits for the reading, so
    // the tables are filled when the constructor returns, unless the reading was stopped.
    refresh();
}

RecordView::~RecordView() {
    // The work uses `this` to post jobFinished. A call posted but not yet delivered is dropped by
    // Qt along with the object.
    job_.reset(); // stopped and waited for before the widgets go
}

DateFilter RecordView::filter() const {
    // An empty DateFilter has two invalid dates, which setFilter likewise takes as all days.
    if (allDays_->isChecked()) return {};
    return {from_->date(), to_->date()};
}

void RecordView::setFilter(const DateFilter& f) {
    // Without the blockers each changed widget would start a reading of its own; refresh at the
    // end does one. The toggled handler is blocked as well, so the date fields are enabled here by
    // hand.
    const QSignalBlocker a(allDays_), b(from_), c(to_);
    const bool all = !f.from.isValid() && !f.to.isValid();
    allDays_->setChecked(all);
    from_->setEnabled(!all);
    to_->setEnabled(!all);
    if (f.from.isValid()) from_->setDate(f.from);
    if (f.to.isValid()) to_->setDate(f.to);
    refresh();
}

// The pointer leads to a member, so its text changes with the next selection. Null means the whole
// class; an empty name is a child without a name, which is why hasSelection_ is kept apart from
// the name.
const QString* RecordView::selectedChild() const {
    return hasSelection_ ? &selectedName_ : nullptr;
}

// Leaves the table alone: showLoaded selects the row after the reading. If the child has no row
// there, the class's chart and an empty list are shown, and the name is kept for later readings.
void RecordView::selectChild(const QString* child) {
    hasSelection_ = child != nullptr;
    selectedName_ = child ? *child : QString();
    reload(false);
}

void RecordView::setClassOrder(const QStringList& names) {
    classOrder_ = names;
    refresh();
}

void RecordView::setStopNote(const QString& line) {
    stopNote_->setText(line);
    stopNote_->setVisible(!line.isEmpty());
}

// For the class order B, A the names 10番, A, (none), 2番, B become (none), B, A, 2番, 10番. A name
// that stands twice in classOrder counts at its first place.
QStringList RecordView::ordered(const QStringList& children, const QStringList& classOrder) {
    QStringList out = children;
    std::stable_sort(out.begin(), out.end(), [&](const QString& a, const QString& b) {
        if (a.isEmpty() != b.isEmpty()) return a.isEmpty(); // なまえなし first
        const qsizetype ia = classOrder.indexOf(a), ib = classOrder.indexOf(b);
        if ((ia >= 0) != (ib >= 0)) return ia >= 0;
        if (ia >= 0) return ia < ib;
        return naturalLess(a, b);
    });
    return out;
}

// Needs job_ to be empty, since job_ and jobDone_ have room for one job. work runs on the thread
// and should use copies, not widgets; done runs on the window's thread, after a stop too.
void RecordView::startJob(std::function<void(RecordJob&)> work, std::function<void()> done) {
    jobDone_ = std::move(done);
    // The view waits for the work before it goes (~RecordView), so `this` outlives the thread;
    // the call is posted back to the window's thread.
    job_ = std::make_unique<RecordJob>(
        [this, work = std::move(work)](RecordJob& job) {
            work(job);
            // Queued, so even work that ends at once cannot reach jobFinished before job_ has been
            // assigned below.
            QMetaObject::invokeMethod(this, &RecordView::jobFinished, Qt::QueuedConnection);
        },
        stepHook_);
    cancel_->show();
    progress_->setRange(0, 0);
    progress_->show();
    progressTimer_->start();
}

void RecordView::jobFinished() {
    progressTimer_->stop();
    job_.reset(); // the thread has ended its work: this only joins it
    progress_->hide();
    cancel_->hide();
    // job_ and jobDone_ are both empty before done is called, so done may start a job of its own
    // without its follow-up being lost.
    if (auto done = std::exchange(jobDone_, {})) done();
    // done may have started a job, or let one start while a message box was open. The noted reload
    // then stays noted until that job ends.
    if (reloadWanted_ && !job_) {
        // Both flags are cleared before the call, because reload handles events while it waits and
        // a new request may set them again.
        reloadWanted_ = false;
        reload(std::exchange(reloadClass_, false));
    }
}

void RecordView::showProgress() {
    if (!job_) return;
    const qint64 total = job_->total(), done = job_->done();
    // No total reported yet, so the bar stays in its busy state.
    if (total <= 0) {
        progress_->setRange(0, 0);
        return;
    }
    progress_->setRange(0, 1000);
    // Thousandths keep the value within int whatever the total: 512 of 2048 gives 250. The clamp
    // covers a done and a total that were read from different steps.
    progress_->setValue(static_cast<int>(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
}

void RecordView::refresh() {
    reload(true);
}

void RecordView::reload(bool classToo) {
    // Until a first reading has been shown, classFigures_ is empty and must not pass for the
    // class's figures. A first reading that was stopped therefore makes the next one read the
    // class too.
    classToo = classToo || !classShown_;
    // Returns before anything is read. Several requests become one reading, with the class if one
    // of them asked for it, and the filter and the child are those in force when it starts.
    if (job_) {
        reloadWanted_ = true;
        reloadClass_ = reloadClass_ || classToo;
        return;
    }
    // Copies for the thread: the window goes on handling events, so the widgets and members may
    // change while the work runs.
    const QString path = folderPath_;
    const DateFilter f = filter();
    const bool hasChild = hasSelection_;
    const QString child = selectedName_;
    auto loaded = std::make_shared<Loaded>();
    // Another child chosen: the class's figures stay those shown, and only the child's are read.
    if (!classToo) loaded->all = classFigures_;
    startJob(
        [=](RecordJob& job) {
            // The folder is read anew for another child too; without classToo it is the class's
            // figures that are not worked out again.
            const RecordFolder folder(path, job.progress());
            loaded->stopped = job.cancelled();
            if (loaded->stopped) return;
            loaded->skipped = folder.skipped();
            loaded->damaged = folder.damagedRows();
            loaded->files = folder.files();
            if (classToo) loaded->all = folder.figures(f, nullptr, job.progress());
            loaded->hasChild = hasChild;
            loaded->child = child;
            if (hasChild && !job.cancelled()) {
                loaded->childFigures = folder.figures(f, &child);
                loaded->answers = folder.answers(f, &child);
            }
            // A stop that comes late still counts, so a result that may be half done is not shown.
            loaded->stopped = job.cancelled();
        },
        [this, loaded] {
            // A stopped reading shows nothing new; the view keeps what it showed.
            if (loaded->stopped) {
                status_->setText(QStringLiteral("読むのを やめました。「読み直す」で もう一度 読みます。"));
                return;
            }
            showLoaded(*loaded);
        });
    status_->setText(QStringLiteral("記録を読んでいます..."));
    // The caller finds the files read when this returns; the window's events go on meanwhile
    // (it paints, やめる stops the reading), and a close asked then comes once it is done.
    ++reading_;
    // jobFinished runs inside processEvents, so when the loop sees job_ empty, showLoaded and a
    // reload that was noted have already run. The posted call also wakes the wait.
    while (job_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (--reading_ == 0 && closeAsked_) {
        closeAsked_ = false;
        // Posted, not called here, so that this function and its callers have returned before the
        // window may be deleted.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void RecordView::closeEvent(QCloseEvent* e) {
    // Closing may delete the window: never while one of its calls waits for the reading.
    if (reading_ > 0) {
        closeAsked_ = true;
        e->ignore();
        return;
    }
    // An export or a print being prepared does not hold the window: nothing on the stack waits for
    // it, and the destructor stops it.
    QWidget::closeEvent(e);
}

void RecordView::showLoaded(const Loaded& l) {
    status_->clear();
    const Figures& f = l.all;
    // Kept for a later reload(false), which hands these figures back as the class's.
    classFigures_ = l.all;
    classShown_ = true;
    QStringList notes;
    notes << QStringLiteral("%1：ファイル %2，%3人，%4問，テスト %5回")
                 .arg(QDir::toNativeSeparators(QDir(folderPath_).absolutePath()))
                 .arg(l.files)
                 .arg(f.children.size())
                 .arg(f.answered)
                 .arg(f.tests);
    for (const RecordFolder::Skipped& s : l.skipped)
        notes << QStringLiteral("%1 は読みません（%2）").arg(s.file, problemText(s.problem));
    for (const RecordFolder::Damaged& d : l.damaged)
        notes << QStringLiteral("%1 の %2行は こわれているので 読みません").arg(d.file).arg(d.rows);
    notes_->setText(notes.join(QLatin1Char('\n')));

    // The rows in the class list's order.
    QHash<QString, const ChildFigures*> byName;
    QStringList names;
    for (const ChildFigures& c : f.children) {
        // The pointers lead into l.all, which outlives this call. Each name looked up below comes
        // from the same list, so value finds an entry.
        byName.insert(c.child, &c);
        names << c.child;
    }
    names = ordered(names, classOrder_);
    // Filling the table and selectRow would otherwise emit the selection signal, whose handler
    // starts another reading, which would end here again.
    const QSignalBlocker block(classTable_);
    children_ = names;
    const int kinds = answeredByEar(f) ? kKinds : kQuestionKinds;
    const QStringList header = classHeader(kinds == kKinds);
    // The header differs just by the column for questions asked by ear, so comparing the number of
    // columns is enough to see a change.
    if (classTable_->columnCount() != header.size()) {
        classTable_->setColumnCount(static_cast<int>(header.size()));
        classTable_->setHorizontalHeaderLabels(header);
    }
    classTable_->setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        const ChildFigures& c = *byName.value(names[row]);
        QTableWidgetItem* name = setCell(classTable_, row, 0, shownName(c.child));
        // The texts differ only where the name was cut, so short names get no tooltip.
        if (name->text() != childLabel(c.child)) name->setToolTip(c.child);
        auto text = [](const KindFigures& k) {
            return figuresWithMistake(k, QStringLiteral("　"));
        };
        setCell(classTable_, row, 1, text(c.all));
        for (int k = 0; k < kinds; ++k)
            setCell(classTable_, row, k + 2, text(c.kinds[k]));
        // The name and the total take columns 0 and 1 and the kinds follow from 2, which puts the
        // level at kinds + 2, the last column.
        setCell(classTable_, row, kinds + 2, levelName(c.reached));
    }
    classTable_->resizeColumnsToContents();
    classTable_->resizeRowsToContents();
    // Looked up by name, since the child's row may have moved or gone since the reading was asked
    // for. With -1 the chart shows the class and the answer list is emptied.
    const int row = l.hasChild ? static_cast<int>(children_.indexOf(l.child)) : -1;
    if (row >= 0) classTable_->selectRow(row);
    chart_->setFigures(row >= 0 ? l.childFigures : f);
    const QList<AnswerEntry> answers = row >= 0 ? l.answers : QList<AnswerEntry>();
    answerList_->setRowCount(static_cast<int>(answers.size()));
    for (int r = 0; r < answers.size(); ++r) {
        const QStringList fields = csvFields(answers[r]);
        // Goes through the same array as the header in the constructor, so both stay in step: list
        // column 1 shows CSV field 4.
        for (int c = 0; c < int(std::size(kListedColumns)); ++c)
            setCell(answerList_, r, c, fields[kListedColumns[c]]);
    }
    answerList_->resizeColumnsToContents();
    watchFiles();
}

void RecordView::watchFiles() {
    // The records' folder (accounts that begin), each account's folder (its file made) and
    // each record file (answers written).
    const QDir records(QDir(folderPath_).filePath(recordsFolderName()));
    // A watched folder does not report changes inside its subfolders, so each level is added by
    // itself. This runs after each reading shown, which is how new accounts and files come to be
    // watched.
    QStringList paths{folderPath_};
    if (records.exists()) paths << records.path();
    for (const QString& account : records.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir own(records.filePath(account));
        paths << own.path();
        for (const QString& name : own.entryList({recordFilePattern()}, QDir::Files))
            paths << own.filePath(name);
    }
    // Qt stops watching a file that was removed or replaced. Comparing with what it watches now
    // adds such a path again and leaves out those it still has.
    const QStringList watched = watcher_->files() + watcher_->directories();
    QStringList added;
    for (const QString& p : paths)
        if (!watched.contains(p)) added << p;
    if (!added.isEmpty()) watcher_->addPaths(added);
}

// Runs on the caller's thread and reads the folder itself, whatever the view shows at the moment.
// With no progress given it cannot be stopped, and the caller has to report a failure.
bool RecordView::exportCsv(const QString& path) const {
    const RecordFolder folder(folderPath_);
    return writeCsv(folder, filter(), selectedChild(), path, {}) == Written::Done;
}

void RecordView::startExport(const QString& path) {
    // An export is refused, not noted for later as a reload is.
    if (job_) {
        status_->setText(QStringLiteral("ほかの しごとが おわってから 書き出してください。"));
        return;
    }
    const QString folderPath = folderPath_;
    const DateFilter f = filter();
    const bool hasChild = hasSelection_;
    const QString child = selectedName_;
    // Shared by the work, which writes it, and the follow-up, which reads it after the thread has
    // been joined. It says Failed until writeCsv has returned.
    auto result = std::make_shared<Written>(Written::Failed);
    startJob(
        [=](RecordJob& job) {
            const RecordFolder folder(folderPath);
            *result = writeCsv(folder, f, hasChild ? &child : nullptr, path, job.progress());
        },
        [this, result, path] {
            const QString name = QDir::toNativeSeparators(path);
            switch (*result) {
            case Written::Done:
                status_->setText(QStringLiteral("%1 に 書き出しました。").arg(name));
                break;
            case Written::Stopped:
                status_->setText(QStringLiteral("書き出すのを やめました。"));
                break;
            case Written::Failed:
                status_->setText(QStringLiteral("%1 に 書き出せませんでした。").arg(name));
                QMessageBox::warning(this, QStringLiteral("記録"),
                                     QStringLiteral("%1 に書き出せませんでした。").arg(name));
                break;
            }
        });
    // Can be set after the start: the follow-up is posted to this same thread, so its text comes
    // later and replaces this one.
    status_->setText(QStringLiteral("CSVに 書き出しています..."));
}

// Reads and draws on the caller's thread. children_ passes on the order of the table's rows, so
// paper and screen agree.
bool RecordView::print(QPagedPaintDevice& device) const {
    const RecordFolder folder(folderPath_);
    const QString* child = selectedChild();
    return printRecord(device, gatherPrintData(folder, filter(),
                                               child ? QStringList{*child} : QStringList{}, {},
                                               children_));
}

void RecordView::askExport() {
    const QString suggested =
        QDir::home().filePath(QStringLiteral("kiroku-%1.csv")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("CSVに書き出す"),
                                                      suggested, QStringLiteral("CSV (*.csv)"));
    // The dialog was cancelled.
    if (path.isEmpty()) return;
    startExport(path);
}

void RecordView::askPrint() {
    if (job_) return;
    // A member, not a local: the pages are drawn in the follow-up, after this function has
    // returned.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(QStringLiteral("ポポランの記録"));
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("記録の印刷"));
    if (dialog.exec() != QDialog::Accepted) return;
    // The figures are read on the work's thread; the pages are drawn here.
    const QString folderPath = folderPath_;
    const DateFilter f = filter();
    const QStringList children = hasSelection_ ? QStringList{selectedName_} : QStringList{};
    const QStringList order = children_; // the table's rows
    auto data = std::make_shared<PrintData>();
    auto stopped = std::make_shared<bool>(false);
    startJob(
        [=](RecordJob& job) {
            const RecordFolder folder(folderPath);
            *data = gatherPrintData(folder, f, children, job.progress(), order);
            *stopped = job.cancelled();
        },
        [this, data, stopped] {
            // The figures may be half gathered after a stop, so nothing is drawn.
            if (*stopped) {
                status_->setText(QStringLiteral("印刷を やめました。"));
                return;
            }
            status_->clear();
            if (!printRecord(*printer_, *data))
                QMessageBox::warning(this, QStringLiteral("記録"),
                                     QStringLiteral("印刷できませんでした。"));
        });
    status_->setText(QStringLiteral("印刷の じゅんびを しています..."));
}
