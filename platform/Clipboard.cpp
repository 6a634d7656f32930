#include "platform/Clipboard.h"

namespace platform {
namespace {

class NoClipboard final : public Clipboard {
public:
    void SetText(const std::string&) override {}
};

NoClipboard gNoClipboard;
Clipboard* gCurrentClipboard = &gNoClipboard;

} // namespace

Clipboard& CurrentClipboard() { return *gCurrentClipboard; }
void SetClipboard(Clipboard* clipboard) { gCurrentClipboard = clipboard ? clipboard : &gNoClipboard; }

} // namespace platform
