// Drawing surface with the old platform's defaults and drawing meanings, on a persistent canvas.
#pragma once
#include "platform/KeptShapes.h"
#include "platform/RunPicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

struct Pen {
    QColor color{0, 0, 0};
    int width = 1;
    bool null = false; // draws no outline
    bool operator==(const Pen&) const = default;
};

struct Brush {
    QColor color{255, 255, 255};
    bool null = false; // fills nothing
    bool operator==(const Brush&) const = default;
};

enum class Rop2 { CopyPen, Not };

// The image that the window's handlers draw into; the screen only ever copies it.
// Several drawing surfaces may be open on it at once (a handler that runs a modal loop while
// it holds one, and a timer tick inside that loop); they share one painter.
// The handlers draw in layout pixels; the image holds them at `scale` times the layout size
// and the device pixel ratio `dpr` on top (setDevicePixelRatio), so all comes out crisp.
class Canvas {
public:
    Canvas() = default;
    explicit Canvas(QSize size, double scale = 1.0, double dpr = 1.0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // The size in layout pixels; the image's own size is the device's.
    QSize size() const { return size_; }
    double scale() const { return scale_; }
    double dpr() const { return dpr_; }
    // Device pixels per layout pixel.
    double deviceScale() const { return scale_ * dpr_; }
    // One device pixel per layout pixel: every call draws as on the old platform.
    bool exact() const { return deviceScale() == 1.0; }
    bool busy() const { return depth_ > 0; }
    // Called whenever the last surface on this canvas is released, with the union of the
    // image's pixels that the surfaces drew on since the previous release (empty if none).
    void setOnRelease(std::function<void(const QRegion&)> f) { onRelease_ = std::move(f); }
    // Marks pixels of the image (in its own pixels) as drawn on.
    void touch(const QRect& r) { touched_ += r; }
    void touch(const QRegion& r) { touched_ += r; }
    // Makes a new blank image; refused (returns false) while a surface is open. A draft
    // canvas (one made while the window's edge is being dragged) draws the pictures of a scale
    // not yet reduced by enlarging or shrinking those of the scale used last, which costs a
    // few milliseconds where the reduction costs tens (see draftForDevice); its owner makes it
    // anew, exact, once the size settles.
    bool reset(QSize size, double scale = 1.0, double dpr = 1.0, bool draft = false);
    bool draft() const { return draft_; }
    // Takes on `other`'s draft state, and a draft's kept pictures, so that a whole Paint here
    // draws what one there does (for checks against the canvas's own picture); with an exact
    // `other`, this canvas's own pictures go and are reduced anew.
    void sharePicturesOf(const Canvas& other);
    // Lets go of the pictures of the older scales beyond a few MiB together, the current
    // scale's staying: at 4K the face of one scale alone is 14 MiB. For a size that has
    // rested, since a draft draws from the scale before.
    void forgetOlderPictures();
    // How many scales have pictures kept.
    std::size_t keptScales() const;

private:
    friend class Hdc;
    QPainter* acquire();
    void release();

    QImage image_;
    QSize size_;
    double scale_ = 1.0;
    double dpr_ = 1.0;
    std::unique_ptr<QPainter> painter_;
    int depth_ = 0;
    QRegion touched_;
    std::function<void(const QRegion&)> onRelease_;
    bool draft_ = false;
    // Pictures reduced to this canvas's device pixels, by name and layout place, for the few
    // scales used last (the newest first): going back to a recent size draws from memory.
    // Kept as runs (RunPicture): a face at a 4K screen's pixels is a few hundred KiB so.
    using DevicePictures = std::map<std::tuple<QString, int, int>, RunPicture>;
    struct ScalePictures {
        double scale;
        DevicePictures exact;
    };
    std::list<ScalePictures> devicePictures_;
    // The scale whose pictures a draft's are drawn from: the one used last before it.
    ScalePictures* draftScale();
    // Shapes drawn at the device scale `shapesScale_` (see Hdc::ellipse).
    KeptShapes shapes_;
    double shapesScale_ = 0;
};

// The default font of screen and controls: a Japanese gothic face, set in pixels so that the
// layout in pixels holds on any screen.
QFont defaultFont();

class Hdc;

// Selects a pen, a brush, a font or a raster mode into a surface for one scope and puts the
// previous one back when the scope ends:  Selected pen(hdc, Pen{QColor(255, 255, 0), 3});
template <typename T> class Selected;

// One drawing surface. Every call configures the painter from this surface's own state, so
// surfaces nested on one canvas never disturb each other. Rectangles take left, top, right,
// bottom with the right and bottom edges excluded, as on the old platform.
class Hdc {
public:
    explicit Hdc(Canvas& canvas);
    ~Hdc();
    Hdc(const Hdc&) = delete;
    Hdc& operator=(const Hdc&) = delete;

