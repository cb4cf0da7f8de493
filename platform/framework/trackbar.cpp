#include "platform/framework/trackbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

QRect Trackbar::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void Trackbar::sliderChange(SliderChange change)
{
    // The style draws the groove's fill up to the thumb, so a thumb in the same place is the
    // same picture. Range and orientation changes, and the first paint, always repaint.
    if (change == SliderValueChange && !m_paintedThumb.isNull() && thumbRect() == m_paintedThumb)
        return;
    QSlider::sliderChange(change);
}

void Trackbar::paintEvent(QPaintEvent* event)
{
    m_paintedThumb = thumbRect();
    QSlider::paintEvent(event);
}
