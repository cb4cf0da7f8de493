#pragma once
// The started player with the test audio device, and short WAV files of a known length in a
// directory of the test drive.

#include "tests/support/app_fixture.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"
#include "tests/support/test_device.h"

#include <QSlider>

#include <memory>

class PanesFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the player; false (with a failure) when it does not come up with its panes.
    bool StartPlayer();
    // The document, null before the start.
    CTarveloDoc* Doc() const;
    CTarveloView* List() const;
    CAudioControls* Panel() const;
    QSlider* Slider() const;
    QString PlayCaption() const;

    // count files of lengthMs each (8 kHz mono 8-bit) in c:\music, scanned into the play list.
    void ListFiles(int count, int lengthMs);

    std::unique_ptr<tarvelo::waveout::TestDevice> m_device;
};
