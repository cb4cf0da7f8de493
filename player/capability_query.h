#pragma once
// The capability record of the default output, held in the document's m_pCaps for the
// length of one operation. The block is taken when the query is made and released, with
// m_pCaps back to null, when the query goes out of scope, on every way out of the operation.

#include "platform/waveout/waveout.h"

class CTarveloDoc;

class CapabilityQuery {
public:
    // Asks the default output for its record; a failure has been reported to the user.
    explicit CapabilityQuery(CTarveloDoc& document);
    ~CapabilityQuery();
    CapabilityQuery(const CapabilityQuery&) = delete;
    CapabilityQuery& operator=(const CapabilityQuery&) = delete;

    // True when the device answered: the document's m_pCaps then holds its record.
    bool Succeeded() const { return m_bSucceeded; }

private:
    WAVEOUTCAPSW*& m_pCaps;
    bool m_bSucceeded = false;
};
