#pragma once
#include "platform/Installed.h"

#include <string>

namespace platform {

// The desktop's clipboard, for plain text. The program's clipboard is the GUI
// library's; tests keep the text in memory.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's content with `text` (bytes of the image's Latin-1 texts).
    virtual void SetText(const std::string& text) = 0;
};

// Drops every text.
Clipboard& NoClipboard();

// The clipboard every core component uses: the program installs the desktop's.
using ClipboardService = Installed<Clipboard, Clipboard, &NoClipboard>;

} // namespace platform
