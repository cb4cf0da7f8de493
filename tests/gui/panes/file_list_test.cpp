// The file list's geometry and drawing on a real view of a known size, read back from what
// it paints.

#include "tests/support/player_fixture.h"

#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr QRgb kHighlight = qRgb(152, 186, 243);

QStringList entries(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("c:\\music\\track %1.wav").arg(i));
    return list;
}

// The rectangle of all pixels of one colour, if any.
std::optional<QRect> areaOf(const QImage& image, QRgb colour, QRect within = {})
{
    if (within.isNull())
        within = image.rect();
    std::optional<QRect> area;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) == colour)
                area = area ? area->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
    return area;
}

bool hasInk(const QImage& image, QRect within)
{
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

class FileListTest : public testing::Test {
protected:
    // A window of width x height showing count entries, after its initial update and a paint.
    void Show(int count, int width = 600, int height = 400)
    {
        if (m_doc.GetViews().empty())
            m_doc.AddView(&m_view);
        m_doc.m_fileList = entries(count);
        m_view.resize(width, height);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.OnInitialUpdate();
        m_view.RedrawWindow();
        // The scroll bars come and go in the layout pass that follows.
        QCoreApplication::processEvents();
    }

    QImage Grab()
    {
        m_view.RedrawWindow();
        return m_view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    int RowHeight() const { return m_view.m_nRowHeight; }
    int ScrollY() const { return m_view.GetScrollPosition().y; }
    // Where row i of the content appears in the viewport.
    int RowTop(int i) const { return m_view.m_nTopMargin + i * RowHeight() - ScrollY(); }
    int CellHeight() const { return QFontMetrics(m_view.m_fontList.font(), m_view.viewport()).height(); }

    // The entries name no real files: the initial update's test load reports them.
    playertest::MessageBoxRecorder m_boxes;
    CTarveloDoc m_doc;
    CTarveloView m_view;
};

TEST_F(FileListTest, MarginsComeFromTheWindowAndTheRowHeightFromTheContextsFont)
{
    Show(3);
    EXPECT_EQ(m_view.m_nTopMargin, 20) << "a twentieth of 400";
    const int lj = QFontMetrics(m_view.viewport()->font(), m_view.viewport()).height();
    EXPECT_EQ(RowHeight(), lj * 3 / 2) << "\"lj\" in the view's own font, times 1.5";

    m_doc.m_nCurrent = 1;
    std::optional<QRect> cell = areaOf(Grab(), kHighlight);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->left(), 30);
    EXPECT_EQ(cell->top(), 20 + RowHeight());
    EXPECT_EQ(cell->height(), CellHeight());

    // A bigger window: the rows stay where they were, the left margin follows at once.
    m_view.resize(800, 800);
    QCoreApplication::processEvents();
    cell = areaOf(Grab(), kHighlight);
    ASSERT_TRUE(cell);
    EXPECT_EQ(m_view.m_nTopMargin, 20);
    EXPECT_EQ(cell->left(), 40);
    EXPECT_EQ(cell->top(), 20 + RowHeight());
}

TEST_F(FileListTest, ContentIsTheWindowWideAndEveryRowHigh)
{
    const int counts[] = {0, 5, 200, 100000};
    for (int count : counts) {
        SCOPED_TRACE(count);
        Show(count);
        const CSize total = m_view.GetTotalSize();
        EXPECT_EQ(total.cx, 600);
        EXPECT_EQ(total.cy, 2 * 20 + count * RowHeight());
        QScrollBar* vertical = m_view.verticalScrollBar();
        QScrollBar* horizontal = m_view.horizontalScrollBar();
        const bool scrolls = total.cy > 400;
        EXPECT_EQ(vertical->isVisible(), scrolls);
        // The content is as wide as the window, so a vertical bar brings a horizontal one
        // whose range is the vertical bar's width.
        EXPECT_EQ(horizontal->isVisible(), scrolls);
        if (scrolls) {
            EXPECT_EQ(horizontal->maximum(), vertical->width());
            EXPECT_EQ(vertical->pageStep(), total.cy / 10);
            EXPECT_EQ(vertical->singleStep(), total.cy / 10 / 10);
        }
    }
}

TEST_F(FileListTest, FileNameOfIsTheLastComponent)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"c:\\music\\a.wav", "a.wav"},
        {"c:\\a b\\c.d.wav", "c.d.wav"},
        {"a.wav", "a.wav"},
        {"c:", "c:"},
        {"c:\\dir\\", ""},
        {"", ""},
        {"\\x.wav", "x.wav"},
        {"c:/unix/style.wav", "c:/unix/style.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTarveloView::FileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST_F(FileListTest, RowFromPointAndRowsPerPage)
{
    Show(200);
    const int row = RowHeight();
    EXPECT_EQ(m_view.GetRowsPerPage(), 400 / row);
    const struct {
        int y;
        int scroll;
        int expected;
    } cases[] = {
        {20, 0, 0},
        {20 + row - 1, 0, 0},
        {20 + row, 0, 1},
        {0, 0, 0},  // above the first row: the division truncates toward zero
        {-row, 0, -1},
        {5, 3 * row, (5 + 3 * row - 20) / row},
        {399, 10 * row, (399 + 10 * row - 20) / row},
    };
    for (const auto& c : cases) {
        m_view.ScrollToPosition(CPoint{0, c.scroll});
        ASSERT_EQ(ScrollY(), c.scroll);
        EXPECT_EQ(m_view.RowFromPoint(CPoint{123, c.y}), c.expected) << c.y << " at " << c.scroll;
    }
}

TEST_F(FileListTest, EnsureVisibleScrollsOnlyForARowOutOfView)
{
    Show(200);
    const int row = RowHeight();
    const int limit = m_view.verticalScrollBar()->maximum();
    ASSERT_GT(limit, 0);
    const struct {
        const char* name;
        int scroll;
        int index;
        int expected;
    } cases[] = {
        {"fully visible", 0, 3, 0},
        {"fully visible, scrolled", 5 * row, 6, 5 * row},
        {"cut at the bottom", 0, (400 - 20) / row, 20 + (400 - 20) / row * row},
        {"below", 0, 50, 20 + 50 * row},
        {"above", 60 * row, 10, 20 + 10 * row},
        {"among the last", 0, 199, limit},
    };
    for (const auto& c : cases) {
        m_view.ScrollToPosition(CPoint{7, c.scroll});
        m_view.EnsureVisible(c.index);
        EXPECT_EQ(ScrollY(), c.expected) << c.name;
        if (c.expected != c.scroll) {
            EXPECT_EQ(m_view.GetScrollPosition().x, 0) << c.name;
        }
    }
}

TEST_F(FileListTest, EnsureVisibleWaitsForTheFirstInitialUpdate)
{
    m_doc.AddView(&m_view);
    m_doc.m_fileList = entries(200);
    m_view.resize(600, 400);
    m_view.EnsureVisible(150);
    EXPECT_EQ(ScrollY(), 0);
    EXPECT_EQ(m_view.RowFromPoint(CPoint{0, 100}), -1) << "no rows before the first paint";
    EXPECT_EQ(m_view.GetRowsPerPage(), 0);
}

TEST_F(FileListTest, TheWheelScrollsFivePixelsAWholeNotch)
{
    Show(200);
    const struct {
        int from;
        int delta;
        int expected;
    } cases[] = {
        {100, 240, 90}, {100, -240, 110}, {100, 60, 100},   {100, -119, 100},
        {100, 360, 85}, {3, 240, 0},      {100, -120, 105},
    };
    for (const auto& c : cases) {
        m_view.ScrollToPosition(CPoint{0, c.from});
        QWheelEvent wheel(QPointF(50, 50), m_view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.viewport(), &wheel);
        EXPECT_EQ(ScrollY(), c.expected) << c.delta << " from " << c.from;
    }
}

TEST_F(FileListTest, TheCurrentRowsTextCellAloneIsHighlighted)
{
    Show(6);
    m_doc.m_nCurrent = 2;
    QImage image = Grab();
    const std::optional<QRect> cell = areaOf(image, kHighlight);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->top(), RowTop(2));
    EXPECT_EQ(cell->height(), CellHeight());
    const int textWidth =
        QFontMetrics(m_view.m_fontList.font(), m_view.viewport()).horizontalAdvance(QStringLiteral("track 2.wav"));
    EXPECT_EQ(cell->width(), textWidth) << "the cell of the text, not the row";
    EXPECT_EQ(image.pixel(cell->right() + 2, cell->center().y()), qRgb(255, 255, 255));
    EXPECT_TRUE(hasInk(image, *cell)) << "the name is drawn on it";
    for (int i : {0, 1, 3, 5})
        EXPECT_TRUE(hasInk(image, QRect(30, RowTop(i), 300, CellHeight()))) << "row " << i;

    for (LONG nobody : {6, -1, 1000}) {
        m_doc.m_nCurrent = nobody;
        EXPECT_FALSE(areaOf(Grab(), kHighlight)) << nobody;
    }
}

