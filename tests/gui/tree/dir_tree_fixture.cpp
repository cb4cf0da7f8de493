#include "tests/gui/tree/dir_tree_fixture.h"

#include "player/tarvelo_doc.h"
#include "tests/support/wav_builder.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QTest>

class DirTreeTest::TitleWatch : public QObject {
public:
    explicit TitleWatch(QStringList& titles) : m_titles(titles) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            if (auto* frame = dynamic_cast<CFrameWnd*>(watched))
                m_titles.append(frame->windowTitle());
        return false;
    }

private:
    QStringList& m_titles;
};

void DirTreeTest::SetUp()
{
    AppFixture::SetUp();
    m_titleWatch = new TitleWatch(m_titles);
    qApp->installEventFilter(m_titleWatch);
}

void DirTreeTest::TearDown()
{
    AppFixture::TearDown();
    qApp->removeEventFilter(m_titleWatch);
    delete m_titleWatch;
}

void DirTreeTest::MakeDirs(std::initializer_list<const char*> relativePaths)
{
    for (const char* path : relativePaths)
        ASSERT_TRUE(QDir(m_drive.path()).mkpath(QString::fromUtf8(path))) << path;
}

void DirTreeTest::MakeWav(const QString& relativePath)
{
    MakeFile(relativePath, testsupport::stereoWav(64));
}

QString DirTreeTest::NativeOf(const QString& relativePath) const
{
    return QDir(m_drive.path()).filePath(relativePath);
}

CDirTree* DirTreeTest::Tree() const
{
    return Frame() ? dynamic_cast<CDirTree*>(Document()->FindDirectoryTree()) : nullptr;
}

CTreeCtrl& DirTreeTest::Ctrl() const
{
    return Tree()->GetTreeCtrl();
}

HTREEITEM DirTreeTest::Item(const QString& systemPath) const
{
    HTREEITEM item = nullptr;
    for (const QString& text : systemPath.split(QLatin1Char('\\'))) {
        HTREEITEM child = Ctrl().GetChildItem(item);
        while (child && Ctrl().GetItemText(child) != text)
            child = Ctrl().GetNextSiblingItem(child);
        if (!child)
            return nullptr;
        item = child;
    }
    return item;
}

QStringList DirTreeTest::Children(HTREEITEM item) const
{
    QStringList texts;
    for (HTREEITEM child = Ctrl().GetChildItem(item); child; child = Ctrl().GetNextSiblingItem(child))
        texts.append(Ctrl().GetItemText(child));
    return texts;
}

QString DirTreeTest::SelectedPath() const
{
    const HTREEITEM selected = Ctrl().GetSelectedItem();
    return selected ? CDirTree::GetItemPath(Ctrl(), selected) : QString();
}

std::pair<int, int> DirTreeTest::Images(HTREEITEM item) const
{
    int image = -1;
    int selectedImage = -1;
    Ctrl().GetItemImage(item, image, selectedImage);
    return {image, selectedImage};
}

bool DirTreeTest::Expanded(HTREEITEM item) const
{
    return Ctrl().GetItemState(item, TVIS_EXPANDED) != 0;
}

QPoint DirTreeTest::LabelPoint(HTREEITEM item) const
{
    CRect label;
    EXPECT_TRUE(Ctrl().GetItemRect(item, &label, TRUE));
    return QPoint((label.left + label.right) / 2, (label.top + label.bottom) / 2);
}

void DirTreeTest::Key(Qt::Key key)
{
    QTest::keyClick(Tree(), key);
    QCoreApplication::processEvents();
}

void DirTreeTest::DoubleClick(HTREEITEM item)
{
    QWidget* client = Tree()->viewport();
    const QPoint point = LabelPoint(item);
    QTest::mouseClick(client, Qt::LeftButton, {}, point);
    QMouseEvent second(QEvent::MouseButtonDblClick, point, client->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(client, &second);
    QTest::mouseRelease(client, Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
}
