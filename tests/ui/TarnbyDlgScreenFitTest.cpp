// The main window on screens of every size: it shrinks its font to fit the
// available area, never below 7 pt, opens centred, and never with its title
// bar off the screen.
#include <QFont>
#include <string>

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

}  // namespace
