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
// The days of a filter in words.
QString periodText(const DateFilter& filter);

// Draws the class page and then each child's page of `folder` in `filter` onto `device`;
// `children` limits the children's pages (all when empty). False if the device would not draw.
bool printRecord(QPagedPaintDevice& device, const RecordFolder& folder, const DateFilter& filter,
                 const QStringList& children = {});
