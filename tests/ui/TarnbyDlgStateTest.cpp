// The main window's frame as the toolkit shows it: caption, icons, a fixed
// size without maximise, and a server box the user can type into. The
// states and rules every backend shares are in tests/dialog.
#include <QComboBox>
#include <QIcon>

#include "TarnbyDlgFixture.h"

namespace {

TEST_F(TarnbyDlgTest, WindowHasItsCaptionIconAndFrame) {
    QWidget* window = DialogWindowWidget(*dlg);
    EXPECT_EQ(window->windowTitle(), "Tarnby");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(ServerBox()->isEditable());
}

}  // namespace
