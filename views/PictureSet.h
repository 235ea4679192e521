// The pictures the views draw: each loaded once at its own size and, off scale 1, made once
// for the device pixels of its place at the present size (drawn from its vectors or reduced
// from a finer set), and kept until the size changes.
#pragma once
#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <tuple>

class PictureLoader;
class Hdc;

class PictureSet {
public:
    explicit PictureSet(PictureLoader& loader) : loader_(loader) {}

    // The picture at its own size, or nothing when it cannot be loaded.
    const std::optional<QImage>& picture(const QString& name);
    // Draws picture `name` with its top-left corner at layout point (x, y); false (nothing
    // drawn) when it is missing.
    bool draw(Hdc& hdc, const QString& name, int x, int y);
    // The device pictures made so far for the present size (for the memory they take).
    qsizetype deviceBytes() const;

private:
    PictureLoader& loader_;
    std::map<QString, std::optional<QImage>> atOne_;
    double scale_ = 0; // the device scale the kept device pictures are for
    std::map<std::tuple<QString, int, int>, QImage> device_;
};
