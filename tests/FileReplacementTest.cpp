/*
 * Checks that the script copy and the error log are replaced as a whole or not at all. Both files
 * go through the same tests by way of a table of write functions: on a full disk, over a symbolic
 * link, and beside temporary files left by a killed copy. After each write the folder's full
 * listing is compared, so a stray file shows up as well as a wrong one.
 */
#include "Edition.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"
#include "platform/Failure.h"
#include "platform/SystemTextFile.h"
#include "update/install/ErrorLog.h"
#include "update/schedule/FeeScheduleScript.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <clocale>
#include <gtest/gtest.h>

namespace {
using namespace FeeSchedule;

QString scriptText()
{
    return scriptLines().join(QStringLiteral("\r\n"));
}

// Hidden and system entries are listed too, so that no leftover is overlooked. Sorting by name
// lets the result be compared with a plain list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The C library's messages in another locale while it lives. German in
// Latin-1 is built from glibc's locale sources for the test, as the system
// need not have it.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        // The C locale needs no building. Any other is compiled into a folder of its own name, and
        // LOCPATH must point there before setlocale() looks for it.
        if (qstrcmp(name, "C") != 0) {
            QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                                            QStringLiteral("-f"), QStringLiteral("ISO-8859-1"),
                                                            m_built.path() + QString::fromLatin1(name)});
            qputenv("LOCPATH", m_built.path().toLocal8Bit());
        }
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale()
    {
        // LOCPATH goes first, so that the saved locale is looked up where the system keeps its
        // own.
        qunsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    // False when the locale could not be built or set; the test then skips.
    bool active() const { return m_active; }

private:
    TempFolder m_built;
    // A copy, because a later setlocale() may overwrite the string it returned before.
    std::string m_saved;
    bool m_active = false;
};

// write is a plain function pointer, so the lambdas in the table may not capture anything.
struct ReplacedFile {
    const char* name;
    QString fileName;
    void (*write)(const QString& folder);
};

// The order matters: the full disk test picks the script copy as 0 and the error log as 1.
const ReplacedFile replacedFiles[] = {
    {"script copy", Edition::scriptCopy, [](const QString& folder) { writeScriptCopy(folder, scriptText()); }},
    {"error log", ErrorLog::fileName,
     [](const QString& folder) {
         ErrorLog log;
         log.addFailure(QStringLiteral("[FireDAC][Phys][FB]deadlock"));
         log.saveTo(ErrorLog::pathIn(folder));
     }},
};

TEST(FileReplacement, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // The German case shows that the system's message is decoded from the locale's Latin-1 bytes,
    // as its umlauts must arrive intact.
    const struct {
        const ReplacedFile& file;
        const char* locale;
        QString reason;
    } cases[] = {
        {replacedFiles[0], "C", QStringLiteral("No space left on device")},
        {replacedFiles[1], "C", QStringLiteral("No space left on device")},
        {replacedFiles[0], "de_DE.ISO-8859-1",
         QStringLiteral("Auf dem Ger\u00E4t ist kein Speicherplatz mehr verf\u00FCgbar")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file.name) + " in " + c.locale);
        const SmallFileSystem disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.skipReason();
        const QByteArray earlier = "last year's complete file\r\n";
        const QString path = disk.path() + c.file.fileName;
        {
            // The inner scope closes the file, and so flushes it, before the disk is filled.
            QFile old(path);
            old.open(QIODevice::WriteOnly);
            old.write(earlier);
        }
        disk.fill();

        const ScopedLocale locale(c.locale);
        if (!locale.active())
            GTEST_SKIP() << "cannot build the locale " << c.locale << " with localedef";
        try {
            c.file.write(disk.path());
            ADD_FAILURE() << "the write succeeded on a full disk";
        } catch (const Failure& f) {
            // The message names the file the user knows, not the temporary one being written.
            EXPECT_EQ(f.message(), QStringLiteral("Stream write error in file \"%1\": %2").arg(path, c.reason));
        }
        EXPECT_EQ(TempFolder::read(path), earlier);
        // The filler is what fill() left; beside it there is just the old file, so the temporary
        // one was removed after the failure.
        EXPECT_EQ(entries(disk.path()), QStringList({c.file.fileName, QStringLiteral("filler")}));
    }
}

TEST(FileReplacement, ALinkAtTheNameIsReplacedNotFollowed)
{
    for (const ReplacedFile& file : replacedFiles) {
        SCOPED_TRACE(file.name);
        TempFolder folder;
        const QString elsewhere = folder.write(QStringLiteral("elsewhere.txt"), "someone else's");
        // Were the link followed, the new text would land in elsewhere.txt. That file must keep
        // its contents, and the name must hold a regular file afterwards.
        ASSERT_TRUE(QFile::link(elsewhere, folder.path() + file.fileName));
        file.write(folder.path());
        const QFileInfo replaced(folder.path() + file.fileName);
        EXPECT_FALSE(replaced.isSymLink());
        EXPECT_GT(replaced.size(), 0);
        EXPECT_EQ(TempFolder::read(elsewhere), QByteArray("someone else's"));
        EXPECT_EQ(entries(folder.path()), QStringList({file.fileName, QStringLiteral("elsewhere.txt")}));
    }
}
TEST(FileReplacement, AStartRemovesTheTemporaryFilesAKilledCopyLeftButNotOneBeingWritten)
{
    for (const ReplacedFile& file : replacedFiles) {
        SCOPED_TRACE(file.name);
        TempFolder folder;
        const QString target = folder.path() + file.fileName;
        // A leftover is the file's name, a dot, eight hexadecimal digits and .tmp. The others come
        // close but must stay: the file itself, one without digits, one with seven digits, and one
        // that belongs to another file.
        const QStringList leftovers{file.fileName + QStringLiteral(".0a1b2c3d.tmp"), file.fileName + QStringLiteral(".ffffffff.tmp")};
        QStringList others{file.fileName, file.fileName + QStringLiteral(".tmp"), file.fileName + QStringLiteral(".0a1b2c3.tmp"),
                           QStringLiteral("other.txt.0a1b2c3d.tmp")};
        for (const QString& name : leftovers + others)
            folder.write(name, "x");
        {
            // Another copy replacing the file right now holds its turn.
            QLockFile otherCopysTurn(target + QStringLiteral(".lock"));
            ASSERT_TRUE(otherCopysTurn.tryLock(0));
            removeLeftoverTemporaryFiles(target);
            // While the lock is held nothing may go, not even the real leftovers, and the lock
            // file itself is in the listing.
            QStringList all = leftovers + others;
            all << file.fileName + QStringLiteral(".lock");
            all.sort();
            EXPECT_EQ(entries(folder.path()), all);
        }
        // The lock ended with its scope, which also removed its file, so the listing now holds the
        // others alone.
        removeLeftoverTemporaryFiles(target);
        others.sort();
        EXPECT_EQ(entries(folder.path()), others);
    }
}
} // namespace
