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
    // Where the thumb's leading edge lies along the groove for the slider's position, in the
    // geometry the last paint had.
    int thumbOffset() const;
    // The last paint's geometry, as the style placed the thumb: the pixels the thumb can
    // travel, which way the values run, and where it was drawn; no paint yet while the span
    // is negative.
    int m_paintedSpan = -1;
    bool m_paintedUpsideDown = false;
    int m_paintedOffset = 0;
};
