#pragma once
#include "platform/Clipboard.h"

namespace platform {

// The desktop's clipboard. The texts are the image's Latin-1 bytes, so every byte is
// one character there and back. Needs a QGuiApplication.
class QtClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
};

} // namespace platform
