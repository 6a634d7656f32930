#pragma once
#include "foundation/FontSpec.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace platform {

// The Qt font of a font description. The height becomes the pixel size (the
// character height for a negative one, an approximation for a positive cell
// height); the character set has no Qt counterpart and is ignored.
QFont ToQFont(const FontSpec& font);

// The Qt colour of a blue-green-red value; a system colour takes the palette's
// colour of the matching role.
QColor ToQColor(uint32_t colour, const QPalette& palette);

} // namespace platform
