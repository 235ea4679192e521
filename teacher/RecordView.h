// The teacher's view of the record: every account's file in the class folder, read only, as a
// table of children and question kinds, a child's own answers, a chart, export and print.
// Reading the files and writing the CSV run on a thread of their own, so the window keeps
// painting and answering; long work shows a progress bar and can be stopped.
#pragma once
#include "teacher/RecordPages.h"
#include "record/recordfolder.h"

#include <QSize>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QDateEdit;
class QFileSystemWatcher;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class RecordChart;

// One piece of work on a thread of its own: it reports its progress in atomics that the window
// reads on a timer, and stops soon after it is asked to.
class RecordJob {
public:
    // `onStep` is called on the work's thread at each step (tests hold the work there).
    RecordJob(std::function<void(RecordJob&)> work, std::function<void(qint64 done)> onStep = {});
    ~RecordJob(); // asks it to stop and waits for it
    RecordJob(const RecordJob&) = delete;
    RecordJob& operator=(const RecordJob&) = delete;
    // For the work: records progress; false once it has been asked to stop.
    bool step(qint64 done, qint64 total);
    RecordProgress progress() {
        return [this](qint64 d, qint64 t) { return step(d, t); };
    }
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    qint64 done() const { return done_; }
    qint64 total() const { return total_; }

private:
    std::function<void(qint64)> onStep_;
    std::atomic<bool> cancelled_{false};
    std::atomic<qint64> done_{0}, total_{0};
    std::thread thread_;
};

class RecordView : public QWidget {
    Q_OBJECT
public:
    // Its size at scale 1.
    static constexpr QSize kViewSize{1100, 640};
    RecordView(const QString& folder, double scale, QWidget* parent = nullptr);
    ~RecordView() override;

    // The days shown (both ends open when "すべての日" is ticked).
    DateFilter filter() const;
    void setFilter(const DateFilter& f);
    // The child whose answers are listed; none for the whole class.
    void selectChild(const QString* child);
    const QString* selectedChild() const;
    // The class list: its names come first in the table, in its order.
    void setClassOrder(const QStringList& names);
    // The line saying that recording stopped (empty: it writes).
    void setStopNote(const QString& line);
    QLabel* stopNote() const { return stopNote_; }

    // Writes the answers shown (of the selected child, or all) as CSV, here and now; false if
    // it failed.
    bool exportCsv(const QString& path) const;
    // The same on the work's thread; the result is shown in the view.
    void startExport(const QString& path);
    // Draws the class page and the children's pages shown.
    bool print(QPagedPaintDevice& device) const;

    // Reading or writing on the work's thread.
    bool busy() const { return job_ != nullptr; }
    RecordJob* job() const { return job_.get(); }
    // Every job after this gets `hook` as its onStep.
    void setStepHookForTests(std::function<void(qint64)> hook) { stepHook_ = std::move(hook); }

    QTableWidget* classTable() const { return classTable_; }
    QTableWidget* answerList() const { return answerList_; }
    RecordChart* chart() const { return chart_; }
    QLabel* notes() const { return notes_; }
    QLabel* status() const { return status_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Children's names in the table's order: the class list's first, in its order, then the
    // others in a natural order (2番 before 10番), なまえなし first.
    static QStringList ordered(const QStringList& children, const QStringList& classOrder);

public slots:
    // Reads the files again (on the work's thread).
    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Loaded;
    // Reads the files again: the class's figures too, or only the chosen child's.
    void reload(bool classToo);
    void startJob(std::function<void(RecordJob&)> work, std::function<void()> done);
    void jobFinished();
    void showLoaded(const Loaded& l);
    void showProgress();
    void watchFiles();
    void askExport();
    void askPrint();

    QString folderPath_;
    QStringList classOrder_;
    QCheckBox* allDays_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* stopNote_ = nullptr;
    QLabel* notes_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTableWidget* classTable_ = nullptr;
    QTableWidget* answerList_ = nullptr;
    RecordChart* chart_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* changed_ = nullptr;  // a refresh a moment after the files change
    QTimer* progressTimer_ = nullptr;
    QStringList children_; // the table's rows
    QString selectedName_;
    bool hasSelection_ = false;
    std::unique_ptr<RecordJob> job_;
    std::function<void()> jobDone_;
    std::function<void(qint64)> stepHook_;
    bool reloadWanted_ = false;
    int reading_ = 0;         // readings waited for in calls still running
    bool closeAsked_ = false; // a close asked meanwhile, to come after them
    bool reloadClass_ = false;
    Figures classFigures_; // the class's, as shown
    bool classShown_ = false;
    std::unique_ptr<QPrinter> printer_;
};
