#include "platform/qt/QtTextCache.h"

#include "platform/qt/QtFontSpec.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QTransform>

#include <algorithm>

namespace platform {
namespace {

// The parts of a description the Qt font is made from (ToQFont): the colour stays with
// the painter, and the character set has no Qt counterpart.
bool SameQtFont(const FontSpec& a, const FontSpec& b)
{
    return a.face == b.face && a.height == b.height && a.style == b.style && a.pitch == b.pitch;
}

} // namespace

QtTextCache::Font& QtTextCache::FontOf(const FontSpec& spec, const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    if (dpi != dpi_) {
        fonts_.clear();
        Clear();
        dpi_ = dpi;
    }
    const auto found = std::find_if(fonts_.begin(), fonts_.end(),
                                    [&spec](const auto& font) { return SameQtFont(font->spec_, spec); });
    if (found != fonts_.end())
        return **found;
    auto font = std::make_unique<Font>();
    font->spec_ = spec;
    font->font_ = ToQFont(spec);
    // Measured as the painter measures on the device, whose resolution the font takes.
    font->metrics_.emplace(device ? QFontMetrics(font->font_, device) : QFontMetrics(font->font_));
    font->ascent_ = font->metrics_->ascent();
    font->height_ = font->metrics_->height();
    fonts_.push_back(std::move(font));
    return *fonts_.back();
}

const QtTextCache::Line& QtTextCache::LineOf(Font& font, std::string_view text)
{
    if (const auto found = font.lines_.find(text); found != font.lines_.end())
        return found->second;
    if (lines_ >= kMaxLines)
        Clear();
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    Line line;
    line.width = font.metrics_->horizontalAdvance(qtext);
    line.layout.setTextFormat(Qt::PlainText);
    line.layout.setText(qtext);
    line.layout.prepare(QTransform(), font.font_);
    ++lines_;
    ++laidOut_;
    return font.lines_.emplace(std::string(text), std::move(line)).first->second;
}

void QtTextCache::Clear()
{
    for (const auto& font : fonts_)
        font->lines_.clear();
    lines_ = 0;
}

} // namespace platform
