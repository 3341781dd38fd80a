// The main window on screens of every size: it shrinks its font to fit the
// available area, never below 7 pt, opens centred, and never with its title
// bar off the screen.
#include <QFont>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TarnbyDlgFixture.h"

namespace {

struct AreaCase {
    const char* name;
    // The available area as fractions of the window's size at the desktop's
    // font, and where it starts (a panel on the left or at the top).
    double widthFactor;
    double heightFactor;
    QPoint origin;
    enum { Unchanged, Shrunk, Smallest } font;
};

class ScreenFit : public GuiTest, public ::testing::WithParamInterface<AreaCase> {
  protected:
    void TearDown() override {
        SetAvailableScreenAreaForTesting(std::nullopt);
        GuiTest::TearDown();
    }

    // The client size at the desktop's font, where nothing has to shrink.
    static QSize NaturalSize() {
        SetAvailableScreenAreaForTesting(QRect(0, 0, 20000, 20000));
        CTarnbyDlg dlg;
        EXPECT_TRUE(dlg.Create());
        const QSize size = DialogWindowWidget(dlg)->size();
        dlg.DestroyWindow();
        return size;
    }
};

TEST_P(ScreenFit, WindowFitsOrKeepsItsTitleBarOnTheScreen) {
    const QSize natural = NaturalSize();
    const AreaCase& row = GetParam();
    const QRect area(row.origin, QSize(static_cast<int>(natural.width() * row.widthFactor),
                                       static_cast<int>(natural.height() * row.heightFactor)));
    SetAvailableScreenAreaForTesting(area);
    CTarnbyDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QWidget* window = DialogWindowWidget(dlg);
    const QRect client = window->geometry();
    const double desktopPoints = QApplication::font().pointSizeF();
    const double points = window->font().pointSizeF();

    // Fixed size: no resizing and no maximising, at any font.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // Room for the title bar above the client area, inside the area.
    EXPECT_GT(client.top(), area.top());
    EXPECT_GE(client.left(), area.left());

    switch (row.font) {
        case AreaCase::Unchanged:
            EXPECT_DOUBLE_EQ(points, desktopPoints);
            break;
        case AreaCase::Shrunk:
            EXPECT_LT(points, desktopPoints);
            EXPECT_GT(points, 7.0);
            break;
        case AreaCase::Smallest:
            EXPECT_DOUBLE_EQ(points, 7.0);
            break;
    }
    if (row.font != AreaCase::Smallest) {
        // The whole window is inside the area, centred across it.
        EXPECT_TRUE(area.contains(client))
            << client.x() << "," << client.y() << " " << client.width() << "x" << client.height();
        EXPECT_NEAR(client.center().x(), area.center().x(), 1);
        EXPECT_LT(client.size().width(), area.width());
    }
    // The output box keeps its fixed font at the dialog's size.
    EXPECT_DOUBLE_EQ(DialogItemWidget(dlg, IDC_EDIT_RESULT)->font().pointSizeF(), points);
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ScreenFit,
    ::testing::Values(
        AreaCase{"Roomy", 2.0, 2.0, QPoint(0, 0), AreaCase::Unchanged},
        AreaCase{"RoomyBesideAPanel", 1.5, 1.5, QPoint(64, 32), AreaCase::Unchanged},
        AreaCase{"SlightlyTooShort", 1.5, 0.95, QPoint(0, 0), AreaCase::Shrunk},
        AreaCase{"SlightlyTooNarrowBelowAPanel", 0.95, 1.5, QPoint(0, 40), AreaCase::Shrunk},
        AreaCase{"FarTooSmall", 0.3, 0.3, QPoint(0, 0), AreaCase::Smallest},
        AreaCase{"FarTooSmallBesideAPanel", 0.3, 0.3, QPoint(48, 24), AreaCase::Smallest}),
    CaseName{});

// Every control's rectangle in the client area, by template order.
std::vector<QRect> ControlRects(CTarnbyDlg& dlg) {
    std::vector<QRect> rects;
    for (QWidget* child :
         DialogWindowWidget(dlg)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        rects.push_back(child->geometry());
    }
    return rects;
}

class ShortArea : public ScreenFit {};

// A roomy area leaves the layout the template gives, to the pixel: the
// height step below never comes into play.
TEST_F(ShortArea, RoomyAreaKeepsEveryRectangleOfTheTemplate) {
    SetAvailableScreenAreaForTesting(QRect(0, 0, 20000, 20000));
    CTarnbyDlg wide;
    ASSERT_TRUE(wide.Create());
    const std::vector<QRect> natural = ControlRects(wide);
    const QSize naturalSize = DialogWindowWidget(wide)->size();
    wide.DestroyWindow();

    SetAvailableScreenAreaForTesting(
        QRect(0, 0, naturalSize.width() + 40, naturalSize.height() + 80));
    CTarnbyDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(DialogWindowWidget(dlg)->size(), naturalSize);
    EXPECT_EQ(ControlRects(dlg), natural);
    dlg.DestroyWindow();
}

// An area too short even at 7 pt (1280 x 720 at 150 % leaves 853 x 480):
// the output box gives up height, everything below it moves up by as much,
// and the whole window is inside the area with every control in it.
TEST_F(ShortArea, OutputBoxGivesUpHeightSoEveryControlStaysOnTheScreen) {
    // The window at 7 pt, whole: in an area too narrow for any font but
    // tall enough.
    SetAvailableScreenAreaForTesting(QRect(0, 0, 100, 20000));
    CTarnbyDlg tall;
    ASSERT_TRUE(tall.Create());
    ASSERT_DOUBLE_EQ(DialogWindowWidget(tall)->font().pointSizeF(), 7.0);
    const QRect tallBox = DialogItemWidget(tall, IDC_EDIT_RESULT)->geometry();
    const QRect tallClear = DialogItemWidget(tall, IDC_BUTTON_CLEAR)->geometry();
    const QSize tallSize = DialogWindowWidget(tall)->size();
    tall.DestroyWindow();

    for (const int shortBy : {10, 60, 120}) {
        SCOPED_TRACE(shortBy);
        // The frame comes on top of the client area, so these areas are
        // more than `shortBy` pixels short.
        const QRect area(0, 20, tallSize.width() + 50, tallSize.height() - shortBy);
        SetAvailableScreenAreaForTesting(area);
        CTarnbyDlg dlg;
        ASSERT_TRUE(dlg.Create());
        QWidget* window = DialogWindowWidget(dlg);
        const QRect client = window->geometry();
        EXPECT_TRUE(area.contains(client)) << client.y() << " " << client.height();
        EXPECT_GT(client.top(), area.top()) << "room for the title bar";
        EXPECT_LT(client.height(), tallSize.height());
        EXPECT_EQ(client.width(), tallSize.width());
        const QRect box = DialogItemWidget(dlg, IDC_EDIT_RESULT)->geometry();
        const int given = tallSize.height() - client.height();
        EXPECT_EQ(box.height(), tallBox.height() - given);
        EXPECT_EQ(box.topLeft(), tallBox.topLeft());
        // Every control inside the client area, none over the box.
        for (QWidget* child :
             window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(QRect(QPoint(0, 0), client.size()).contains(child->geometry()))
                << child->objectName().toStdString();
            if (child != DialogItemWidget(dlg, IDC_EDIT_RESULT)) {
                EXPECT_FALSE(child->geometry().intersects(box))
                    << child->objectName().toStdString();
            }
        }
        // The buttons under the box keep their size and their gap to it.
        const QRect clear = DialogItemWidget(dlg, IDC_BUTTON_CLEAR)->geometry();
        EXPECT_EQ(clear.size(), tallClear.size());
        EXPECT_EQ(clear.top() - box.bottom(), tallClear.top() - tallBox.bottom());
        dlg.DestroyWindow();
    }
}

}  // namespace
