/*
 * Measures a font once into base units, then scales and rounds each dialog coordinate from them.
 */
#include "platform/qt/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>

// Integer division does the rounding: 390 pixels give 390 / 26 = 15, then 16 / 2 = 8 for an
// average of 7.5.
BaseUnits MeasureBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounded average of the 52 letters, in whole pixels as a dialog manager
    // has it.
    return BaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

int DluToPixelsX(int dlu, BaseUnits units, double scale) {
    // Rounds once, after scaling: 50 units at x = 7 and scale 1 are 87.5, so 88.
    return static_cast<int>(std::lround(dlu * units.x * scale / 4.0));
}

int DluToPixelsY(int dlu, BaseUnits units, double scale) {
    return static_cast<int>(std::lround(dlu * units.y * scale / 8.0));
}

QRect DluToPixels(const DialogRect& rect, BaseUnits units, double scale) {
    return QRect(DluToPixelsX(rect.x, units, scale), DluToPixelsY(rect.y, units, scale),
                 DluToPixelsX(rect.cx, units, scale), DluToPixelsY(rect.cy, units, scale));
}
