#include "RecordingMessageBoxes.h"
#include "TempFolder.h"
#include "WholeTexts.h"
#include "app/uTallowmark.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <windows.h>

namespace {
// The DPI Windows gives the desktop, as a DPI-aware program sees it.
int systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Runs at the DPI of Wine's prefix: 96 in the suite, and 120, 144 and 192
// under tests/window-scales.sh, which names the DPI it set.
TEST(WindowScale, TheWindowFollowsTheExactScaleWithEveryTextWhole)
{
    const int dpi = systemDpi();
    if (qEnvironmentVariableIsSet("TALLOWMARK_TEST_DPI")) {
        ASSERT_EQ(dpi, qEnvironmentVariableIntValue("TALLOWMARK_TEST_DPI")) << "the DPI was not set";
    }
    TempFolder folder;
    folder.write(QStringLiteral("Firebird.ini"), "[Connection]\nServerName=db1\n");
    folder.mkdir(QStringLiteral("Reports/SQL"));
    RecordingMessageBoxes boxes;
    TMainForm form(MainFormContext{folder.path(), QString()}, boxes);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(QFontInfo(form.font()).family(), QStringLiteral("Tahoma"));

    const qreal scale = dpi / 96.0;
    EXPECT_DOUBLE_EQ(form.devicePixelRatioF(), scale);
    RECT client{};
    ASSERT_TRUE(GetClientRect(reinterpret_cast<HWND>(form.winId()), &client));
    EXPECT_EQ(client.right - client.left, qRound(462 * scale));
    EXPECT_EQ(client.bottom - client.top, qRound(297 * scale));
    expectEveryTextWhole(form);
}
} // namespace
