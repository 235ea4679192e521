// A message box at its owner window's scale.
#pragma once
#include <QMessageBox>

// Qt's box wraps its text at a width fixed by the screen (500 pixels at most), which a box at a
// large scale passes by far, breaking its words anywhere; its icon keeps the size it had when
// it was set. This one keeps the lines the text has at scale 1 at every scale, and draws its
// icon at the scale. At scale 1 it is Qt's box as it is.
class ScaledMessageBox : public QMessageBox {
    Q_OBJECT
public:
    explicit ScaledMessageBox(QWidget* parent = nullptr) : QMessageBox(parent) {}
    // Gives the box its font, style sizes and icon at scale `s`; call once the text is set.
    void setScale(double s);
    double scale() const { return scale_; }
    // The text's lines at this scale, as the box shows them.
    QStringList lines() const;

protected:
    void showEvent(QShowEvent* e) override;
    // Qt's box sizes itself again at each layout request, wrapping its text at its own limit:
    // off scale 1 it keeps the size its lines need instead.
    bool event(QEvent* e) override;

private:
    void fitLines();
    double scale_ = 1.0;
};
