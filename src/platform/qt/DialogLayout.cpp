#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/qt/ControlFactory.h"
#include "platform/qt/DialogImpl.h"
#include "platform/qt/DialogUnits.h"

namespace {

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

Qt::WindowFlags WindowFlagsFor(std::uint32_t style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & DialogStyle::Caption) flags |= Qt::WindowTitleHint;
    if (style & DialogStyle::SysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & DialogStyle::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

}  // namespace

void DialogImpl::BuildWindow() {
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

    // Tab order is template order, over the controls that take Tab.
    QWidget* previous = nullptr;
    for (const ControlRecord& control : controls) {
        if (!(control.style & DialogStyle::TabStop)) continue;
        if (previous) QWidget::setTabOrder(previous, control.widget);
        previous = control.widget;
    }

    // Centred on the screen. The frame's size is the window manager's
    // business and unknown until the window shows, so the client area is
    // what is centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), client);
        area.moveCenter(screen->availableGeometry().center());
        window->setGeometry(area);
    }
}
