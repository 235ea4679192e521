// The real services: the computer's clock, Qt message boxes and dialogs, resource pictures.
#include "render/facedrawing.h"
#include "widgets/HelpViewer.h"
#include "idioms/Message.h"
#include "render/PictureScaling.h"
#include "platform/Platform.h"
#include "widgets/Scale.h"
#include "idioms/ScaledMessageBox.h"
#include "platform/Services.h"
#include "idioms/TemplateDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

dostime_t SystemClock::timeOfDay() {
    const QTime t = QTime::currentTime();
    dostime_t d;
    d.hour = static_cast<uint8_t>(t.hour());
    d.minute = static_cast<uint8_t>(t.minute());
    d.second = static_cast<uint8_t>(t.second());
    d.hsecond = static_cast<uint8_t>(t.msec() / 10);
    return d;
}

int64_t SystemClock::calendarSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

namespace {
// A box with the old platform's buttons at its owner's scale; `yes` is null for an OK box.
struct Box {
    std::unique_ptr<ScaledMessageBox> box;
    QPushButton* yes = nullptr;
};

int answerOf(const QMessageBox& box, const QPushButton* yes) {
    if (yes) return box.clickedButton() == yes ? IDYES : IDNO;
    return IDOK;
}

Box makeBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    Box b{std::make_unique<ScaledMessageBox>(owner)};
    ScaledMessageBox& box = *b.box;
    box.setWindowTitle(caption);
    box.setText(text);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & MB_ICONMASK) {
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONEXCLAMATION:
        icon = QMessageBox::Warning;
        break;
    default:
        break;
    }
    box.setIcon(icon);
    QPushButton* yes = nullptr;
    if ((flags & MB_BUTTONMASK) == MB_YESNO) {
        yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.setScale(dialogScale(owner, box.sizeHint()));
    b.yes = yes;
    return b;
}

// Opens `dialog` window-modally; `then` gets what `answer` reads of it once it has finished,
// after the dialog is gone.
template <typename D, typename A>
void openWindowModal(std::unique_ptr<D> dialog, A answer, std::function<void(int)> then) {
    D* d = dialog.release();
    d->setWindowModality(Qt::WindowModal);
    QObject::connect(d, &QDialog::finished, d, [d, answer, then = std::move(then)] {
        const int code = answer(*d);
        d->deleteLater();
        if (then) then(code);
    });
    // As open() does, but shown at its own size: show() would maximize it where the platform
    // shows windows maximized (the browser).
    d->setResult(0);
    d->setVisible(true);
}
} // namespace

int QtMessageBoxes::show(QWidget* owner, const QString& text, const QString& caption,
                         unsigned flags) {
    Box b = makeBox(owner, text, caption, flags);
    b.box->exec();
    return answerOf(*b.box, b.yes);
}

void MessageBoxes::ask(QWidget* owner, const QString& text, const QString& caption, unsigned flags,
                       std::function<void(int)> then) {
    const int answer = show(owner, text, caption, flags);
    if (then) then(answer);
}

void QtMessageBoxes::ask(QWidget* owner, const QString& text, const QString& caption,
                         unsigned flags, std::function<void(int)> then) {
    if (nestedLoopsAvailable()) {
        MessageBoxes::ask(owner, text, caption, flags, std::move(then));
        return;
    }
    Box b = makeBox(owner, text, caption, flags);
    QPushButton* yes = b.yes;
    openWindowModal(
        std::move(b.box), [yes](QMessageBox& box) { return answerOf(box, yes); }, std::move(then));
}

int QtDialogRunner::run(TemplateDialog& dialog) {
    dialog.exec();
    return dialog.endCode();
}

void DialogRunner::open(std::unique_ptr<TemplateDialog> dialog, std::function<void(int)> then) {
    const int code = dialog->execute(*this);
    dialog.reset();
    if (then) then(code);
}

void QtDialogRunner::open(std::unique_ptr<TemplateDialog> dialog, std::function<void(int)> then) {
    if (nestedLoopsAvailable() || !dialog->prepareRun()) {
        DialogRunner::open(std::move(dialog), std::move(then));
        return;
    }
    openWindowModal(
        std::move(dialog), [](TemplateDialog& d) { return d.endCode(); }, std::move(then));
}

