#include "player/capability_query.h"

#include "player/tarvelo_doc.h"

#include <cstdlib>

CapabilityQuery::CapabilityQuery(CTarveloDoc& document) : m_pCaps(document.m_pCaps)
{
    // Zero-filled, so that fields a device leaves alone read as nothing offered.
    m_pCaps = static_cast<WAVEOUTCAPSW*>(std::calloc(1, sizeof(WAVEOUTCAPSW)));
    if (!m_pCaps) {
        document.ReportWaveError(MMSYSERR_NOMEM);
        return;
    }
    m_bSucceeded = document.ReportWaveError(waveOutGetDevCapsW(WAVE_MAPPER, m_pCaps, sizeof(WAVEOUTCAPSW))) == 0;
}

CapabilityQuery::~CapabilityQuery()
{
    std::free(m_pCaps);
    m_pCaps = nullptr;
}
