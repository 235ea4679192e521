// The teacher's view of the record: every account's file in the class folder, read only, as a
// table of children and question kinds, a child's own answers, a chart, export and print.
#pragma once
#include "record/recordfolder.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QTableWidget;
class RecordChart;

class RecordView : public QWidget {
    Q_OBJECT
public:
    RecordView(const QString& folder, double scale, QWidget* parent = nullptr);
    ~RecordView() override;

    // The days shown (both ends open when "すべての日" is ticked).
    DateFilter filter() const;
    void setFilter(const DateFilter& f);
    // The child whose answers are listed; none for the whole class.
    void selectChild(const QString* child);
    const QString* selectedChild() const;

    // Writes the answers shown (of the selected child, or all) as CSV; false if it failed.
    bool exportCsv(const QString& path) const;
    // Draws the class page and the children's pages shown.
    bool print(QPagedPaintDevice& device) const;

    const RecordFolder& folder() const { return *folder_; }
    QTableWidget* classTable() const { return classTable_; }
    QTableWidget* answerList() const { return answerList_; }
    RecordChart* chart() const { return chart_; }
    QLabel* notes() const { return notes_; }

private:
    void refresh();
    // The selected child's answers and chart, or the class's chart (from `classFigures` when
    // they are at hand).
    void showAnswers(const Figures* classFigures = nullptr);
    void askExport();
    void askPrint();

    std::unique_ptr<RecordFolder> folder_;
    QString folderPath_;
    QCheckBox* allDays_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* notes_ = nullptr;
    QTableWidget* classTable_ = nullptr;
    QTableWidget* answerList_ = nullptr;
    RecordChart* chart_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
    QStringList children_; // the table's rows
    int selected_ = -1;
};
