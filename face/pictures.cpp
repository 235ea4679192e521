// The face, plate and digit pictures, and the digital read-out.
#include "app/KurunWindow.h"

namespace {
const QString kLoadFailed = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました");
const QString kError = QStringLiteral("エラー");

// Blanks a read-out box with a fresh surface's black outline and white fill, whatever pen,
// brush or raster mode the caller has selected.
void blankBox(Hdc& hdc, int l, int t, int r, int b) {
    const Pen oldPen = hdc.selectPen(Pen{});
    const Brush oldBrush = hdc.selectBrush(Brush{});
    const Rop2 oldRop = hdc.setRop2(Rop2::CopyPen);
    hdc.rectangle(l, t, r, b);
    hdc.setRop2(oldRop);
    hdc.selectBrush(oldBrush);
    hdc.selectPen(oldPen);
}
} // namespace

bool KurunWindow::showBAN(Hdc& hdc) {
    struct Place {
        const char* name;
        int x, y;
    };
    for (const Place& p :
         {Place{"BAN", 10, 10}, Place{"MINI", 400, 105}, Place{"MOJI", 570, 105}}) {
        const QString name = QString::fromLatin1(p.name);
        auto pic = svc_.pictures->picture(name);
        if (!pic) {
            messageBox(kLoadFailed, kError, MB_OK);
            return false;
        }
        blit(hdc, name, *pic, p.x, p.y);
    }
    return true;
}

bool KurunWindow::showGO(Hdc& hdc, int16_t g, int16_t x, int16_t y) {
    const QString name = QStringLiteral("GO%1").arg(g);
    auto pic = svc_.pictures->picture(name);
    if (!pic) {
        messageBox(kLoadFailed, kError, MB_OK);
        return false;
    }
    blit(hdc, name, *pic, x, y);
    return true;
}

bool KurunWindow::showNUM(Hdc& hdc, int16_t num, int16_t x, int16_t y) {
    // Only single digits have pictures; anything else fails like a missing picture.
    std::optional<QImage> pic;
    const QString name = QStringLiteral("NUM_%1").arg(num);
    if (num >= 0 && num <= 9) pic = svc_.pictures->picture(name);
    if (!pic) {
        messageBox(kLoadFailed, kError, MB_OK);
        return false;
    }
    blit(hdc, name, *pic, x - 7, y - 12);
    return true;
}

void KurunWindow::blit(Hdc& hdc, const QString& name, const QImage& pic, int x, int y) {
    PictureLoader& loader = *svc_.pictures;
    hdc.bitBlt(x, y, pic, name,
               [&loader, &name](int resolution) { return loader.pictureAt(name, resolution); });
}

void KurunWindow::showSU(Hdc& hdc, int16_t num, int16_t x, int16_t y) {
    if (num < 10) {
        showNUM(hdc, num, x, y);
    } else {
        showNUM(hdc, num / 10, x - 8, y);
        showNUM(hdc, num % 10, x + 8, y);
    }
}

void KurunWindow::showJI(Hdc& hdc) {
    blankBox(hdc, 470, 20, 510, 60);
    int16_t h = now.hour;
    if (go2 != 0) go2 = h < 12 ? 1 : 2;
    if (go2 == 2) h = h - 12;
    showGO(hdc, go2, 400, 25);
    showSU(hdc, h, 490, 40);
}

void KurunWindow::showFUN(Hdc& hdc) {
    blankBox(hdc, 555, 20, 595, 60);
    showSU(hdc, now.minute, 575, 40);
}
