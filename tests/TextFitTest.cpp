#include "RecordingMessageBoxes.h"
#include "TempFolder.h"
#include "WholeTexts.h"
#include "app/uTallowmark.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {
// Runs at the screen's scale, once as is and once more under QT_SCALE_FACTOR=2 (tests/CMakeLists.txt).
TEST(TextFit, EveryTextShowsWholeWithDejaVuSansInPlaceOfTahoma)
{
    TempFolder folder;
    folder.write(QStringLiteral("Firebird.ini"), "[Connection]\nServerName=db1\n");
    folder.mkdir(QStringLiteral("Reports/SQL"));
    RecordingMessageBoxes boxes;
    TMainForm form(MainFormContext{folder.path(), QString()}, boxes);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(QFontInfo(form.font()).family(), QStringLiteral("DejaVu Sans")) << "tests/fonts-dejavu.conf not in use";
    expectEveryTextWhole(form);
}
} // namespace
