#pragma once
// The recent-file list: most recent first, kept in the settings store, shown in the File
// menu in place of its "Recent File" item.

#include "wintypes.h"

#include <QString>
#include <QStringList>

class CMenu;

// The path shortened to at most maxLength characters: the drive and the file name stay, the
// components between give way to "..." from the front. A name that alone is too long is
// shown whole.
QString AbbreviatePath(const QString& systemPath, int maxLength);

class CRecentFileList {
public:
    CRecentFileList(UINT firstCommand, const QString& section, const QString& entryFormat, int size,
                    int maxDisplayLength);
    void ReadList();
    void WriteList() const;
    // To the front; a path already in the list moves there (paths compare without regard to case).
    void Add(const QString& systemPath);
    void Remove(int index);
    int GetCount() const { return int(m_files.size()); }
    QString operator[](int index) const { return m_files.value(index); }
    // "&1 c:\...\a.wav": the menu text of entry index.
    QString GetDisplayName(int index) const;
    // Replaces the popup's recent-file items (or its placeholder) with the list.
    void UpdateMenu(CMenu& popup) const;

private:
    UINT m_nFirstCommand;
    QString m_strSection;
    QString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    QStringList m_files;
};
