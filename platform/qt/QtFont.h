// Fonts through Qt: the canvas's font specs as QFonts.
#pragma once

#include "canvas/Canvas.h"

#include <QFont>

namespace platform {
using canvas::FontSpec;


// The QFont the canvas uses for a font spec: the resolved family, the pixel
// height, no anti-aliasing, full hinting and no kerning.
QFont MakeQtFont(const FontSpec& spec);

}  // namespace platform
