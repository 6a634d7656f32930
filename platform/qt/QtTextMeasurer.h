#pragma once
#include "platform/TextMeasurer.h"

#include <QFontMetrics>

class QPaintDevice;

namespace platform {

// Measures with the font metrics of the Qt font that the description maps to, on the
// screen or on a given device (a printer measures in its own pixels).
class QtTextMeasurer final : public TextMeasurer {
public:
    explicit QtTextMeasurer(QPaintDevice* device = nullptr) : device_(device) {}

    int TextWidth(const FontSpec& font, std::string_view text) override;
    int TextHeight(const FontSpec& font, std::string_view text) override;

private:
    QFontMetrics Metrics(const FontSpec& font) const;

    QPaintDevice* device_;
};

} // namespace platform