TEST_F(FileListTest, ALongListDrawsTheRowsCutByTheEdgesToo)
{
    Show(100000);
    const int row = RowHeight();
    const int height = m_view.viewport()->height();
    // Row 5000 cut in half by the top edge.
    m_view.ScrollToPosition(CPoint{0, 20 + 5000 * row + row / 2});
    const int firstCut = 5000;
    const int lastShown = (ScrollY() + height - 1 - 20) / row;
    const struct {
        const char* name;
        int current;
        int visibleTop;  // viewport rows where its cell must show
        int visibleBottom;
    } cases[] = {
        {"cut at the top", firstCut, 0, RowTop(firstCut) + CellHeight() - 1},
        {"in the middle", firstCut + 3, RowTop(firstCut + 3), RowTop(firstCut + 3) + CellHeight() - 1},
        {"cut at the bottom", lastShown, RowTop(lastShown), qMin(height - 1, RowTop(lastShown) + CellHeight() - 1)},
    };
    for (const auto& c : cases) {
        m_doc.m_nCurrent = c.current;
        const std::optional<QRect> cell = areaOf(Grab(), kHighlight);
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(cell->top(), c.visibleTop) << c.name;
        EXPECT_EQ(cell->bottom(), c.visibleBottom) << c.name;
        EXPECT_EQ(cell->left(), 30) << c.name;
    }
    const QImage image = Grab();
    for (int i = firstCut + 1; i < lastShown; ++i)
        EXPECT_TRUE(hasInk(image, QRect(30, RowTop(i), 300, row).intersected(image.rect()))) << "row " << i;
    EXPECT_EQ(m_view.GetTotalSize().cy, 40 + 100000 * row) << "every row still counts";
}

