/*
 * Draws named pictures from two caches: the picture at its own size, and, off scale 1, an image
 * made for one place at one device scale, passed to the blit beside the first.
 */
#include "views/PictureSet.h"

#include "idioms/Hdc.h"
#include "render/PictureScaling.h"
#include "platform/Services.h"

const std::optional<QImage>& PictureSet::picture(const QString& name) {
    auto it = atOne_.find(name);
    // A failed load is stored as an empty optional, so it isn't tried again.
    if (it == atOne_.end()) it = atOne_.emplace(name, loader_.picture(name)).first;
    return it->second;
}

bool PictureSet::draw(Hdc& hdc, const QString& name, int x, int y) {
    const std::optional<QImage>& pic = picture(name);
    if (!pic) return false;
    if (hdc.exact()) {
        hdc.bitBlt(x, y, *pic);
        return true;
    }
    const double k = hdc.deviceScale();
    // The key holds no scale, so old images must go before the lookup.
    if (k != scale_) {
        device_.clear();
        scale_ = k;
    }
    const auto key = std::make_tuple(name, x, y);
    auto it = device_.find(key);
    if (it == device_.end())
        it = device_
                 .emplace(key, loader_.devicePicture(name, *pic, QRect(QPoint(x, y), pic->size()), k))
                 .first;
    hdc.bitBlt(x, y, *pic, &it->second);
    return true;
}

qsizetype PictureSet::deviceBytes() const {
    qsizetype n = 0;
    for (const auto& [key, image] : device_)
        n += image.sizeInBytes();
    return n;
}
