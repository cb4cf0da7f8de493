// The commands the document handles. Each entry is added with its handler.

#include "player/tarvelo_doc.h"

#include <array>
#include <span>

namespace {

constexpr std::array<CommandEntry<CTarveloDoc>, 0> kDocumentCommands{};

}  // namespace

bool CTarveloDoc::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CTarveloDoc>(*this, kDocumentCommands, nID, run);
}
