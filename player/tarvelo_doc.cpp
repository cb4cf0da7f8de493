#include "player/tarvelo_doc.h"

#include "device/info_dlg.h"
#include "player/pcm_block.h"
#include "platform/framework/winapp.h"

#include <cmath>

CTarveloDoc::CTarveloDoc()
{
    if (CWinApp* app = AfxGetApp())
        m_strDirectory =
            app->GetProfileString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:"));

    // Equal temperament from the C below A 440 up to the C an octave above it.
    const double semitone = std::pow(2.0, 1.0 / 12.0);
    m_noteFrequency[0] = 220.0 * semitone * semitone * semitone;
    for (int i = 0; i < 12; ++i)
        m_noteFrequency[i + 1] = semitone * m_noteFrequency[i];
}

CTarveloDoc::~CTarveloDoc()
{
    if (m_hWaveOut) {
        CloseSession(m_hWaveOut, m_waveHeader);
        m_hWaveOut = nullptr;
    } else if (m_waveHeader.lpData) {
        // Loaded but never played: no device holds it.
        freePcmBlock(m_waveHeader.lpData);
        m_waveHeader.lpData = nullptr;
    }
}

CInfoDlg& CTarveloDoc::InfoDialog()
{
    if (!m_infoDlg)
        m_infoDlg = std::make_unique<CInfoDlg>();
    return *m_infoDlg;
}

BOOL CTarveloDoc::OnNewDocument()
{
    // The play list, the session and the settings outlive a new document.
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

void CTarveloDoc::Serialize(CArchive&)
{
    // The player keeps nothing in a document file, in either direction.
}
