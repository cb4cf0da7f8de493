// The play list: built from a directory's *.wav entries or from the files picked in the open
// dialog, in the order they come (never sorted here), and the moves through it.

#include "player/tarvelo_doc.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/random_source.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"
#include "platform/system/file_search.h"
#include "platform/system/name_pattern.h"

namespace {

const QString kWaveFilterName = QStringLiteral("WAVE files");
const QString kWavePattern = QStringLiteral("*.wav");

void ensureVisible(CTarveloView* list, LONG index)
{
    if (list)
        list->EnsureVisible(int(index));
}

QWidget* mainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

}  // namespace

void CTarveloDoc::ScanDirectory(const std::optional<QList<tarvelo::sys::FileEntry>>* everyEntry)
{
    m_fileList.clear();
    // No attribute is tested: a directory whose name matches is listed as well. A search that
    // cannot start gives the empty list.
    std::optional<QList<tarvelo::sys::FileEntry>> searched;
    if (!everyEntry)
        searched = tarvelo::sys::findFiles(m_strDirectory + QStringLiteral("\\") + kWavePattern);
    const std::optional<QList<tarvelo::sys::FileEntry>>& entries = everyEntry ? *everyEntry : searched;
    if (entries) {
        m_fileList.reserve(entries->size());
        // The whole reading is in the search's order already: its matches keep it.
        for (const tarvelo::sys::FileEntry& entry : *entries)
            if (!everyEntry || tarvelo::sys::matchesNamePattern(kWavePattern, entry.name))
                m_fileList.append(entry.path);
    }
    SetCurrent(0);
    if (CTarveloView* list = FindFileListView()) {
        // The renamed file may no longer be listed.
        list->CloseRename();
        list->EnsureVisible(int(m_nCurrent));
        list->RedrawWindow();
    }
}

void CTarveloDoc::OnSelectFiles()
{
    const QString start = !m_fileList.isEmpty() && m_nCurrent >= 0 ? m_fileList.at(m_nCurrent) : QString();
    const std::optional<QStringList> chosen = promptFileNames(mainWindow(), kWaveFilterName, kWavePattern, start);
    if (!chosen || chosen->isEmpty())
        return;
    // Playback goes on: m_nLoaded, m_bPaused and the slider stay as they are.
    m_fileList = *chosen;
    m_nCurrent = 0;
    RedrawAllViews();
}

void CTarveloDoc::SetCurrent(LONG index)
{
    OnStop();
    m_nCurrent = index;
}

void CTarveloDoc::SelectNext()
{
    if (!m_fileList.isEmpty())
        m_nCurrent = LONG((qsizetype(m_nCurrent) + 1) % m_fileList.size());
    ensureVisible(FindFileListView(), m_nCurrent);
}

void CTarveloDoc::SelectPrevious()
{
    if (!m_fileList.isEmpty()) {
        m_nCurrent = m_nCurrent - 1;
        if (m_nCurrent < 0)
            m_nCurrent = LONG(m_fileList.size() - 1);
    }
    ensureVisible(FindFileListView(), m_nCurrent);
}

void CTarveloDoc::OnForward()
{
    SelectNext();
    OnStop();
    RedrawAllViews();
}

void CTarveloDoc::OnBackward()
{
    SelectPrevious();
    OnStop();
    RedrawAllViews();
}

void CTarveloDoc::PickRandomIndex()
{
    if (m_fileList.isEmpty())
        return;
    // Reseeded at every pick, so two picks within one second choose the same entry; a draw
    // reaches only the first 32 768 entries of a longer list.
    tarvelo::RandomSource source{std::uint32_t(tarvelo::currentSeconds())};
    m_nCurrent = LONG(source.next() % m_fileList.size());
}

void CTarveloDoc::OnShuffle()
{
    CAudioControls* panel = FindTransportPanel();
    PickRandomIndex();
    // The captions, m_bPaused and m_nLoaded stay as they were before the pick.
    if (LoadCurrentFile(TRUE) == 0 && StartSession() == 0 && panel)
        panel->StartTimer();
    if (CTarveloView* list = FindFileListView())
        list->setFocus(Qt::OtherFocusReason);
}
