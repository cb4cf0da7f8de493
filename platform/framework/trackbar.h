#pragma once
// A dialog template's trackbar: a slider that repaints only when its picture changes. A value
// that moves the thumb by less than a pixel (a position timer's tick over a long range) leaves
// the screen as it is, so such a tick costs no paint and no trip to the display server.

#include <QSlider>

class Trackbar : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect thumbRect() const;
    // Where the last paint drew the thumb; null before the first paint.
    QRect m_paintedThumb;
};
