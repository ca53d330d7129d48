// The small pictures of the side toolbar's buttons, drawn at run time.
#pragma once

#include <QIcon>

enum class Glyph { ParameterFile, Open, Save, Formulas, Colors, Parameters, XYSize, Zoom, Stop, Reset, About };

QIcon GlyphIcon(Glyph glyph);
