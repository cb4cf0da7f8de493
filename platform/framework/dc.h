#pragma once
// A drawing context over QPainter, for the screen and the printer alike: opaque text cells
// in black on a background colour, text extents, and a selected font.

#include "wintypes.h"

#include <QFont>
#include <QString>

class QPainter;

using COLORREF = DWORD;
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

inline constexpr LONG FW_DONTCARE = 0;

struct LOGFONT {
    LONG lfHeight = 0;  // > 0: the cell height in pixels; < 0: the character height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_DONTCARE;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    QString lfFaceName;
};

class CFont {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    const QFont& font() const { return m_font; }
    LONG cellHeight() const { return m_cellHeight; }

private:
    QFont m_font;
    LONG m_cellHeight = 0;
};

class CDC {
public:
    // painter draws on the screen (a widget) or a printer page.
    explicit CDC(QPainter* painter, bool printing = false);
    QPainter* GetPainter() const { return m_painter; }
    BOOL IsPrinting() const { return m_printing; }

    // Returns the font that was selected (null: the context's own default font).
    CFont* SelectObject(CFont* font);
    COLORREF SetBkColor(COLORREF color);
    // The text in black with its top left at (x, y), its cell filled with the background
    // colour first.
    BOOL TextOut(int x, int y, const QString& text);
    // Width and cell height of the text in the selected font.
    CSize GetTextExtent(const QString& text) const;
    // The origin of the drawing, for a scrolled view: logical (0, 0) appears at (x, y).
    void SetViewportOrg(int x, int y);

private:
    QFont currentFont() const;
    QPainter* m_painter;
    bool m_printing;
    CFont* m_font = nullptr;
    QFont m_defaultFont;
    COLORREF m_bkColor = RGB(255, 255, 255);
};
