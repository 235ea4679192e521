// Drawing of the program's pictures, cursor and icons, shared by the generator and its test.
#pragma once
#include <QImage>
#include <QString>
#include <QVector>
#include <vector>

namespace pictures {

struct Made {
    QString path; // relative to res/, e.g. "pictures/BAN.png"
    QImage image;
};

// The sixteen colours the pictures may use.
QVector<QRgb> palette();

// Draws everything. Needs a QGuiApplication (fonts are read from their files). Returns nothing
// and sets `error` when a font file is missing.
std::vector<Made> makeAll(QString* error);

// Draws everything and writes it under `resDir`; false with `error` set on failure.
bool writeAll(const QString& resDir, QString* error);

} // namespace pictures
