#include "platform/framework/recentfiles.h"

#include "platform/framework/menu.h"
#include "platform/framework/winapp.h"

#include <QAction>

namespace {

const QString kEllipsis = QStringLiteral("...");
constexpr QChar kSeparator = QLatin1Char('\\');

}  // namespace

QString AbbreviatePath(const QString& systemPath, int maxLength)
{
    if (systemPath.size() <= maxLength)
        return systemPath;
    const int nameStart = int(systemPath.lastIndexOf(kSeparator)) + 1;
    const QString name = systemPath.mid(nameStart);
    // The root: the drive and its first separator ("c:\").
    const int firstSeparator = int(systemPath.indexOf(kSeparator));
    if (firstSeparator < 0 || nameStart == 0)
        return name;
    const QString root = systemPath.left(firstSeparator + 1);
    // Drop components from the front until the rest fits behind "c:\...".
    for (int cut = int(systemPath.indexOf(kSeparator, firstSeparator + 1)); cut >= 0 && cut < nameStart;
         cut = int(systemPath.indexOf(kSeparator, cut + 1))) {
        const QString candidate = root + kEllipsis + systemPath.mid(cut);
        if (candidate.size() <= maxLength)
            return candidate;
    }
    return name;
}

CRecentFileList::CRecentFileList(UINT firstCommand, const QString& section, const QString& entryFormat, int size,
                                 int maxDisplayLength)
    : m_nFirstCommand(firstCommand), m_strSection(section), m_strEntryFormat(entryFormat), m_nSize(size),
      m_nMaxDisplayLength(maxDisplayLength)
{}

void CRecentFileList::ReadList()
{
    m_files.clear();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = app->GetProfileString(m_strSection, m_strEntryFormat.arg(i + 1));
        if (!path.isEmpty())
            m_files.append(path);
    }
}

void CRecentFileList::WriteList() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i)
        app->WriteProfileString(m_strSection, m_strEntryFormat.arg(i + 1), m_files.value(i));
}

void CRecentFileList::Add(const QString& systemPath)
{
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files[i].compare(systemPath, Qt::CaseInsensitive) == 0) {
            m_files.removeAt(i);
            break;
        }
    }
    m_files.prepend(systemPath);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::GetDisplayName(int index) const
{
    QString shown = AbbreviatePath(m_files.value(index), m_nMaxDisplayLength);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void CRecentFileList::UpdateMenu(CMenu& popup) const
{
    int position = -1;
    for (int i = popup.GetMenuItemCount() - 1; i >= 0; --i) {
        const UINT id = popup.GetMenuItemID(i);
        if (id >= m_nFirstCommand && id < m_nFirstCommand + UINT(m_nSize)) {
            popup.RemoveMenu(UINT(i), MF_BYPOSITION);
            position = i;
        }
    }
    if (position < 0)
        return;
    if (m_files.isEmpty()) {
        popup.InsertMenu(UINT(position), MF_BYPOSITION | MF_GRAYED, m_nFirstCommand, QStringLiteral("Recent File"));
        return;
    }
    for (int i = 0; i < m_files.size(); ++i)
        popup.InsertMenu(UINT(position + i), MF_BYPOSITION, m_nFirstCommand + UINT(i), GetDisplayName(i));
}
