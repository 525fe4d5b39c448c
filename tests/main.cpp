#include "app/Startup.h"
#include "app/WindowFont.h"
#ifndef _WIN32
#include "InstallingCopy.h"
#endif

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef _WIN32
    // Widgets are tested without a display unless a platform is asked for; on
    // Windows (under Wine here) they are tested on the real windows platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // DejaVu Sans is the only face the widgets get, whatever the machine has.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", TALLOWMARK_SOURCE_DIR "/tests/fonts-dejavu.conf");
#else
    // Scratch folders on Wine's Z: drive, the Unix root: the Linux tools the
    // fixtures run (isql-fb) then reach the same files by the same paths.
    qputenv("TMP", "Z:\\tmp");
    qputenv("TEMP", "Z:\\tmp");
#endif
    // The embedded engine's lock files stay private to this run, away from any server.
    QTemporaryDir lockFolder;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", lockFolder.path().toLocal8Bit());
#ifndef _WIN32
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == installingCopyArgument) {
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return runInstallingCopy(arguments);
    }
#endif
    // The tests' holders never let go: an install gives up on them after two
    // seconds, not the practice's five (one test keeps the five it tests).
    if (qEnvironmentVariableIsEmpty("TALLOWMARK_OTHERS_WAIT_SECONDS"))
        qputenv("TALLOWMARK_OTHERS_WAIT_SECONDS", "2");
    ::testing::InitGoogleTest(&argc, argv);
    prepareApplication(); // the program's own Qt settings, its scaling among them
    QApplication application(argc, argv);
#ifdef _WIN32
    // Every window of the tests in the program's face: where Wine's font list
    // lacks it, the first window would otherwise settle on a stand-in for good.
    provideWindowFace();
#endif
    return RUN_ALL_TESTS();
}
