// The output session: one buffer on the default device, opened without a callback; its end
// is found by polling the position.

#include "player/tarvelo_doc.h"

#include "player/capability_query.h"
#include "player/fixed_point.h"
#include "player/pcm_block.h"
#include "player/truncate.h"
#include "platform/framework/messagebox.h"

#include <cstdint>
#include <limits>

namespace {

struct CapabilityBit {
    DWORD bit;
    int (CTarveloDoc::*apply)();
};

// The order in which a new session receives its settings.
constexpr CapabilityBit kAppliedSettings[] = {
    {WAVECAPS_PLAYBACKRATE, &CTarveloDoc::ApplyPlaybackRate},
    {WAVECAPS_PITCH, &CTarveloDoc::ApplyPitch},
    {WAVECAPS_VOLUME, &CTarveloDoc::ApplyVolume},
};

// A setting sent as a 16.16 factor, which the device takes only within its range.
struct SpeedSetting {
    const char* name;
    const char* plural;
    MMRESULT (*send)(HWAVEOUT, DWORD);
};

constexpr SpeedSetting kPlaybackRate{"playback rate", "rates", waveOutSetPlaybackRate};
constexpr SpeedSetting kPitch{"pitch", "pitches", waveOutSetPitch};

// As the settings dialogs show a number.
QString settingText(double value)
{
    return QString::number(value, 'g', 6);
}

// The device's own text for a refused value says only that a parameter was wrong: the user is
// told which setting, what was typed, and what would be taken.
int applySpeed(CTarveloDoc& doc, const SpeedSetting& setting, float value)
{
    const MMRESULT result = setting.send(doc.m_hWaveOut, CTarveloDoc::ToFixedPoint(value));
    if (result != MMSYSERR_INVALPARAM)
        return doc.ReportWaveError(result);
    using tarvelo::waveout::kFastestSpeed;
    using tarvelo::waveout::kSlowestSpeed;
    AfxMessageBox(QStringLiteral("The %1 %2 cannot be used: %3 from %4 to %5 can.")
                      .arg(QLatin1String(setting.name), settingText(value), QLatin1String(setting.plural),
                           settingText(kSlowestSpeed / 65536.0), settingText(kFastestSpeed / 65536.0)),
                  MB_OK);
    return -1;
}

// Milliseconds in `count` units at `perSecond` units a second, or -1 without a rate.
LONG unitsToMilliseconds(DWORD count, DWORD perSecond)
{
    if (perSecond == 0)
        return -1;
    return truncateToInt32(static_cast<double>(count) / perSecond * 1000.0);
}

}  // namespace

int CTarveloDoc::StartSession()
{
    // The handle is kept only from a successful open: a failed one leaves no session behind.
    HWAVEOUT opened = nullptr;
    const MMRESULT open = waveOutOpen(&opened, WAVE_MAPPER, &m_waveFormat, 0, 0, CALLBACK_NULL);
    if (ReportWaveError(open))
        return open == MMSYSERR_NODRIVER ? -2 : -1;
    m_hWaveOut = opened;
    if (ReportWaveError(waveOutPrepareHeader(m_hWaveOut, &m_waveHeader, sizeof(WAVEHDR))))
        return -1;
    {
        const CapabilityQuery caps(*this);
        if (!caps.Succeeded())
            return -1;
        // Each setting reports its own failure; the file then plays with the device's own.
        for (const CapabilityBit& setting : kAppliedSettings)
            if (m_pCaps->dwSupport & setting.bit)
                (this->*setting.apply)();
    }
    if (ReportWaveError(waveOutWrite(m_hWaveOut, &m_waveHeader, sizeof(WAVEHDR))))
        return -1;
    RedrawFileList();
    return 0;
}

int CTarveloDoc::CloseSession(HWAVEOUT hWaveOut, WAVEHDR& header)
{
    // A step that fails leaves the device as it is, and the buffer with it: the device may
    // still be reading it.
    if (ReportWaveError(waveOutReset(hWaveOut)))
        return -1;
    if (ReportWaveError(waveOutUnprepareHeader(hWaveOut, &header, sizeof(WAVEHDR))))
        return -1;
    if (ReportWaveError(waveOutClose(hWaveOut)))
        return -1;
    if (header.lpData) {
        freePcmBlock(header.lpData);
        header.lpData = nullptr;
    }
    return 0;
}

void CTarveloDoc::CloseOpenSession()
{
    if (!m_hWaveOut)
        return;
    if (CloseSession(m_hWaveOut, m_waveHeader) != 0)
        m_waveHeader = WAVEHDR{};
    m_hWaveOut = nullptr;
}

LONG CTarveloDoc::GetPlayPosition()
{
    MMTIME time{};
    time.wType = TIME_MS;
    if (ReportWaveError(waveOutGetPosition(m_hWaveOut, &time, sizeof(MMTIME))))
        return -1;

    LONG played = -1;
    switch (time.wType) {
    case TIME_MS:
        played = static_cast<LONG>(time.u.ms);
        break;
    case TIME_SAMPLES:
        played = unitsToMilliseconds(time.u.sample, m_waveFormat.nSamplesPerSec);
        break;
    case TIME_BYTES:
        played = unitsToMilliseconds(time.u.cb, m_waveFormat.nAvgBytesPerSec);
        break;
    default:
        break;
    }
    // A position in units the player cannot convert is no position at all.
    if (played < 0)
        return -1;
    const std::int64_t position = std::int64_t(m_dwPausePosition) + played;
    return static_cast<LONG>(std::min<std::int64_t>(position, std::numeric_limits<LONG>::max()));
}

bool CTarveloDoc::OutputLost()
{
    MMTIME time{};
    time.wType = TIME_MS;
    return m_hWaveOut && waveOutGetPosition(m_hWaveOut, &time, sizeof(MMTIME)) == WAVERR_OUTPUTLOST;
}

int CTarveloDoc::ReportWaveError(MMRESULT code)
{
    if (code == MMSYSERR_NOERROR)
        return 0;
    WCHAR text[MAXERRORLENGTH] = {};
    QString message;
    const MMRESULT lookup = waveOutGetErrorTextW(code, text, MAXERRORLENGTH);
    if (lookup != MMSYSERR_NOERROR && waveOutGetErrorTextW(lookup, text, MAXERRORLENGTH) != MMSYSERR_NOERROR)
        message = QStringLiteral("Unable to specify the cause of error");
    else {
        text[MAXERRORLENGTH - 1] = 0;
        message = QString::fromUtf16(text);
    }
    AfxMessageBox(message, MB_OK);
    return -1;
}

DWORD CTarveloDoc::ToFixedPoint(float x)
{
    return ::ToFixedPoint(x);
}

int CTarveloDoc::ApplyPlaybackRate()
{
    return applySpeed(*this, kPlaybackRate, m_fRate);
}

int CTarveloDoc::ApplyPitch()
{
    return applySpeed(*this, kPitch, m_fPitch);
}

int CTarveloDoc::ApplyVolume()
{
    return ReportWaveError(waveOutSetVolume(m_hWaveOut, (m_wVolumeRight << 16) | m_wVolumeLeft));
}
