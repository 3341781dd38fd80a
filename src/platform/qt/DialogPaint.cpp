// Painting and the window icon.
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include "platform/qt/DialogImpl.h"
#include "platform/qt/ResourcePaths.h"

namespace {

// Lends one Paint call's painter to the owner's OnPaint; it holds references only, so it must not
// be kept once OnPaint returns.
class WindowPaintContext : public PaintContext {
  public:
    WindowPaintContext(QPainter& painter, DialogImpl& dialog)
        : m_painter(painter), m_dialog(dialog) {}

    // Returns false with nothing drawn if the control is unknown or the bitmap does not load.
    bool StretchBitmapIntoControl(int bitmapResourceId, int controlId) override {
        const ControlRecord* control = m_dialog.Find(controlId);
        if (!control) return false;
        const QImage bitmap(BitmapResourcePath(bitmapResourceId));
        if (bitmap.isNull()) return false;
        // The client rectangle lies inside the control's frame, if any.
        QRect client = control->widget->geometry();
        if (const auto* frame = qobject_cast<const QFrame*>(control->widget)) {
            // contentsRect counts from the frame's own corner, geometry from the parent's:
            // contents at (2, 2) in a frame at (10, 20) land at (12, 22).
            client = frame->contentsRect().translated(client.topLeft());
        }
        // Keeps the smoothing hint from reaching whatever OnPaint draws next.
        m_painter.save();
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_painter.drawImage(client, bitmap);
        m_painter.restore();
        return true;
    }

  private:
    QPainter& m_painter;
    DialogImpl& m_dialog;
};

}  // namespace

void DialogImpl::Paint(QWidget& surface) {
    QPainter painter(&surface);
    WindowPaintContext context(painter, *this);
    owner.OnPaint(context);
}

// True needs both the call to have run and its step to have reached setWindowIcon.
bool CDialogBase::SetIcon(IconHandle icon, bool /*bigIcon*/) {
    bool ok = false;
    return RunOnWindowThread([&] {
               if (!m_impl->window || !icon) return;
               const QIcon image(IconResourcePath(icon.ResourceId()));
               if (image.isNull()) return;
               m_impl->window->setWindowIcon(image);
               ok = true;
           }) &&
           ok;
}
