#include "OpenBox.h"
#include "RecordingMessageBoxes.h"
#include "TempFolder.h"
#include "WholeTexts.h"
#include "app/QtMessageBoxes.h"
#include "app/uTallowmark.h"
#include "db/AttachmentPlaces.h"
#include "update/texts/ScreenTexts.h"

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
// The longest box, who holds the fee tables (three groups of workstations
// named in full, 47 more, and the engine's words), and the one most often
// seen, "already installed", each within a 1024 by 768 screen, unscrolled. With
// TALLOWMARK_BOX_PICTURES naming a folder, each box's picture goes there
// (scripts/windows/box-pictures).
TEST(WindowScale, TheBoxesFitTheScreenAtEveryScale)
{
    const CopyPlace place{QStringLiteral("RECEPTION-PC-02"), QStringLiteral("192.168.100.120"),
                          QStringLiteral("C:\\Program Files (x86)\\Quenby\\Tarlow\\Tarlow.exe"), 4321,
                          QStringLiteral("reception"), QStringLiteral("SYSDBA")};
    const QStringList lines{ScreenTexts::holderChanged(place, 2, {"ITEMS", "TIERS", "HSP_FEES"}),
                            ScreenTexts::holderOfTableStability(place, 1), ScreenTexts::holderUnknown(place, 3)};
    const QString holders = ScreenTexts::feeTablesHeld(
        ScreenTexts::holdersAt(lines, 47, 12, true),
        QStringLiteral("[FireDAC][Phys][FB]lock time-out on wait transaction\r\nobject HSP_FEES is in use"));
    QtMessageBoxes boxes(QStringLiteral("Tallowmark"));
    const struct {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"fee-tables-held", [&] { boxes.showWarning(holders); }},
        {"already-installed", [&] { boxes.showMessage(ScreenTexts::alreadyInstalled()); }},
    };
    const QString pictures = qEnvironmentVariable("TALLOWMARK_BOX_PICTURES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SeenBox box = whileOpen(c.show, pictures.isEmpty() ? Picture::Without : Picture::With);
        ASSERT_FALSE(box.text.isEmpty()) << "no box opened";
        const QSize room =
            box.screen.intersected(QRect(QPoint(0, 0), (QSizeF(1024, 768) / box.devicePixelRatio).toSize())).size();
        EXPECT_TRUE(box.size.width() <= room.width() && box.size.height() <= room.height())
            << box.size.width() << "x" << box.size.height() << " on " << room.width() << "x" << room.height()
            << " (logical pixels, at " << systemDpi() << " DPI)";
        EXPECT_EQ(box.scrolledText, QString()); // whole at once: these need no scrolling
        if (!pictures.isEmpty()) {
            const QString file = QStringLiteral("%1/%2-%3.png").arg(pictures, QString::fromLatin1(c.name)).arg(systemDpi());
            EXPECT_TRUE(box.picture.save(file)) << file.toStdString();
        }
    }
}
} // namespace