TEST_F(FileListTest, APageOfAFinerDeviceShowsTheNamesAtTheirScreenSize)
{
    Show(400);
    m_doc.m_nCurrent = 1;
    const LONG screenRow = RowHeight();
    // A page of 2 x 3 inches at 1200 dots to the inch, as a printer's context draws on it.
    constexpr int kDpi = 1200;
    QImage page(2 * kDpi, 3 * kDpi, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(kDpi / 0.0254));
    page.setDotsPerMeterY(qRound(kDpi / 0.0254));
    page.fill(Qt::white);
    int pageRow = 0;
    {
        QPainter painter(&page);
        pageRow = QFontMetrics(painter.font(), &page).height() * 3 / 2;
        CDC dc(&painter, true);
        m_view.OnDraw(&dc);
    }
    const std::optional<QRect> cell = areaOf(page, kHighlight);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->top(), 20 + pageRow) << "rows from \"lj\" on the page's own context";
    EXPECT_EQ(cell->left(), 600 / 20) << "margins from the view's window";
    const double scale = double(kDpi) / m_view.viewport()->logicalDpiY();
    EXPECT_NEAR(cell->height(), CellHeight() * scale, CellHeight() * scale * 0.1);
    EXPECT_EQ(RowHeight(), screenRow) << "the screen's rows stay";
}

// WCAG's contrast ratio of two colours: 1 (the same) to 21 (black on white).
double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// The application's palette for as long as it lives, the former one given back after.
class ScopedPalette {
public:
    explicit ScopedPalette(const QPalette& palette) : m_old(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ScopedPalette() { QApplication::setPalette(m_old); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette m_old;
};

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, QColor(238, 238, 238));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return dark;
}

// Under a light or a dark desktop palette the names stay readable: the list draws its cells
// in its own colours, the current one and the others, with its own text colour; only the
// pane around the cells follows the palette.
TEST_F(FileListTest, NamesContrastWithTheirCellsUnderLightAndDarkPalettes)
{
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", QApplication::style()->standardPalette()}, {"dark", darkPalette()}};
    for (const auto& p : palettes) {
        SCOPED_TRACE(p.name);
        const ScopedPalette palette(p.palette);
        Show(4);
        m_doc.m_nCurrent = 1;
        const QImage image = Grab();
        const QFontMetrics metrics(m_view.m_fontList.font(), m_view.viewport());
        for (int row = 0; row < 4; ++row) {
            const QRect cell(30, RowTop(row), metrics.horizontalAdvance(QStringLiteral("track %1.wav").arg(row)),
                             CellHeight());
            const QRgb background = image.pixel(cell.topLeft());
            EXPECT_EQ(background, row == 1 ? kHighlight : qRgb(255, 255, 255)) << "row " << row;
            double strongest = 1;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    strongest = std::max(strongest, contrast(image.pixel(x, y), background));
            EXPECT_GE(strongest, 7.0) << "row " << row << ": the text's ink against its cell";
            EXPECT_EQ(image.pixel(cell.right() + 4, cell.center().y()), p.palette.color(QPalette::Base).rgb())
                << "row " << row << ": beside the cell, the pane's own background";
        }
    }
}

}  // namespace
