// The commands the document handles: the transport and play-list commands from the menu bar,
// the file list's popup menu and the transport panel's buttons, and the device tools.

#include "player/tarvelo_doc.h"

#include "res/resource_ids.h"

#include <span>

namespace {

constexpr CommandEntry<CTarveloDoc> kDocumentCommands[] = {
    {ID_PLAY_SHUFFLE, &CTarveloDoc::OnShuffle},
    {ID_DATA_SELECTFILES, &CTarveloDoc::OnSelectFiles},
    {ID_PLAY_FORWARD, &CTarveloDoc::OnForward},
    {ID_PLAY_BACKWARD, &CTarveloDoc::OnBackward},
    {ID_PLAY_STOP, &CTarveloDoc::OnStop},
    {ID_PLAY_PLAY, &CTarveloDoc::OnPlay},
    {ID_POPUPFILE_PLAY, &CTarveloDoc::OnPlay},
    {ID_POPUPFILE_STOP, &CTarveloDoc::OnStop},
    {IDC_REWIND, &CTarveloDoc::OnStop},
    {IDC_PLAY, &CTarveloDoc::OnPlay},
    {IDC_BACKWARD, &CTarveloDoc::OnBackward},
    {IDC_RANDOMPICK, &CTarveloDoc::OnShuffle},
    {IDC_FORWARD, &CTarveloDoc::OnForward},
    {ID_PLAY_REPEAT, &CTarveloDoc::OnRepeat},
    {ID_OPTIONS_SETSPEED, &CTarveloDoc::OnSetSpeed},
    {ID_HELP_DRIVERINFORMATION, &CTarveloDoc::OnDriverInformation},
    {ID_OPTIONS_SETPITCH, &CTarveloDoc::OnSetPitch},
    {ID_OPTIONS_SETVOLUME, &CTarveloDoc::OnSetVolume},
    {ID_HELP_TESTDEVICE, &CTarveloDoc::OnTestDevice},
    {ID_OPTIONS_SETEXTERNALCOMMANDPATH, &CTarveloDoc::OnSetExternalCommandPath},
};

}  // namespace

bool CTarveloDoc::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CTarveloDoc>(*this, kDocumentCommands, nID, run);
}