    Pen selectPen(const Pen& pen);         // returns the pen it replaces
    Brush selectBrush(const Brush& brush); // returns the brush it replaces
    Rop2 setRop2(Rop2 mode);               // returns the previous mode
    QFont selectFont(const QFont& font);   // returns the font it replaces
    QColor setTextColor(const QColor& c);
    QColor setBkColor(const QColor& c);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    Rop2 rop2() const { return rop_; }
    QColor textColor() const { return text_; }
    QColor bkColor() const { return bk_; }
    QFont font() const { return font_; }

    void rectangle(int l, int t, int r, int b);
    void roundRect(int l, int t, int r, int b, int ew, int eh);
    void ellipse(int l, int t, int r, int b);
    // The same for any record with left, top, right and bottom.
    template <typename R> void rectangle(const R& r) {
        rectangle(r.left, r.top, r.right, r.bottom);
    }
    template <typename R> void roundRect(const R& r, int ew, int eh) {
        roundRect(r.left, r.top, r.right, r.bottom, ew, eh);
    }
    template <typename R> void ellipse(const R& r) { ellipse(r.left, r.top, r.right, r.bottom); }
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Text with its top-left corner at (x, y), on an opaque background of the background colour.
    void textOut(int x, int y, const QString& text);
    // Word-wrapped text from the top left of the rectangle, clipped to it; '\n' breaks a line.
    void drawTextWrapped(int l, int t, int r, int b, const QString& text);
    template <typename R> void drawTextWrapped(const R& r, const QString& text) {
        drawTextWrapped(r.left, r.top, r.right, r.bottom, text);
    }
    // Plain source copy of the whole picture to (x, y). Off scale 1, the picture `name` is
    // `detailed(r, k)`: the picture for the device pixels of its layout rectangle r at k device
    // pixels per layout pixel (without one, the picture itself reduced or enlarged to them).
    using Detailed = std::function<QImage(const QRect& r, double deviceScale)>;
    void bitBlt(int x, int y, const QImage& picture, const QString& name = {},
                const Detailed& detailed = {});

    Canvas& canvas() { return canvas_; }
    // Drawing surfaces open in the process, to check that none leak.
    static int liveCount();

private:
    QPainter& p();
    void applyPen(QPainter& painter) const;
    void applyBrush(QPainter& painter) const;
    // Marks what a shape in layout coordinates can cover, `reach` pixels beyond `r` included.
    void touch(QPainter& painter, const QRect& r, int reach);
    // The painter for a shape from (l, t) to (r, b): the surface's pen and brush, and the
    // shape's box with the pen's reach marked touched.
    QPainter& shapePainter(int l, int t, int r, int b);
    // How far a wide pen reaches outside the shape's rectangle; a 1-pixel pen stays inside.
    int penReach() const { return pen_.null || pen_.width <= 1 ? 0 : (pen_.width + 1) / 2; }

    Canvas& canvas_;
    QPainter* painter_;
    Pen pen_;
    Brush brush_;
    Rop2 rop_ = Rop2::CopyPen;
    QColor text_{0, 0, 0};
    QColor bk_{255, 255, 255};
    QFont font_;
    QPoint pos_;
};

template <typename T> class Selected {
public:
    Selected(Hdc& hdc, const T& value) : hdc_(hdc), old_(swap(value)) {}
    ~Selected() { swap(old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    T swap(const T& value) {
        if constexpr (std::is_same_v<T, Pen>)
            return hdc_.selectPen(value);
        else if constexpr (std::is_same_v<T, Brush>)
            return hdc_.selectBrush(value);
        else if constexpr (std::is_same_v<T, QFont>)
            return hdc_.selectFont(value);
        else
            return hdc_.setRop2(value);
    }

    Hdc& hdc_;
    T old_;
};
