#include "platform/qt/QtFontSpec.h"

#include <cstdlib>

namespace platform {
namespace {

// Desktop colour roles by system colour index. Captions and borders have no palette
// role of their own: the active ones take the selection colours, the inactive ones mid grey.
constexpr QPalette::ColorRole kSystemRoles[] = {
    QPalette::Button,          // clScrollBar
    QPalette::Window,          // clBackground
    QPalette::Highlight,       // clActiveCaption
    QPalette::Mid,             // clInactiveCaption
    QPalette::Window,          // clMenu
    QPalette::Base,            // clWindow
    QPalette::Mid,             // clWindowFrame
    QPalette::WindowText,      // clMenuText
    QPalette::Text,            // clWindowText
    QPalette::HighlightedText, // clCaptionText
    QPalette::Highlight,       // clActiveBorder
    QPalette::Mid,             // clInactiveBorder
    QPalette::Window,          // clAppWorkSpace
    QPalette::Highlight,       // clHighlight
    QPalette::HighlightedText, // clHighlightText
    QPalette::Button,          // clBtnFace
    QPalette::Dark,            // clBtnShadow
    QPalette::PlaceholderText, // clGrayText
    QPalette::ButtonText,      // clBtnText
    QPalette::WindowText,      // clInactiveCaptionText
    QPalette::Light,           // clBtnHighlight
};

QPalette::ColorRole SystemRole(uint32_t colour)
{
    const uint32_t index = colour - kSystemColourBase;
    return index < std::size(kSystemRoles) ? kSystemRoles[index] : QPalette::Window;
}

} // namespace

QFont ToQFont(const FontSpec& font)
{
    QFont qfont;
    if (!font.face.empty())
        qfont.setFamily(QString::fromStdString(font.face));
    if (font.height != 0)
        qfont.setPixelSize(std::abs(font.height));
    qfont.setBold(font.style & fsBold);
    qfont.setItalic(font.style & fsItalic);
    qfont.setUnderline(font.style & fsUnderline);
    qfont.setStrikeOut(font.style & fsStrikeOut);
    if (font.pitch == fpFixed) {
        qfont.setFixedPitch(true);
        qfont.setStyleHint(QFont::Monospace);
    }
    return qfont;
}

QColor ToQColor(uint32_t colour, const QPalette& palette)
{
    if (IsSystemColour(colour))
        return palette.color(SystemRole(colour));
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace platform
