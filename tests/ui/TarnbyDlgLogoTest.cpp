// The logo: the committed bitmap file, the copy built into the program, and
// what the window shows in the logo frame.
#include <QFile>
#include <QFrame>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReadFile.h"
#include "TarnbyDlgFixture.h"

// The compiled resource file's own registration functions (rcc makes them).
int qInitResources_Tarnby();
int qCleanupResources_Tarnby();

namespace {

constexpr const char* kLogoFile = TARNBY_SOURCE_DIR "/res/tarnby-logo.bmp";
constexpr const char* kLogoResource = ":/tarnby/bitmap/130.bmp";

std::vector<unsigned char> ReadFile(const char* path) {
    const std::string bytes = ReadWholeFile(path).value_or("");
    return {bytes.begin(), bytes.end()};
}

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}
std::int32_t I32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(LogoFile, IsA168By92BottomUp24BitUncompressedBitmap) {
    const std::vector<unsigned char> bmp = ReadFile(kLogoFile);
    ASSERT_EQ(bmp.size(), 46422u);  // 14-byte file header + 40-byte header + 92 rows of 504
    // File header.
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), 46422u);
    EXPECT_EQ(U32(bmp, 6), 0u);    // reserved
    EXPECT_EQ(U32(bmp, 10), 54u);  // pixels right behind the headers: no colour table
    // Bitmap header.
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(I32(bmp, 18), 168);
    EXPECT_EQ(I32(bmp, 22), 92);  // positive: rows stored bottom-up
    EXPECT_EQ(U16(bmp, 26), 1u);  // planes
    EXPECT_EQ(U16(bmp, 28), 24u);
    EXPECT_EQ(U32(bmp, 30), 0u);  // uncompressed
    EXPECT_EQ(U32(bmp, 34), 92u * 504u);
    EXPECT_EQ(I32(bmp, 38), 3780);
    EXPECT_EQ(I32(bmp, 42), 3780);
    EXPECT_EQ(U32(bmp, 46), 0u);  // colours used
    EXPECT_EQ(U32(bmp, 50), 0u);  // colours important
}

TEST(LogoFile, IsBuiltIntoTheProgramUnchanged) {
    QFile resource(kLogoResource);
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray built = resource.readAll();
    const std::vector<unsigned char> committed = ReadFile(kLogoFile);
    ASSERT_EQ(static_cast<std::size_t>(built.size()), committed.size());
    EXPECT_TRUE(std::equal(committed.begin(), committed.end(),
                           reinterpret_cast<const unsigned char*>(built.constData())));
}

// Where the frame's inside (within its one-pixel black border) lies in the
// window.
QRect LogoClientRect(const CDialogBase& dlg) {
    const auto* frame = qobject_cast<const QFrame*>(DialogItemWidget(dlg, IDC_STATIC_LOGO));
    if (!frame) return {};
    return frame->contentsRect().translated(frame->geometry().topLeft());
}

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The logo's own pixel that a window pixel at (x, y) of the client area
// shows when the whole logo is stretched over it.
QPoint SourcePixel(const QRect& client, const QImage& logo, int x, int y) {
    return {(2 * (x - client.left()) + 1) * logo.width() / (2 * client.width()),
            (2 * (y - client.top()) + 1) * logo.height() / (2 * client.height())};
}

// True when the logo is one colour (within a few levels) as far around p as
// smooth scaling reaches, so smoothing cannot change that colour much. Each
// window pixel mixes the logo's pixels within about one step of the scale.
bool IsFlatAround(const QImage& logo, QPoint p, int reach) {
    const QColor centre = logo.pixelColor(p);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q(std::clamp(p.x() + dx, 0, logo.width() - 1),
                           std::clamp(p.y() + dy, 0, logo.height() - 1));
            if (!Near(logo.pixelColor(q), centre, 5)) return false;
        }
    }
    return true;
}

TEST_F(TarnbyDlgTest, LogoFillsTheFrameScaledToItsClientArea) {
    const QImage logo(kLogoResource);
    ASSERT_FALSE(logo.isNull());
    ASSERT_EQ(logo.size(), QSize(168, 92));
    const QRect client = LogoClientRect(*dlg);
    ASSERT_GT(client.width(), 8);
    ASSERT_GT(client.height(), 8);
    const QImage shot = DialogWindowWidget(*dlg)->grab().toImage();
    const int reach =
        std::max(1, std::max(logo.width() / client.width(), logo.height() / client.height()));

    // A grid over the client area, its edges included: wherever the logo is
    // flat the window shows its colour there. Compared points must include
    // the pale sky and the globe's blue, so the logo is really there.
    int compared = 0;
    bool sawSky = false;
    bool sawGlobe = false;
    const int steps = 24;
    for (int j = 0; j <= steps; ++j) {
        for (int i = 0; i <= steps; ++i) {
            const int x = client.left() + i * (client.width() - 1) / steps;
            const int y = client.top() + j * (client.height() - 1) / steps;
            const QPoint source = SourcePixel(client, logo, x, y);
            if (!IsFlatAround(logo, source, reach)) continue;
            const QColor expected = logo.pixelColor(source);
            SCOPED_TRACE(::testing::Message() << "window (" << x << ", " << y << "), logo ("
                                              << source.x() << ", " << source.y() << ")");
            EXPECT_TRUE(Near(shot.pixelColor(x, y), expected, 8))
                << "shows " << shot.pixelColor(x, y).name().toStdString() << ", logo has "
                << expected.name().toStdString();
            ++compared;
            if (expected.blue() > 235 && expected.red() > 195) sawSky = true;
            if (expected.red() < 120 && expected.blue() > 150) sawGlobe = true;
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_TRUE(sawSky);
    EXPECT_TRUE(sawGlobe);

    // The frame's border stays black around it, and the sky does not spill
    // past the frame.
    EXPECT_EQ(shot.pixelColor(client.left() - 1, client.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(client.right() + 1, client.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(client.center().x(), client.top() - 1), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(client.center().x(), client.bottom() + 1), QColor(Qt::black));
    const QColor bottomSky = logo.pixelColor(0, logo.height() - 1);
    EXPECT_FALSE(Near(shot.pixelColor(client.left(), client.bottom() + 3), bottomSky, 8));
}

// Without its bitmap the window paints as it would anyway: the frame stays
// empty, and not one pixel elsewhere changes.
TEST_F(TarnbyDlgTest, WithoutTheLogoTheWindowPaintsAsUsual) {
    QWidget* window = DialogWindowWidget(*dlg);
    const QImage withLogo = window->grab().toImage();
    ASSERT_TRUE(HasBitmapResource(IDB_LOGO));
    qCleanupResources_Tarnby();
    const bool gone = !HasBitmapResource(IDB_LOGO);
    const QImage without = window->grab().toImage();
    qInitResources_Tarnby();
    ASSERT_TRUE(gone);
    ASSERT_TRUE(HasBitmapResource(IDB_LOGO));
    ASSERT_EQ(without.size(), withLogo.size());

    const QRect client = LogoClientRect(*dlg);
    // The window's own background, just left of the frame, between it and
    // the "Power By" box.
    const QColor background = without.pixelColor(client.left() - 4, client.center().y());
    ASSERT_NE(background, QColor(Qt::black));
    int differing = 0;
    for (int y = 0; y < without.height(); ++y) {
        for (int x = 0; x < without.width(); ++x) {
            if (client.contains(x, y)) {
                if (without.pixelColor(x, y) != background) ++differing;
            } else if (without.pixel(x, y) != withLogo.pixel(x, y)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(without.pixelColor(client.left() - 1, client.center().y()), QColor(Qt::black));
}

}  // namespace
