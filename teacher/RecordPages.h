// The record on paper: one page for the class and one for each child, drawn on any paged
// device (a printer, a PDF file).
#pragma once
#include "record/recordfolder.h"

#include <QPagedPaintDevice>
#include <QString>

// What the view and the pages write in a cell: "8/10" (right of answered), "－" for none.
QString figuresText(const KindFigures& k);
// The same with the most frequent mistake after `separator`, where there is one.
QString figuresWithMistake(const KindFigures& k, const QString& separator);
// A child's name as the teacher reads it (なまえなし for none).
QString childLabel(const QString& child);
// childLabel cut to kShownName characters with an ellipsis, so a long name leaves room for
// the figures (the view gives the whole name as a tooltip).
constexpr int kShownName = 24;
QString shownName(const QString& child);
// Whether some child of `f` answered a question asked by ear (its column is shown then only).
bool answeredByEar(const Figures& f);
// The days of a filter in words.
QString periodText(const DateFilter& filter);

// What the pages show, read from the files beforehand (on the work's thread).
struct PrintData {
    DateFilter filter;
    Figures all;
    QList<QPair<QString, Figures>> children;
};
// `children` limits the children's pages (all when empty). `order` puts the class's rows and
// the children's pages in the view's order (names not in it after, by name).
PrintData gatherPrintData(const RecordFolder& folder, const DateFilter& filter,
                          const QStringList& children = {}, const RecordProgress& progress = {},
                          const QStringList& order = {});
// Draws the class page and then each child's page onto `device`. False if the device would
// not draw.
bool printRecord(QPagedPaintDevice& device, const PrintData& data);
bool printRecord(QPagedPaintDevice& device, const RecordFolder& folder, const DateFilter& filter,
                 const QStringList& children = {});
