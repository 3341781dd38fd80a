// Dialog units to pixels, the way a dialog manager converts them: the
// horizontal base unit is the font's average character width (taken over the
// 52 letters A-Z and a-z), the vertical one the font's height; a dialog unit
// is a quarter of the first and an eighth of the second.
#pragma once

#include <QRect>

#include "platform/dialog/DialogTemplate.h"

class QFont;

struct BaseUnits {
    int x;
    int y;
};

BaseUnits MeasureBaseUnits(const QFont& font);

// scale enlarges the whole template by one factor (1 leaves it as it is).
int DluToPixelsX(int dlu, BaseUnits units, double scale);
int DluToPixelsY(int dlu, BaseUnits units, double scale);
QRect DluToPixels(const DialogRect& rect, BaseUnits units, double scale);
