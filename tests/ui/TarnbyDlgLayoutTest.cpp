// The main window's layout: the template's rectangles in pixels, and every
// caption in full at any font.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

#include "CaseName.h"
#include "TarnbyDlgFixture.h"
#include "platform/qt/DialogUnits.h"
#include "res/TarnbyDialogTemplate.h"

namespace {

// How much of a control's width the style leaves for its caption, measured
// through the style as it draws, not through the code that laid it out.
int CaptionRoom(QWidget* widget) {
    QStyle* style = widget->style();
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    }
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    return widget->contentsRect().width();
}

QString Caption(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    return {};
}

void ExpectEveryCaptionFits(const CDialogBase& dlg) {
    int captions = 0;
    for (const DialogItemTemplate& item : kTarnbyDialogTemplate.items) {
        if (item.id == IDC_STATIC) continue;
        QWidget* widget = DialogItemWidget(dlg, item.id);
        const QString caption = Caption(widget);
        if (caption.isEmpty()) continue;
        ++captions;
        const int needed = widget->fontMetrics().horizontalAdvance(caption);
        EXPECT_LE(needed, CaptionRoom(widget)) << caption.toStdString() << " is clipped";
    }
    // Texts the program never addresses: check them through the window.
    for (QLabel* label : DialogWindowWidget(dlg)->findChildren<QLabel*>()) {
        ++captions;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString() << " is clipped";
    }
    EXPECT_GE(captions, 20);
}

TEST_F(TarnbyDlgTest, NoCaptionIsWiderThanItsControl) {
    ExpectEveryCaptionFits(*dlg);
}

// The same at larger and smaller desktop fonts.
class FontSizeTest : public GuiTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        saved = QApplication::font();
        QFont font = saved;
        font.setPointSize(GetParam());
        QApplication::setFont(font);
    }
    void TearDown() override {
        QApplication::setFont(saved);
        GuiTest::TearDown();
    }
    QFont saved;
};

TEST_P(FontSizeTest, CaptionsFitAndProportionsHold) {
    CTarnbyDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ExpectEveryCaptionFits(dlg);

    // One factor for the whole template: a horizontal dialog unit stays half
    // as wide as a vertical one is high times the font's height-to-width
    // ratio, as the base units make it.
    QWidget* window = DialogWindowWidget(dlg);
    const QFontMetrics metrics(window->font());
    const double baseX =
        (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 +
         1) /
        2;
    const double baseY = metrics.height();
    const double pxPerDluX = window->width() / 320.0;
    const double pxPerDluY = window->height() / 320.0;
    EXPECT_NEAR(pxPerDluX / pxPerDluY, (baseX / 4) / (baseY / 8), 0.01);
    EXPECT_GE(DialogTemplateScale(dlg), 1.0);
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(PointSizes, FontSizeTest, ::testing::Values(7, 9, 12, 16),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return std::to_string(row.param) + "pt";
                         });

// The conversion pinned in pixels for the base units of the classic 8-point
// dialog font at 96 dpi (6 x 13): a quarter of 6 and an eighth of 13 per
// dialog unit, each of x, y, width and height rounded on its own, halves
// away from zero, as a dialog manager places a control.
struct PixelCase {
    const char* name;
    DialogRect dialogUnits;
    double scale;
    QRect pixels;
};

class PinnedPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PinnedPixels, ClassicBaseUnits) {
    EXPECT_EQ(DluToPixels(GetParam().dialogUnits, BaseUnits{6, 13}, GetParam().scale),
              GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, PinnedPixels,
    ::testing::Values(
        // 260 * 6 / 4 = 390, 11 * 13 / 8 = 17.875, 50 * 6 / 4 = 75, 40 * 13 / 8 = 65
        PixelCase{"WhoisButton", {260, 11, 50, 40}, 1.0, QRect(390, 18, 75, 65)},
        // 7.5 rounds up; 102.375 and 276.25 round down
        PixelCase{"OutputBox", {5, 63, 310, 170}, 1.0, QRect(8, 102, 465, 276)},
        // 115.5 and 22.75 round up
        PixelCase{"ServerList", {77, 40, 132, 14}, 1.0, QRect(116, 65, 198, 23)},
        // 286.5, 456.625 and 45.5 round up
        PixelCase{"LogoFrame", {191, 281, 64, 28}, 1.0, QRect(287, 457, 96, 46)},
        PixelCase{"WholeWindow", {0, 0, 320, 320}, 1.0, QRect(0, 0, 480, 520)},
        // Enlarged by 1.25: 487.5, 22.34, 93.75, 81.25
        PixelCase{"WhoisButtonEnlarged", {260, 11, 50, 40}, 1.25, QRect(488, 22, 94, 81)}),
    CaseName());

// Spot checks of the conversion: x, width from the horizontal base unit,
// y, height from the vertical one, all by the template's one factor.
TEST_F(TarnbyDlgTest, ControlsSitWhereTheTemplatePutsThem) {
    QWidget* window = DialogWindowWidget(*dlg);
    const QFontMetrics metrics(window->font());
    const int baseX =
        (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 +
         1) /
        2;
    const int baseY = metrics.height();
    const double scale = DialogTemplateScale(*dlg);
    auto px = [&](int dlu, int base, int per) {
        return static_cast<int>(std::lround(dlu * base * scale / per));
    };
    struct Spot {
        int id;
        int x, y, cx, cy;
    };
    for (const Spot& spot :
         {Spot{IDC_BUTTON_WHOIS, 260, 11, 50, 40}, Spot{IDC_EDIT_RESULT, 5, 63, 310, 170},
          Spot{IDC_COMBO_SERVER, 77, 40, 132, 14}, Spot{IDC_STATIC_LOGO, 191, 281, 64, 28}}) {
        SCOPED_TRACE(::testing::Message() << "control " << spot.id);
        EXPECT_EQ(DialogItemWidget(*dlg, spot.id)->geometry(),
                  QRect(px(spot.x, baseX, 4), px(spot.y, baseY, 8), px(spot.cx, baseX, 4),
                        px(spot.cy, baseY, 8)));
    }
    EXPECT_EQ(window->size(), QSize(px(320, baseX, 4), px(320, baseY, 8)));

    // What the template lines up stays lined up: the right edges of the
    // query box, "Recuse" and the quick-launch field; the three output
    // buttons share a width and a spacing.
    auto right = [&](int id) { return DialogItemWidget(*dlg, id)->geometry().right(); };
    EXPECT_NEAR(right(IDC_EDIT_QUERY), right(IDC_CHECK_RECURSE), 1);
    EXPECT_NEAR(right(IDC_EDIT_QUERY), right(IDC_EDIT_QUICKURL), 1);
    const QRect clear = DialogItemWidget(*dlg, IDC_BUTTON_CLEAR)->geometry();
    const QRect copy = DialogItemWidget(*dlg, IDC_BUTTON_COPY)->geometry();
    const QRect save = DialogItemWidget(*dlg, IDC_BUTTON_SAVE)->geometry();
    EXPECT_EQ(clear.width(), save.width());
    EXPECT_NEAR(copy.x() - clear.x(), save.x() - copy.x(), 1);
}

}  // namespace
