#pragma once
// The started player on the test audio device, driven the way a user drives it: menu items
// and panel buttons, and read the way a user reads it: captions, check marks, the slider.

#include "tests/support/app_fixture.h"

#include "tests/support/test_device.h"

#include <QString>
#include <QStringList>

#include <chrono>

class CTarveloDoc;
class CAudioControls;
class CTarveloView;
class QSlider;

class PlayerWindowTest : public AppFixture {
protected:
    void SetUp() override;

    CTarveloDoc& Doc() const;
    CAudioControls* Panel() const;
    CTarveloView* List() const;
    QSlider* Slider() const;

    // A click on the menu bar's item that carries the command.
    void Menu(UINT command);
    // A click on one of the panel's buttons.
    void Click(UINT buttonId);

    // What the user sees of the transport: the panel's button 1002, the menu's item 144.
    QString ButtonCaption() const;
    QString MenuCaption() const;
    bool RepeatChecked() const;

    // A 44.1 kHz 16-bit stereo file on the test drive whose data bytes are
    // playertest::dataByte(0, 1, ...); its system path.
    QString MakeWav(const QString& name, int milliseconds);
    // Makes these files the play list through Select Files, entry 0 current.
    void SelectFiles(const QStringList& systemPaths);

    // Lets the clock of the device run and the panel's timer see it.
    void Hear(std::chrono::milliseconds elapsed);

    static constexpr int kBytesPerSecond = 176400;
    tarvelo::waveout::TestDevice m_device;
};
