// A drawing surface with the old platform's defaults and drawing meanings, over a view's painter.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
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

// The default font of screen and controls: a Japanese gothic face, set in pixels so that the
// layout in pixels holds on any screen.
QFont defaultFont();

// Selects a pen, a brush, a font or a raster mode into a surface for one scope and puts the
// previous one back when the scope ends:  Selected pen(hdc, Pen{QColor(255, 255, 0), 3});
template <typename T> class Selected;

// One drawing surface, for one paint. Calls take layout coordinates; the painter's device holds
// the layout at `scale` times its size and `dpr` device pixels to each of the painter's own, the
// layout's top-left corner on device pixel `origin`. Rectangles take left, top, right, bottom
// with the right and bottom edges excluded, as on the old platform. At one device pixel per
// layout pixel every call draws the old platform's pixels.
class Hdc {
public:
    explicit Hdc(QPainter& painter, double scale = 1.0, double dpr = 1.0, QPoint origin = {});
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

    // Device pixels per layout pixel.
    double deviceScale() const { return scale_ * dpr_; }
    bool exact() const { return deviceScale() == 1.0; }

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
    // Plain source copy of a picture to (x, y): `picture` at one device pixel per layout pixel,
    // else `device`, the picture made for the device pixels of its layout rectangle (the
    // picture itself reduced or enlarged to them without one).
    void bitBlt(int x, int y, const QImage& picture, const QImage* device = nullptr);

    QPainter& painter() { return painter_; }

private:
    QPainter& p();
    void applyPen(QPainter& painter) const;
    void applyBrush(QPainter& painter) const;
    QPainter& shapePainter();

    QPainter& painter_;
    double scale_;
    double dpr_;
    QPoint origin_;
    QTransform layout_; // layout coordinates to the painter's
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
