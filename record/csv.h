// The record as a spreadsheet reads it: CSV in UTF-8 with a byte-order mark, one row per answer.
#pragma once
#include "record/entries.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// A field quoted where it must be (a comma, a quote, a line break, or spaces at its ends), its
// quotes doubled.
QString csvField(const QString& s);
// A text that a spreadsheet would take for a formula (its first character, after any spaces, one
// of = + - @, their full-width forms, a tab or a carriage return) with an apostrophe put before
// it, which spreadsheets read as "this cell is text" and do not show; any other text as it is.
QString spreadsheetText(const QString& s);
// One row, fields joined by commas, ended by CR LF.
QString csvRow(const QStringList& fields);

// The named columns and one answer's fields in that order, each as spreadsheetText; columns
// added later come last, so that a sheet made from an older file finds its columns in place.
QStringList csvHeader();
QStringList csvFields(const AnswerEntry& e);

// Writes rows to a file made for them: the byte-order mark and the header first.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice& out);
    void add(const AnswerEntry& e);
    bool ok() const;

private:
    QIODevice& out_;
    bool ok_ = true;
};
