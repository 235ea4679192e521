// Drawing surface with the old platform's defaults and drawing meanings, on a persistent canvas.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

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
class Canvas {
public:
    Canvas() = default;
    explicit Canvas(QSize size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    QSize size() const { return image_.size(); }
    bool busy() const { return depth_ > 0; }
    // Called whenever the last surface on this canvas is released.
    void setOnRelease(std::function<void()> f) { onRelease_ = std::move(f); }
    // Makes a new blank image; refused (returns false) while a surface is open.
    bool reset(QSize size);

private:
    friend class Hdc;
    QPainter* acquire();
    void release();

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int depth_ = 0;
    std::function<void()> onRelease_;
};

// The default font of screen and controls: a Japanese gothic face, set in pixels so that the
// layout in pixels holds on any screen.
QFont defaultFont();

// One drawing surface. Every call configures the painter from this surface's own state, so
// surfaces nested on one canvas never disturb each other. Rectangles take left, top, right,
// bottom with the right and bottom edges excluded, as on the old platform.
class Hdc {
public:
    explicit Hdc(Canvas& canvas);
    ~Hdc();
    Hdc(const Hdc&) = delete;
    Hdc& operator=(const Hdc&) = delete;

    Pen selectPen(const Pen& pen);       // returns the pen it replaces
    Brush selectBrush(const Brush& brush); // returns the brush it replaces
    Rop2 setRop2(Rop2 mode);             // returns the previous mode
    QColor setTextColor(const QColor& c);
    QColor setBkColor(const QColor& c);
    QFont selectFont(const QFont& f);    // returns the font it replaces
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    Rop2 rop2() const { return rop_; }
    QColor textColor() const { return text_; }
    QColor bkColor() const { return bk_; }
    QFont font() const { return font_; }

    void rectangle(int l, int t, int r, int b);
    void roundRect(int l, int t, int r, int b, int ew, int eh);
    void ellipse(int l, int t, int r, int b);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Text with its top-left corner at (x, y), on an opaque background of the background colour.
    void textOut(int x, int y, const QString& text);
    // Word-wrapped text from the top left of the rectangle, clipped to it; '\n' breaks a line.
    void drawTextWrapped(int l, int t, int r, int b, const QString& text);
    // Plain source copy of the whole picture to (x, y).
    void bitBlt(int x, int y, const QImage& picture);

    Canvas& canvas() { return canvas_; }
    // Drawing surfaces open in the process, to check that none leak.
    static int liveCount();

private:
    QPainter& p();
    void applyPen(QPainter& painter) const;
    void applyBrush(QPainter& painter) const;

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
