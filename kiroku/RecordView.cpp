/*
 * Shows a class folder's record in one window and keeps the class table, the answer list and the
 * chart in step with two inputs: the days and the selected row. refresh asks the folder for
 * figures under the present filter, rebuilds the class table and ends in showAnswers, which fills
 * the lower half; a new selection alone runs just showAnswers. The selection is a row number into
 * children_, which holds the names in the table's row order, so both must be rebuilt together.
 * Export and print read the same filter and selection.
 */
#include "kiroku/RecordView.h"

#include "kiroku/RecordChart.h"
#include "kiroku/RecordPages.h"
#include "platform/Scale.h"
#include "record/csv.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// There is no default label, so a compiler can warn when a new problem has no text here. Failed
// and None share the general text at the end.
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
    case RecordProblem::Failed:
    case RecordProblem::None:
        break;
    }
    return QStringLiteral("開けません");
}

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

// The table takes ownership of the item and deletes the one it replaces, so cells can be refilled
// without clearing them first.
void setCell(QTableWidget* t, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (column > 0) item->setTextAlignment(Qt::AlignCenter);
    t->setItem(row, column, item);
}

} // namespace

RecordView::RecordView(const QString& folder, double scale, QWidget* parent)
    : QWidget(parent, Qt::Window), folderPath_(folder) {
    setObjectName(QStringLiteral("recordView"));
    setWindowTitle(QStringLiteral("記録を見る"));
    // Closing the window deletes it, so whoever keeps a pointer to it needs one that clears
    // itself, such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    folder_ = std::make_unique<RecordFolder>(folder);

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    allDays_ = new QCheckBox(QStringLiteral("すべての日"), this);
    allDays_->setChecked(true);
    // The last thirty days are only a starting offer: filter() ignores both dates while the box
    // for all days is ticked.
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
    export_ = new QPushButton(QStringLiteral("CSVに書き出す..."), this);
    print_ = new QPushButton(QStringLiteral("印刷..."), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    bar->addWidget(export_);
    bar->addWidget(print_);
    bar->addWidget(close);

    notes_ = new QLabel(this);
    notes_->setWordWrap(true);
    column->addWidget(notes_);

    QStringList header{QStringLiteral("なまえ"), QStringLiteral("ぜんぶ")};
    for (int k = 0; k < kKinds; ++k)
        header << kindName(k);
    auto* split = new QSplitter(Qt::Vertical, this);
    column->addWidget(split, 1);
    // Creating a widget with the splitter as parent also makes it the next pane, so the order of
    // construction is the order on screen.
    classTable_ = makeTable(split, header);
    classTable_->setObjectName(QStringLiteral("classTable"));
    auto* lower = new QSplitter(Qt::Horizontal, split);
    QStringList answerHeader = csvHeader();
    answerHeader.removeAt(1); // the child is the one chosen
    answerList_ = makeTable(lower, answerHeader);
    answerList_->setObjectName(QStringLiteral("answerList"));
    chart_ = new RecordChart(lower);
    chart_->setMinimumSize(static_cast<int>(420 * scale), static_cast<int>(170 * scale));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);

    // Connected after the starting values are set, so building the window triggers no refresh; the
    // call at the end does the first fill.
    connect(allDays_, &QCheckBox::toggled, this, [this](bool all) {
        from_->setEnabled(!all);
        to_->setEnabled(!all);
        refresh();
    });
    connect(from_, &QDateEdit::dateChanged, this, [this] { refresh(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { refresh(); });
    connect(classTable_, &QTableWidget::itemSelectionChanged, this, [this] {
        // The table allows one whole row at a time, so the first range's top row is the selection,
        // and no range means the whole class.
        const QList<QTableWidgetSelectionRange> r = classTable_->selectedRanges();
        selected_ = r.isEmpty() ? -1 : r.front().topRow();
        showAnswers();
    });
    connect(export_, &QPushButton::clicked, this, &RecordView::askExport);
    connect(print_, &QPushButton::clicked, this, &RecordView::askPrint);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    applyScale(this, scale);
    resize(static_cast<int>(900 * scale), static_cast<int>(600 * scale));
    refresh();
}

RecordView::~RecordView() = default;

DateFilter RecordView::filter() const {
    // Invalid dates stand for open ends, here as in setFilter and periodText.
    if (allDays_->isChecked()) return {};
    return {from_->date(), to_->date()};
}

void RecordView::setFilter(const DateFilter& f) {
    // Holds back the signals of all three widgets so that the changes lead to one refresh and not
    // several. The handler of the tick box does not run either, which is why the date fields are
    // enabled or disabled here by hand.
    const QSignalBlocker a(allDays_), b(from_), c(to_);
    const bool all = !f.from.isValid() && !f.to.isValid();
    allDays_->setChecked(all);
    from_->setEnabled(!all);
    to_->setEnabled(!all);
    if (f.from.isValid()) from_->setDate(f.from);
    if (f.to.isValid()) to_->setDate(f.to);
    refresh();
}

// Points into children_, so it holds only until the next refresh clears that list. Null means no
// selection, which is not the same as a pointer to an empty name.
const QString* RecordView::selectedChild() const {
    return selected_ >= 0 && selected_ < children_.size() ? &children_[selected_] : nullptr;
}

void RecordView::selectChild(const QString* child) {
    // A name that is not in the table gives -1 and is treated like no child at all.
    const int row = child ? static_cast<int>(children_.indexOf(*child)) : -1;
    if (row < 0)
        classTable_->clearSelection();
    else
        classTable_->selectRow(row);
    // The selection handler does the same work, but it does not run when the row was already
    // selected or nothing was, so the state is set here as well.
    selected_ = row;
    showAnswers();
}

void RecordView::refresh() {
    // Copied, because children_ is cleared below. `kept` is needed beside it since an empty name
    // can be a real child.
    const QString keep = selectedChild() ? *selectedChild() : QString();
    const bool kept = selectedChild() != nullptr;
    const Figures f = folder_->figures(filter());
    QStringList notes;
    notes << QStringLiteral("%1：ファイル %2，%3人，%4問")
                 .arg(QDir::toNativeSeparators(QDir(folderPath_).absolutePath()))
                 .arg(folder_->files())
                 .arg(f.children.size())
                 .arg(f.answered);
    for (const RecordFolder::Skipped& s : folder_->skipped())
        notes << QStringLiteral("%1 は読みません（%2）").arg(s.file, problemText(s.problem));
    notes_->setText(notes.join(QLatin1Char('\n')));

    // Keeps the selection handler from running while rows and names are out of step. It lasts to
    // the end of the function, so showAnswers has to be called directly there.
    const QSignalBlocker block(classTable_);
    children_.clear();
    classTable_->setRowCount(static_cast<int>(f.children.size()));
    for (int row = 0; row < f.children.size(); ++row) {
        const ChildFigures& c = f.children[row];
        children_ << c.child;
        setCell(classTable_, row, 0, childLabel(c.child));
        auto text = [](const KindFigures& k) {
            return figuresWithMistake(k, QStringLiteral("　"));
        };
        setCell(classTable_, row, 1, text(c.all));
        for (int k = 0; k < kKinds; ++k)
            setCell(classTable_, row, k + 2, text(c.kinds[k]));
    }
    classTable_->resizeColumnsToContents();
    // The selection follows the child, not the row. With A, B and C listed and C selected, days
    // that leave only A and C move it from row 2 to row 1; days without C make it -1.
    selected_ = kept ? static_cast<int>(children_.indexOf(keep)) : -1;
    if (selected_ >= 0) classTable_->selectRow(selected_);
    // The class's figures are passed on to save asking for them twice; a selected child needs
    // figures of its own.
    showAnswers(selected_ < 0 ? &f : nullptr);
}

void RecordView::showAnswers(const Figures* classFigures) {
    const QString* child = selectedChild();
    if (child)
        chart_->setFigures(folder_->figures(filter(), child));
    else
        chart_->setFigures(classFigures ? *classFigures : folder_->figures(filter()));
    // Without a child the list stays empty; the whole class's answers are not listed.
    const QList<AnswerEntry> answers =
        child ? folder_->answers(filter(), child) : QList<AnswerEntry>();
    answerList_->setRowCount(static_cast<int>(answers.size()));
    for (int row = 0; row < answers.size(); ++row) {
        QStringList fields = csvFields(answers[row]);
        // Drops the same field as the header did, so the values stay under their headings.
        fields.removeAt(1);
        for (int c = 0; c < fields.size(); ++c)
            setCell(answerList_, row, c, fields[c]);
    }
    answerList_->resizeColumnsToContents();
}

bool RecordView::exportCsv(const QString& path) const {
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed export
    // leaves an existing file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    CsvWriter csv(file);
    // Answers go out one at a time without being gathered in a list first. A null child takes in
    // the whole class.
    folder_->forEachAnswer(filter(), selectedChild(), [&](const AnswerEntry& e) { csv.add(e); });
    if (!csv.ok()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool RecordView::print(QPagedPaintDevice& device) const {
    const QString* child = selectedChild();
    // An empty list means all children to printRecord. A selected child without a name gives a
    // list holding one empty string, which is not empty, so only that child's page follows the
    // class page.
    return printRecord(device, *folder_, filter(), child ? QStringList{*child} : QStringList{});
}

void RecordView::askExport() {
    const QString suggested =
        QDir::home().filePath(QStringLiteral("kiroku-%1.csv")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("CSVに書き出す"),
                                                      suggested, QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled, which is no failure and gets no warning.
    if (path.isEmpty()) return;
    if (!exportCsv(path))
        QMessageBox::warning(this, QStringLiteral("記録"),
                             QStringLiteral("%1 に書き出せませんでした。").arg(path));
}

void RecordView::askPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("ポポランの記録"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("記録の印刷"));
    // Cancelling ends here, before anything is drawn on the printer.
    if (dialog.exec() != QDialog::Accepted) return;
    if (!print(printer))
        QMessageBox::warning(this, QStringLiteral("記録"),
                             QStringLiteral("印刷できませんでした。"));
}
