#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "platform/qt/ControlFactory.h"
#include "platform/qt/DialogAccessibility.h"
#include "platform/qt/DialogImpl.h"
#include "platform/qt/DialogUnits.h"

namespace {

// The smallest dialog font a window is shrunk to on a small screen: below it
// the text stops being readable, and a window that still does not fit keeps
// its title bar on the screen instead.
constexpr double kMinimumFitPointSize = 7.0;
constexpr double kFitStepPointSize = 0.5;

std::optional<QRect>& AvailableAreaOverride() {
    static std::optional<QRect> area;
    return area;
}

// The part of the screen a window may take: without panels and docks.
std::optional<QRect> AvailableArea() {
    if (AvailableAreaOverride()) return AvailableAreaOverride();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return std::nullopt;
}

// The window manager's frame is unknown until the window shows; this is
// room for a title bar and borders as the style draws them.
QMargins ExpectedFrame(const QWidget& window) {
    const QStyle* style = window.style();
    const int border = std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int title =
        std::max(style->pixelMetric(QStyle::PM_TitleBarHeight), window.fontMetrics().height() + 8);
    return QMargins(border, title + border, border, border);
}

QFont TemplateFont(const DialogTemplate& dialogTemplate) {
    // The shell-font flag stands for "the desktop's dialog font": the
    // template's face and size were picked for another desktop.
    if ((dialogTemplate.style & DialogStyle::ShellFont) || !dialogTemplate.fontFace) {
        return QApplication::font();
    }
    return QFont(QString::fromWCharArray(dialogTemplate.fontFace), dialogTemplate.fontPointSize);
}

bool EveryCaptionFits(const std::vector<ControlRecord>& controls,
                      const std::vector<DialogItemTemplate>& items, BaseUnits units, double scale) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int needed = CaptionWidthNeeded(*controls[i].widget);
        if (needed > DluToPixelsX(items[i].rect.cx, units, scale)) return false;
    }
    return true;
}

// The smallest factor at which every caption fits its rectangle. The
// template's widths were made for a narrower font; enlarging all of it by one
// factor keeps its positions and proportions.
double FitScale(const std::vector<ControlRecord>& controls,
                const std::vector<DialogItemTemplate>& items, BaseUnits units) {
    double scale = 1.0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int needed = CaptionWidthNeeded(*controls[i].widget);
        const double exact = items[i].rect.cx * units.x / 4.0;
        if (needed > 0 && exact > 0) scale = std::max(scale, needed / exact);
    }
    // Whole pixels round; step up until the rounded widths fit as well.
    while (!EveryCaptionFits(controls, items, units, scale)) scale *= 1.005;
    return scale;
}

// Where even the smallest font leaves the window taller than the area, the
// template's tallest multi-line box (the output box) gives up `over` pixels
// of its height, down to a few lines, and what stands below it moves up by
// as much, so every other control stays on the screen at its size. Returns
// the height given up.
int GiveUpHeight(const std::vector<ControlRecord>& controls,
                 const std::vector<DialogItemTemplate>& items, int over) {
    std::optional<std::size_t> box;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if ((items[i].style & DialogStyle::MultiLine) &&
            (!box || items[i].rect.cy > items[*box].rect.cy))
            box = i;
    }
    if (!box) return 0;
    QWidget& boxWidget = *controls[*box].widget;
    const QRect was = boxWidget.geometry();
    const int fewLines = 4 * boxWidget.fontMetrics().lineSpacing();
    const int given = std::clamp(over, 0, std::max(0, was.height() - fewLines));
    if (given == 0) return 0;
    boxWidget.setGeometry(was.adjusted(0, 0, 0, -given));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget& widget = *controls[i].widget;
        if (i != *box && widget.y() > was.bottom()) widget.move(widget.x(), widget.y() - given);
    }
    return given;
}

Qt::WindowFlags WindowFlagsFor(std::uint32_t style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & DialogStyle::Caption) flags |= Qt::WindowTitleHint;
    if (style & DialogStyle::SysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & DialogStyle::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

}  // namespace

