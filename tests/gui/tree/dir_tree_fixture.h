#pragma once
// The started player with directories of the test's own on its drive "c:", and the tree
// read as a user reads it: items by path, their children, the selection.

#include "tests/support/app_fixture.h"

#include "panes/dir_tree.h"

#include <QPoint>
#include <QStringList>

#include <initializer_list>

class DirTreeTest : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Directories (relative, with '/') and small WAV files on the drive.
    void MakeDirs(std::initializer_list<const char*> relativePaths);
    void MakeWav(const QString& relativePath);
    QString NativeOf(const QString& relativePath) const;

    CDirTree* Tree() const;
    CTreeCtrl& Ctrl() const;
    // The item of a listed path ("c:\Music"), or null.
    HTREEITEM Item(const QString& systemPath) const;
    QStringList Children(HTREEITEM item) const;
    QString SelectedPath() const;
    std::pair<int, int> Images(HTREEITEM item) const;
    bool Expanded(HTREEITEM item) const;
    // The middle of the item's label, in the tree's client coordinates.
    QPoint LabelPoint(HTREEITEM item) const;
    void Key(Qt::Key key);
    // A double-click on the item's label as the window system gives it: press, release, the
    // second press as the double-click, release.
    void DoubleClick(HTREEITEM item);

    // Every title the main window has had, in order.
    QStringList m_titles;

private:
    class TitleWatch;
    TitleWatch* m_titleWatch = nullptr;
};
