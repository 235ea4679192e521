// The record's chart: right answers day by day, and the mistakes by kind. Drawn by the program
// itself, so that the window and the printed page draw the same and no chart module is needed.
#pragma once
#include "record/recordfolder.h"

#include <QWidget>

class QPainter;

// Draws both charts side by side into `r`.
void drawRecordChart(QPainter& p, const QRectF& r, const Figures& f);

class RecordChart : public QWidget {
    Q_OBJECT
public:
    explicit RecordChart(QWidget* parent = nullptr);
    void setFigures(const Figures& f);
    const Figures& figures() const { return figures_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Figures figures_;
};
