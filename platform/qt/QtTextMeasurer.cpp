/*
 * Measures UTF-8 text in the Qt font built from a description, using fresh font metrics on each
 * call.
 */
#include "platform/qt/QtTextMeasurer.h"

#include "platform/qt/QtFontSpec.h"

#include <QFontMetrics>

namespace platform {

int QtTextMeasurer::TextWidth(const FontSpec& font, std::string_view text)
{
    return Metrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The text is ignored: every line in a font has that font's height.
int QtTextMeasurer::TextHeight(const FontSpec& font, std::string_view)
{
    return Metrics(font).height();
}

QFontMetrics QtTextMeasurer::Metrics(const FontSpec& font) const
{
    // Without a device the metrics are the screen's.
    return device_ ? QFontMetrics(ToQFont(font), device_) : QFontMetrics(ToQFont(font));
}

} // namespace platform
