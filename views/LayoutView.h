// A view: one part of the layout (the face, the read-out, the question panel), a widget that
// paints what the state says in layout coordinates, at the client area's scale.
#pragma once
#include "widgets/ClientArea.h"

#include <QColor>
#include <QRect>
#include <QWidget>

class ClientArea;
class Hdc;
class PictureSet;
struct State;


// What no state changes: the ground, the panel, the frames of the face and the read-out, the
// captions over the transfer switches and the units of the read-out. Parts outside `dirty`
// (layout pixels) are left out. `kanaUnits`: the units in grade-1 words, じ and ふん.
void paintFrames(Hdc& hdc, PictureSet& pictures, const QRect& dirty, bool kanaUnits = false);

class LayoutView : public QWidget {
    Q_OBJECT
public:
    // Covers `layoutRect` of the layout; the area places it and forwards the pointer under it.
    LayoutView(const QRect& layoutRect, const State& state, PictureSet& pictures,
               ClientArea* area);

    QRect layoutRect() const { return layoutRect_; }
    // Placed at the area's scale and origin, on whole device pixels.
    void place();
    // Asks for the layout rectangle `r` to be painted again.
    void updateLayout(const QRect& r);
    // Paints this view's part of `dirty` (layout pixels), the frames under it first, where the
    // surface's painter draws the whole layout (a grab of the views) or this view.
    void paintLayout(Hdc& hdc, const QRect& dirty);

protected:
    // What the view draws over the frames, from the state alone.
    virtual void paintContent(Hdc& hdc, const QRect& dirty) = 0;
    void paintEvent(QPaintEvent* e) override;

    const State& state_;
    PictureSet& pictures_;

private:
    QRectF widgetRectOf(const QRect& layout) const;
    QRect layoutRect_;
    ClientArea* area_;
};
