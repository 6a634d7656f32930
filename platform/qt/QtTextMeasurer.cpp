#include "platform/qt/QtTextMeasurer.h"

#include "platform/qt/QtFontSpec.h"

#include <QFontMetrics>

namespace platform {

int QtTextMeasurer::TextWidth(const FontSpec& font, std::string_view text)
{
    const QFontMetrics metrics(ToQFont(font));
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int QtTextMeasurer::TextHeight(const FontSpec& font, std::string_view)
{
    return QFontMetrics(ToQFont(font)).height();
}

} // namespace platform