std::optional<QImage> PictureLoader::picture(const QString& name) {
    // Decoded once and kept for the program's life: a whole repaint draws a dozen pictures,
    // and decoding them was most of its cost. The copies handed out share the pixels.
    static QHash<QString, QImage> decoded;
    const auto it = decoded.constFind(name);
    if (it != decoded.constEnd()) return *it;
    QImage img(QStringLiteral(":/res/pictures/%1.png").arg(name));
    if (img.isNull()) return std::nullopt;
    return *decoded.insert(name, img.convertToFormat(QImage::Format_RGB32));
}

std::optional<QImage> PictureLoader::pictureAt(const QString& name, int resolution) {
    if (resolution == 1) return picture(name);
    QImage img(QStringLiteral(":/res/pictures/%1@%2x.png").arg(name).arg(resolution));
    if (img.isNull()) return std::nullopt;
    return img.convertToFormat(QImage::Format_RGB32);
}

namespace {
// A picture at the device's pixels from its finer set at `resolution`, or from its own size
// where that set is missing or of the wrong size.
QImage reduced(const QImage& atOne, const std::optional<QImage>& finer, int resolution,
               const QRect& r, double deviceScale) {
    if (finer && finer->size() == atOne.size() * resolution)
        return pictureForDevice(*finer, resolution, r, deviceScale);
    return pictureForDevice(atOne, 1, r, deviceScale);
}
} // namespace

QImage PictureLoader::devicePicture(const QString& name, const QImage& atOne, const QRect& r,
                                    double deviceScale) {
    const QSize face(drawing::kFaceSize, drawing::kFaceSize);
    const bool hint = name == QLatin1String("BANFUN");
    if ((hint || name == QLatin1String("BAN")) && atOne.size() == face && deviceScale > 1.0) {
        // Drawn at the screen's pixels: no finer set is decoded and reduced, which cost most of
        // a start on a 4K screen. Below scale 1 the reduction of the @2x set, whose greys
        // blend the thin marks more softly than a palette could, and costs little there.
        QImage out = drawing::faceWithoutNumerals(r, deviceScale);
        const QPoint origin = deviceRect(r, deviceScale).topLeft();
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Each digit's finer set is decoded once for the fifteen digits of the numerals.
        std::map<int, std::optional<QImage>> finer;
        const int resolution = pictureResolution(deviceScale);
        for (int num = 1; num <= 12; ++num) {
            for (const drawing::Digit& d : drawing::numeralDigits(num)) {
                const QString digit = QStringLiteral("NUM_%1").arg(d.digit);
                const std::optional<QImage> small = picture(digit);
                if (!small) continue;
                if (!finer.count(d.digit)) finer[d.digit] = pictureAt(digit, resolution);
                const QRect box = d.box.translated(r.topLeft());
                p.drawImage(deviceRect(box, deviceScale).topLeft() - origin,
                            reduced(*small, finer[d.digit], resolution, box, deviceScale));
            }
        }
        p.end();
        if (hint) drawing::drawMinuteNumerals(out, r, deviceScale);
        return out;
    }
    const int resolution = pictureResolution(deviceScale);
    return reduced(atOne, resolution > 1 ? pictureAt(name, resolution) : std::nullopt, resolution,
                   r, deviceScale);
}

std::optional<QCursor> PictureLoader::cursor(const QString& name) {
    QPixmap pm(QStringLiteral(":/res/cursors/%1.png").arg(name));
    if (pm.isNull()) return std::nullopt;
    return QCursor(pm, 16, 16);
}

void Sound::beep() {
    QApplication::beep();
}

void Speech::say(const QString&) {}

void Services::fillDefaults() {
    if (!clock) clock = std::make_shared<SystemClock>();
    if (!random) random = std::make_shared<Random>();
    if (!boxes) boxes = std::make_shared<QtMessageBoxes>();
    if (!dialogs) dialogs = std::make_shared<QtDialogRunner>();
    if (!pictures) pictures = std::make_shared<PictureLoader>();
    if (!help) help = std::make_shared<HelpViewerService>();
    if (!sound) sound = std::make_shared<Sound>();
    if (!speech) speech = makeSystemSpeech();
    if (!preferences) preferences = std::make_shared<Preferences>();
    if (!announcer) announcer = std::make_shared<Announcer>();
}
