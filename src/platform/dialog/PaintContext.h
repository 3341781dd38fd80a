// What a dialog's OnPaint may draw while the window paints itself. Drawing
// happens on the window's surface under the controls, so a frame control
// without a background shows what is painted into its rectangle.
#pragma once

class PaintContext {
  public:
    virtual ~PaintContext() = default;

    // Draws the bitmap resource stretched to exactly the client rectangle of
    // the control (inside its frame), smoothing as it scales. False when the
    // bitmap cannot be loaded or there is no such control.
    virtual bool StretchBitmapIntoControl(int bitmapResourceId, int controlId) = 0;
};
