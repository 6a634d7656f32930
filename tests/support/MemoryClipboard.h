#pragma once
#include "platform/Clipboard.h"

#include <string>
#include <vector>

namespace testing_support {

// Keeps every text put on the clipboard, in order. While alive it is the current clipboard.
class MemoryClipboard final : public platform::Clipboard {
public:
    MemoryClipboard() = default;
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    void SetText(const std::string& text) override { texts.push_back(text); }

    std::vector<std::string> texts;

private:
    platform::ClipboardService::Scoped installed_{*this};
};

} // namespace testing_support
