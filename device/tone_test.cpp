// The tone test on the document's own session: each tone or melody replaces the session of the
// moment and is left playing; the next close of the document's session ends it.

#include "player/tarvelo_doc.h"

#include "device/device_test_dlg.h"
#include "device/tone_synthesis.h"
#include "player/pcm_block.h"
#include "platform/framework/messagebox.h"

#include <cstdint>
#include <limits>

namespace {

// Fills note k of the buffer with the pulse train of names[k]; a name that is no note rests.
void renderNotes(const CTarveloDoc& doc, const QStringList& names, char* buffer)
{
    for (qsizetype k = 0; k < names.size(); ++k) {
        char* const bytes = buffer + std::size_t(k) * tones::kNoteBytes;
        const int note = tones::NoteIndex(names.at(k));
        if (note >= 0)
            tones::FillPulseTrain(bytes, tones::PeriodOf(doc.m_noteFrequency[note]));
        else
            tones::FillRest(bytes);
    }
}

// Opens the default device for the tones, hands it the rendered buffer (which then belongs to
// the session) and lets it play to its end.
int submitTone(CTarveloDoc& doc, char* buffer, DWORD length)
{
    doc.CloseOpenSession();
    // A buffer that a load left without a session is the document's alone: the tone replaces it.
    if (doc.m_waveHeader.lpData) {
        freePcmBlock(doc.m_waveHeader.lpData);
        doc.m_waveHeader.lpData = nullptr;
    }
    const WAVEFORMATEX format = tones::ToneFormat();
    HWAVEOUT opened = nullptr;
    if (doc.ReportWaveError(waveOutOpen(&opened, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL))) {
        freePcmBlock(buffer);
        return -1;
    }
    doc.m_hWaveOut = opened;
    doc.m_waveHeader = WAVEHDR{};
    doc.m_waveHeader.lpData = buffer;
    doc.m_waveHeader.dwBufferLength = length;
    doc.m_waveHeader.dwLoops = 1;
    if (doc.ReportWaveError(waveOutPrepareHeader(doc.m_hWaveOut, &doc.m_waveHeader, sizeof(WAVEHDR))))
        return -1;
    // A buffer that was not taken stays with the session, for its next close.
    if (doc.ReportWaveError(waveOutWrite(doc.m_hWaveOut, &doc.m_waveHeader, sizeof(WAVEHDR))))
        return -1;
    // The device refuses to close while the buffer plays, so the tone plays to its end and the
    // session stays open. A buffer already played out (an empty one) lets it close: then no
    // session is left to name.
    if (waveOutClose(doc.m_hWaveOut) == MMSYSERR_NOERROR) {
        freePcmBlock(doc.m_waveHeader.lpData);
        doc.m_waveHeader.lpData = nullptr;
        doc.m_hWaveOut = nullptr;
    }
    return 0;
}

}  // namespace

void CTarveloDoc::OnTestDevice()
{
    // No file plays under the tones, and the panel's timer asks no position of them.
    if (m_hWaveOut)
        OnStop();
    CDeviceTest dialog(this);
    dialog.DoModal();
}

int CTarveloDoc::PlayTone(const QString& name)
{
    char* buffer = allocatePcmBlock(tones::kNoteBytes);
    if (!buffer)
        return ReportWaveError(MMSYSERR_NOMEM);
    renderNotes(*this, QStringList{name}, buffer);
    return submitTone(*this, buffer, DWORD(tones::kNoteBytes));
}

int CTarveloDoc::PlayMelody(const QString& melody)
{
    const QStringList names = tones::SplitMelody(melody);
    const std::uint64_t length = std::uint64_t(names.size()) * tones::kNoteBytes;
    char* buffer = length <= std::numeric_limits<DWORD>::max() ? allocatePcmBlock(std::size_t(length)) : nullptr;
    if (!buffer) {
        AfxMessageBox(
            QStringLiteral("The melody of %1 notes is too long to be played: its sound does not fit in memory.")
                .arg(names.size()));
        return -1;
    }
    renderNotes(*this, names, buffer);
    return submitTone(*this, buffer, DWORD(length));
}
