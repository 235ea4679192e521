// The face, plate and digit pictures, and the digital read-out.
#include "app/KurunWindow.h"
#include "core/barsteps.h"

namespace {
const QString kLoadFailed = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました");
const QString kError = QStringLiteral("エラー");

// Blanks a read-out box with a fresh surface's black outline and white fill, whatever pen,
// brush or raster mode the caller has selected.
void blankBox(Hdc& hdc, const Rect16& box) {
    const Selected<Pen> pen(hdc, Pen{});
    const Selected<Brush> brush(hdc, Brush{});
    const Selected<Rop2> rop(hdc, Rop2::CopyPen);
    hdc.rectangle(box);
}
} // namespace

bool KurunWindow::showBAN(Hdc& hdc) {
    struct Place {
        const char* name;
        Point16 at;
    };
    for (const Place& p : {Place{"BAN", layout::kFacePicture}, Place{"MINI", layout::kHandsCaption},
                           Place{"MOJI", layout::kDigitsCaption}}) {
        const QString name = QString::fromLatin1(p.name);
        auto pic = svc_.pictures->picture(name);
        if (!pic) {
            messageBox(kLoadFailed, kError, MB_OK);
            return false;
        }
        blit(hdc, name, *pic, p.at.x, p.at.y);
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
    // After an answer on the wrong half of the day the faint hands lie under the child's: the
    // plate to turn is framed instead, in the faint hour hand's colour, inside its own picture
    // so that drawing the plate again takes the frame away.
    if (x == layout::kHandsPlate.x && y == layout::kHandsPlate.y && s_.quiz.kji >= 0 && g != 0 &&
        halfOfDay(s_.quiz.kji) != g) {
        const Selected<Pen> pink(hdc, Pen{QColor(255, 170, 170)});
        const Selected<Brush> hollow(hdc, Brush{QColor(), true});
        for (int i = 0; i < 2; ++i)
            hdc.rectangle(x + i, y + i, x + pic->width() - i, y + pic->height() - i);
    }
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
    hdc.bitBlt(x, y, pic, name, [&loader, &name, &pic](const QRect& r, double deviceScale) {
        return loader.devicePicture(name, pic, r, deviceScale);
    });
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
    blankBox(hdc, layout::kHourBox);
    int16_t h = s_.readout.now.hour;
    if (s_.readout.go2 != 0) s_.readout.go2 = halfOfDay(h);
    if (s_.readout.go2 == 2) h = h - 12;
    showGO(hdc, s_.readout.go2, layout::kReadoutPlate.x, layout::kReadoutPlate.y);
    showSU(hdc, h, layout::kHourDigits.x, layout::kHourDigits.y);
}

void KurunWindow::showFUN(Hdc& hdc) {
    blankBox(hdc, layout::kMinuteBox);
    showSU(hdc, s_.readout.now.minute, layout::kMinuteDigits.x, layout::kMinuteDigits.y);
}
