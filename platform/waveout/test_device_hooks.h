#pragma once
// How the interface functions reach an installed TestDevice. Internal to this folder.

#include "platform/waveout/session.h"
#include "platform/waveout/test_device.h"

#include <optional>

namespace tarvelo::waveout::detail {

bool testDeviceInstalled();
// Logs a call that reached the installed device, and answers its scripted failure if any.
// Without an installed device: std::nullopt, nothing logged.
std::optional<MMRESULT> interceptTestCall(Call call);
Session::BackendOpener testDeviceOpener();
void adoptTestSession(Session* session);
void forgetTestSession(Session* session);
WAVEOUTCAPSW testDeviceCaps();
UINT testDevicePositionType();
void noteTestSetting(Call call, DWORD value);

// Implemented by the interface: closes, without a word, every session open on the test device.
void closeTestDeviceSessions();

}  // namespace tarvelo::waveout::detail
