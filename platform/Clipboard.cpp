/*
 * Supplies the fallback clipboard: one shared object whose SetText discards the text.
 */
#include "platform/Clipboard.h"

namespace platform {
namespace {

class DroppingClipboard final : public Clipboard {
public:
    void SetText(const std::string&) override {}
};

} // namespace

Clipboard& NoClipboard()
{
    static DroppingClipboard clipboard;
    return clipboard;
}

} // namespace platform
