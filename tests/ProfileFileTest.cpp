/*
 * Checks how ProfileFile reads values from ini files, with a table of small contents that are each
 * written to a temporary folder and read back through readString(). On Windows the same file also
 * goes through GetPrivateProfileStringW, which must give the same answer, so a new row has to hold
 * for both readers. A separate test covers a file that does not exist.
 */
#include "TempFolder.h"
#include "platform/ProfileFile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
struct ProfileCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters,
    // digits and underscores only.
    const char* name;
    // Raw bytes rather than text, because some cases turn on the encoding, and UTF-16 content has
    // zero bytes within it.
    QByteArray content;
    const char* section;
    const char* key;
    QString expected;
};

class ProfileFileCases : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileFileCases, ReadsLikeTheWindowsProfileFunctions)
{
    const ProfileCase& c = GetParam();
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("Firebird.ini"), c.content);
    const ProfileFile file(path);
    // The default is a text that no case holds as a value, so a missing key cannot be confused
    // with a key whose value is empty.
    EXPECT_EQ(file.readString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("<default>")),
              c.expected);
#ifdef _WIN32
    // Windows itself is the oracle: its own profile function reads the same,
    // into the 2048 characters a settings value has always been read into.
    std::wstring value(ProfileFile::maxValueLength + 1, L'\0');
    // The size passed in counts the closing zero but the returned length does not, so a full
    // buffer yields one character less than its size.
    const DWORD length = GetPrivateProfileStringW(QString::fromLatin1(c.section).toStdWString().c_str(),
                                                  QString::fromLatin1(c.key).toStdWString().c_str(), L"<default>",
                                                  value.data(), DWORD(value.size()), path.toStdWString().c_str());
    EXPECT_EQ(QString::fromWCharArray(value.data(), int(length)), c.expected) << "GetPrivateProfileStringW";
#endif
}

// Longer than the limit on purpose: of the 3000 characters the case below expects the first 2047,
// and the other 953 are cut.
const QByteArray longValue = "[Connection]\nDatabase=" + QByteArray(3000, 'x') + "\n";

// Some rows pin down where a rule stops. Of ""x"" only the outer pair of quotes goes, which leaves
// "x". A second [Connection] is not searched even for a key that the first one lacks, so Database
// gives the default. The mid(2) takes the two-byte mark off the UTF-16 content, which must then
// not be recognised.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileFileCases,
    ::testing::Values(
        ProfileCase{"plain", "[Connection]\r\nServerName=db1\r\n", "Connection", "ServerName", "db1"},
        ProfileCase{"names_ignore_case", "[connection]\nSERVERNAME=db1\n", "Connection", "ServerName", "db1"},
        ProfileCase{"blanks_around_names", "[ Connection ]\n  ServerName  = db1 \n", "Connection", "ServerName", "db1"},
        ProfileCase{"missing_section", "[Other]\nServerName=db1\n", "Connection", "ServerName", "<default>"},
        ProfileCase{"missing_key", "[Connection]\nDatabase=x\n", "Connection", "ServerName", "<default>"},
        ProfileCase{"empty_value_stays_empty", "[Connection]\nServerName=\n", "Connection", "ServerName", ""},
        ProfileCase{"double_quotes_removed", "[Connection]\nServerName= \"LOCAL\" \n", "Connection", "ServerName",
                    "LOCAL"},
        ProfileCase{"single_quotes_removed", "[Connection]\nServerName='a b'\n", "Connection", "ServerName", "a b"},
        ProfileCase{"one_pair_only", "[Connection]\nServerName=\"\"x\"\"\n", "Connection", "ServerName", "\"x\""},
        ProfileCase{"unmatched_quote_kept", "[Connection]\nServerName=\"x\n", "Connection", "ServerName", "\"x"},
        ProfileCase{"split_at_first_equals", "[Connection]\nDatabase=a=b\n", "Connection", "Database", "a=b"},
        ProfileCase{"backslashes_literal", "[Connection]\nReportDir=C:\\X\\Reports\\\n", "Connection", "ReportDir",
                    "C:\\X\\Reports\\"},
        ProfileCase{"first_duplicate_key_wins", "[Connection]\nServerName=a\nServerName=b\n", "Connection",
                    "ServerName", "a"},
        ProfileCase{"first_duplicate_section_wins", "[Connection]\nServerName=a\n[Connection]\nServerName=b\nDatabase=d\n",
                    "Connection", "Database", "<default>"},
        ProfileCase{"cr_line_ends", "[Connection]\rServerName=a\rDatabase=d\r", "Connection", "Database", "d"},
        ProfileCase{"key_outside_section_ignored", "ServerName=a\n[Connection]\n", "Connection", "ServerName",
                    "<default>"},
        ProfileCase{"value_cut_at_2047", longValue, "Connection", "Database", QString(2047, u'x')},
        ProfileCase{"utf16le_with_mark", utf16le(QStringLiteral("[Connection]\r\nDatabase=C:\\Praxis\\M\u00FCller.fdb\r\n")),
                    "Connection", "Database", QStringLiteral("C:\\Praxis\\M\u00FCller.fdb")},
        ProfileCase{"utf16le_without_mark_is_not_utf16", utf16le(QStringLiteral("[Connection]\nServerName=db1\n")).mid(2),
                    "Connection", "ServerName", "<default>"},
        ProfileCase{"utf8_mark", "\xEF\xBB\xBF[Connection]\nServerName=db1\n", "Connection", "ServerName", "db1"}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST(ProfileFile, MissingFileGivesDefaults)
{
    // A path that cannot be opened must give the caller's default unchanged, just as a missing key
    // does.
    const ProfileFile file(QStringLiteral("/nonexistent/Firebird.ini"));
    EXPECT_EQ(file.readString(QStringLiteral("Connection"), QStringLiteral("ServerName"), QStringLiteral("LOCALHOST")),
              QStringLiteral("LOCALHOST"));
}
} // namespace
