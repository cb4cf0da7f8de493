#include "platform/framework/trackbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

int Trackbar::thumbOffset() const
{
    // The style's own placement: the value scaled onto the span, as QStyle places a handle.
    return QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), m_paintedSpan, m_paintedUpsideDown);
}

void Trackbar::sliderChange(SliderChange change)
{
    // The style draws the groove's fill up to the thumb, so a thumb in the same place is the
    // same picture. This runs at every tick of a position timer: integer arithmetic on the
    // painted geometry, no style option. Range and orientation changes always repaint.
    if (change == SliderValueChange && m_paintedSpan >= 0 && thumbOffset() == m_paintedOffset)
        return;
    QSlider::sliderChange(change);
}

void Trackbar::paintEvent(QPaintEvent* event)
{
    // The span as the common style computes it before placing the handle.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    m_paintedSpan = (orientation() == Qt::Horizontal ? option.rect.width() : option.rect.height()) - length;
    m_paintedUpsideDown = option.upsideDown;
    m_paintedOffset = thumbOffset();
    QSlider::paintEvent(event);
}
