#pragma once
// The started player on the test audio device, for the window tests: driven the way a user
// drives it (menu items, panel buttons, Select Files) and read the way a user reads it
// (captions, check marks, the slider). The device's clock moves only when a test says so.
// AppFixture's helpers come with it: MakeFile, Focus, the recorded message boxes (m_messages)
// and the answers of the file dialogs.

#include "tests/support/app_fixture.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"
#include "tests/support/test_device.h"
#include "tests/support/wav_builder.h"

#include <QSlider>
#include <QString>
#include <QStringList>

#include <chrono>

class StartedPlayer : public AppFixture {
protected:
    // Starts the player; the test fails at once unless it comes up with all its panes.
    void SetUp() override;

    // The document and the panes of the main window.
    CTarveloDoc& Doc() const;
    CTarveloView* List() const;
    CAudioControls* Panel() const;
    QSlider* Slider() const;

    // A click on the menu bar's item that carries the command.
    void Menu(UINT command);
    // A click on one of the panel's buttons.
    void Click(UINT buttonId);

    // What the user sees of the transport: the caption of the panel's Play button and of the
    // Play menu's first item, and the check mark of Repeat.
    QString ButtonCaption() const;
    QString MenuCaption() const;
    bool RepeatChecked() const;

    // A file of this length and format on the test drive, its data bytes
    // testsupport::dataByte(0, 1, ...); its system path ("c:\...").
    QString MakeWav(const QString& relativePath, int milliseconds, const testsupport::PcmFormat& format = {});
    // Makes these files the play list through Select Files, entry 0 current.
    void SelectFiles(const QStringList& systemPaths);
    // Sets the play list's fields directly, entry 0 current: nothing stops, nothing is loaded.
    void SetPlayList(const QStringList& systemPaths);
    // count files of lengthMs each (8 kHz mono 8-bit) in c:\music, scanned into the play list.
    void ListFiles(int count, int lengthMs);

    // Moves the device's clock on and waits until the panel's timer has read it (its slider
    // shows the position, or it has acted on the end): for checks of what a running timer does.
    // Fails the test when no tick comes.
    void Hear(std::chrono::milliseconds elapsed);
    // Moves the clock on, then lets ticks pass, for checks that nothing moved (no timer runs,
    // or its ticks must leave something alone).
    void AdvanceAndIdle(std::chrono::milliseconds elapsed);
    // Delivers what is pending; then, while the panel's timer runs, waits for two of its ticks,
    // counted by the position reads they make. Without the timer no tick can come, and nothing
    // is waited for.
    void LetTicksPass();

    static constexpr int kBytesPerSecond = 176400;  // of the default format
    tarvelo::waveout::TestDevice m_device;
};
