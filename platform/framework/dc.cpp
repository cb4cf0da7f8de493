#include "platform/framework/dc.h"

#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace {

QColor toColor(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    QFont font(logFont->lfFaceName);
    font.setItalic(logFont->lfItalic != 0);
    font.setUnderline(logFont->lfUnderline != 0);
    font.setStrikeOut(logFont->lfStrikeOut != 0);
    if (logFont->lfWeight != FW_DONTCARE)
        font.setWeight(QFont::Weight(qBound(100, int(logFont->lfWeight), 900)));
    const LONG height = logFont->lfHeight;
    if (height < 0) {
        font.setPixelSize(int(-height));
    } else if (height > 0) {
        // A positive height is the whole cell, leading included: find the pixel size whose
        // line height matches it.
        font.setPixelSize(int(height));
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height)
            font.setPixelSize(qMax(1, int(height * height / cell)));
    }
    m_font = font;
    m_cellHeight = height > 0 ? height : QFontMetrics(font).height();
    return TRUE;
}

CDC::CDC(QPainter* painter, bool printing) : m_painter(painter), m_printing(printing)
{
    if (painter)
        m_defaultFont = painter->font();
}

QFont CDC::currentFont() const
{
    return m_font ? m_font->font() : m_defaultFont;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* previous = std::exchange(m_font, font);
    if (m_painter)
        m_painter->setFont(currentFont());
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

CSize CDC::GetTextExtent(const QString& text) const
{
    const QFontMetrics metrics(currentFont(), m_painter ? m_painter->device() : nullptr);
    return CSize{metrics.horizontalAdvance(text), metrics.height()};
}

BOOL CDC::TextOut(int x, int y, const QString& text)
{
    if (!m_painter)
        return FALSE;
    m_painter->setFont(currentFont());
    const QFontMetrics metrics(currentFont(), m_painter->device());
    m_painter->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), toColor(m_bkColor));
    m_painter->setPen(Qt::black);
    m_painter->drawText(QPoint(x, y + metrics.ascent()), text);
    return TRUE;
}

void CDC::SetViewportOrg(int x, int y)
{
    if (!m_painter)
        return;
    m_painter->resetTransform();
    m_painter->translate(x, y);
}
