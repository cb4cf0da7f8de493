#pragma once
// A started player on the test device, a WAV file to play, and a way to act in the modal
// dialog that a command opens.

#include "tests/support/modal_dialog.h"
#include "tests/support/started_player.h"

#include <functional>

class DeviceDialogTest : public StartedPlayer {
protected:
    // A 44.1 kHz 16-bit stereo file of this length, made the whole play list.
    void PlayListOfOne(int milliseconds = 1000) { SetPlayList({MakeWav(QStringLiteral("one.wav"), milliseconds)}); }

    // Runs the command and acts in the modal dialog it opens; false when it opened none.
    bool WithDialog(UINT command, const std::function<void(QDialog&)>& inDialog)
    {
        return WithModalDialog(Frame(), command, inDialog);
    }
};