void DialogImpl::BuildWindow() {
    // Before the first widget: with assistive technology listening, the
    // toolkit describes each widget as it is made (its text, its check
    // state) and keeps that first description, made by its own default for
    // the widget's class.
    InstallDialogAccessibility();
    window = std::make_unique<DialogWindow>(*this);
    window->setWindowFlags(WindowFlagsFor(dialogTemplate.style));
    window->setWindowTitle(QString::fromWCharArray(dialogTemplate.caption));
    window->setFont(TemplateFont(dialogTemplate));

    const std::vector<DialogItemTemplate> items(dialogTemplate.items.begin(),
                                                dialogTemplate.items.end());
    controls.clear();
    QButtonGroup* radioGroup = nullptr;
    for (const DialogItemTemplate& item : items) {
        QWidget* widget = CreateControl(item, window.get());
        controls.push_back(ControlRecord{item.id, item.style, widget, {}});
        // A keyboard group runs from a Group control to the next one; its
        // radio buttons are exclusive among themselves only.
        if (item.style & DialogStyle::Group) radioGroup = nullptr;
        if (item.style & DialogStyle::AutoRadioButton) {
            if (!radioGroup) radioGroup = new QButtonGroup(window.get());
            radioGroup->addButton(qobject_cast<QAbstractButton*>(widget));
        }
    }

    NameControlsAfterTheirTexts(items, controls);

    // On a screen too small for the template at the desktop's font, the
    // dialog font (and with it every dialog unit) shrinks until the window
    // fits, down to a readable minimum; below that the output box gives up
    // height (GiveUpHeight). A window that fits keeps the template's layout.
    const std::optional<QRect> available = AvailableArea();
    QSize client = LayOut(items);
    QFont font = window->font();
    while (available && font.pointSizeF() > kMinimumFitPointSize &&
           !FitsIn(client.grownBy(ExpectedFrame(*window)), available->size())) {
        font.setPointSizeF(std::max(kMinimumFitPointSize, font.pointSizeF() - kFitStepPointSize));
        window->setFont(font);
        client = LayOut(items);
    }
    if (available) {
        const int over = client.grownBy(ExpectedFrame(*window)).height() - available->height();
        if (over > 0) {
            client.setHeight(client.height() - GiveUpHeight(controls, items, over));
            window->setFixedSize(client);
        }
    }

    // Tab order is template order, over the controls that take Tab.
    QWidget* previous = nullptr;
    for (const ControlRecord& control : controls) {
        if (!(control.style & DialogStyle::TabStop)) continue;
        if (previous) QWidget::setTabOrder(previous, control.widget);
        previous = control.widget;
    }

    // Centred in the available area, frame included as far as it can be
    // foreseen; a window taller or wider than the area keeps its title bar
    // and left edge on the screen.
    if (available)
        window->setGeometry(CentredClientArea(client, ExpectedFrame(*window), *available));
}

QSize DialogImpl::LayOut(const std::vector<DialogItemTemplate>& items) {
    const BaseUnits units = MeasureBaseUnits(window->font());
    scale = FitScale(controls, items, units);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls[i].widget->setGeometry(DluToPixels(items[i].rect, units, scale));
    }
    // The template's size is the client area. A modal frame neither resizes
    // nor maximises.
    const QSize client(DluToPixelsX(dialogTemplate.rect.cx, units, scale),
                       DluToPixelsY(dialogTemplate.rect.cy, units, scale));
    window->setFixedSize(client);
    return client;
}

bool FitsIn(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

QRect CentredClientArea(QSize client, QMargins frame, const QRect& available) {
    QRect outer(QPoint(0, 0), client.grownBy(frame));
    outer.moveCenter(available.center());
    if (outer.right() > available.right()) outer.moveRight(available.right());
    if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
    if (outer.left() < available.left()) outer.moveLeft(available.left());
    if (outer.top() < available.top()) outer.moveTop(available.top());
    return outer.marginsRemoved(frame);
}

void SetAvailableScreenAreaForTesting(std::optional<QRect> area) {
    AvailableAreaOverride() = area;
}
