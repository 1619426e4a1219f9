#include "app/TextFile.h"
#include "tests/TestSupport.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>

namespace {

std::vector<std::string> ReadLines(const std::string& strBytes) {
    CTextFileReader reader;
    reader.SetBytes({reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size()});
    std::vector<std::string> lines;
    WStringView strLine;
    while (reader.ReadLine(strLine)) lines.push_back(ToUtf8(strLine));
    return lines;
}

struct ReadCase {
    const char* pName;
    std::string strBytes;
    std::vector<std::string> lines;
    friend void PrintTo(const ReadCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class TextFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextFileReadTest, SplitsLinesAsTheProgramDoes) {
    EXPECT_EQ(ReadLines(GetParam().strBytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileReadTest,
    ::testing::Values(ReadCase{"two_lines", Utf16File("[Setting]\nA=1\n"), {"[Setting]", "A=1"}},
                      // The carriage return of a CR LF line end stays part of the line.
                      ReadCase{"crlf", Utf16File("[Setting]\r\nA=1\r\n"), {"[Setting]\r", "A=1\r"}},
                      // The first two bytes are skipped unread: without a byte-order mark the
                      // first character is lost.
                      ReadCase{"no_bom", std::string("[\0S\0e\0t\0\n\0", 10), {"Set"}},
                      ReadCase{"last_line_without_feed", Utf16File("a\nb"), {"a", "b"}},
                      ReadCase{"empty_line_kept", Utf16File("a\n\nb\n"), {"a", "", "b"}},
                      ReadCase{"odd_trailing_byte", Utf16File("ab") + "x", {"ab"}},
                      ReadCase{"bom_only", "\xFF\xFE", {}}, ReadCase{"empty_file", "", {}},
                      ReadCase{"non_ascii", Utf16File("中文=\xF0\x9F\x90\xAD"), {"中文=\xF0\x9F\x90\xAD"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST(TextFileWriter, WritesByteOrderMarkAndLittleEndianText) {
    CTextFileWriter writer;
    writer.AppendAscii("A=");
    writer.Append(u"中");
    writer.EndLine();
    EXPECT_EQ(writer.Bytes(), std::string("\xFF\xFE"
                                          "A\0=\0\x2D\x4E\n\0",
                                          10));
}

class AtomicSaveTest : public CoreTest {};

TEST_F(AtomicSaveTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string strPath = DataFolder() + "f.txt";
    WriteFileBytes(strPath, "old");
    ASSERT_TRUE(WriteFileAtomically(strPath, "new content"));
    EXPECT_EQ(ReadFileBytes(strPath), "new content");
    EXPECT_EQ(ListFolder(DataFolder()), (std::vector<std::string>{"config", "f.txt"}));
}

TEST_F(AtomicSaveTest, KeepsThePermissionsOfTheReplacedFile) {
    const std::string strPath = DataFolder() + "f.txt";
    WriteFileBytes(strPath, "old");
    ASSERT_EQ(::chmod(strPath.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(strPath, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(strPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Modes under a umask: new files take it, replaced files and backups keep
// the mode of the file they replace or copy.
struct ModeCase {
    const char* pName;
    mode_t nUmask;
    int nOldMode;      // -1: no file there before
    bool bBackup;      // a backup of the file rather than a save over it
    mode_t nExpected;
    friend void PrintTo(const ModeCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class FileModeTest : public AtomicSaveTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileModeTest, FollowsTheUmaskAndTheOldFile) {
    const ModeCase& c = GetParam();
    const std::string strPath = DataFolder() + "f.txt";
    const mode_t nOldUmask = ::umask(c.nUmask);
    if (c.nOldMode >= 0) {
        WriteFileBytes(strPath, "old");
        ::chmod(strPath.c_str(), static_cast<mode_t>(c.nOldMode));
    }
    EXPECT_EQ(CurrentUmask(), c.nUmask);
    const bool bOk = c.bBackup ? KeepBackup(strPath) : WriteFileAtomically(strPath, "new");
    ::umask(nOldUmask);
    ASSERT_TRUE(bOk);
    struct stat st {};
    ASSERT_EQ(::stat((c.bBackup ? strPath + ".bak" : strPath).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.nExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileModeTest,
    ::testing::Values(ModeCase{"new_file_private_umask", 077, -1, false, 0600},
                      ModeCase{"new_file_usual_umask", 022, -1, false, 0644},
                      ModeCase{"replaced_private_file_keeps_its_mode", 022, 0600, false, 0600},
                      ModeCase{"replaced_open_file_keeps_its_mode", 077, 0644, false, 0644},
                      ModeCase{"backup_of_a_private_file", 022, 0600, true, 0600},
                      ModeCase{"backup_of_an_open_file", 077, 0644, true, 0644}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(AtomicSaveTest, FullFileSystemLeavesTheOldFileUnchanged) {
    // A file size limit makes every write past it fail the way a full disk
    // does, even for root.
    const std::string strPath = DataFolder() + "f.txt";
    WriteFileBytes(strPath, "the old file");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bSaved = WriteFileAtomically(strPath, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadFileBytes(strPath), "the old file");
    EXPECT_EQ(ListFolder(DataFolder()), (std::vector<std::string>{"config", "f.txt"}));
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages.back().find("cannot write"), std::string::npos);
}

TEST_F(AtomicSaveTest, MissingFolderFailsWithAMessage) {
    EXPECT_FALSE(WriteFileAtomically(DataFolder() + "no/such/folder/f.txt", "x"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("No such file or directory"), std::string::npos);
}

TEST_F(AtomicSaveTest, ReadOnlyFolderLeavesTheOldFileUnchanged) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the full-disk test covers this";
    const std::string strFolder = DataFolder() + "ro/";
    ::mkdir(strFolder.c_str(), 0700);
    WriteFileBytes(strFolder + "f.txt", "old");
    ::chmod(strFolder.c_str(), 0500);
    EXPECT_FALSE(WriteFileAtomically(strFolder + "f.txt", "new"));
    EXPECT_EQ(ReadFileBytes(strFolder + "f.txt"), "old");
}

TEST_F(AtomicSaveTest, LeftoversOfCutShortSavesGoAndNothingElse) {
    const std::string strFolder = DataFolder();
    const auto make = [&](const std::string& strName, std::time_t nAge) {
        WriteFileBytes(strFolder + strName, "x");
        const std::time_t nWhen = std::time(nullptr) - nAge;
        const struct timespec times[2] = {{nWhen, 0}, {nWhen, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (strFolder + strName).c_str(), times, 0), 0);
    };
    make("MacroLibraryFile.mlf.a1B2c3", 3600); // a save killed an hour ago
    make("config.ini.Zz9xY8", 3600);
    make("default0.psf.000000", 3600);
    make("MacroLibraryFile.mlf.q1w2e3", 0);     // a save going on now
    make("notes.doc.a1B2c3", 3600);             // not one of ours
    make("config.ini.abc", 3600);               // not our naming
    make("config.ini", 3600);
    EXPECT_EQ(RemoveStaleTemporaries(strFolder), 3);
    EXPECT_EQ(ListFolder(strFolder), (std::vector<std::string>{"MacroLibraryFile.mlf.q1w2e3", "config", "config.ini",
                                                                "config.ini.abc", "notes.doc.a1B2c3"}));
}

TEST_F(AtomicSaveTest, BackupKeepsTheNewestCopyOnly) {
    const std::string strPath = DataFolder() + "f.txt";
    EXPECT_FALSE(KeepBackup(strPath)); // nothing to keep
    WriteFileBytes(strPath, "first");
    ASSERT_TRUE(KeepBackup(strPath));
    WriteFileBytes(strPath, "second");
    ASSERT_TRUE(KeepBackup(strPath));
    EXPECT_EQ(ReadFileBytes(strPath + ".bak"), "second");
    EXPECT_EQ(ReadFileBytes(strPath), "second");
}

} // namespace

namespace {

// Large files are read a piece at a time: lines that cross pieces, a line
// longer than a piece and a last line without a line feed read exactly as
// they do from memory.
TEST_F(AtomicSaveTest, LargeFileReadsLikeItsBytes) {
    std::string strText;
    for (int i = 0; i < 40000; ++i)
        strText += "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x') + "\n";
    strText += std::string(300000, 'L') + "\r\n";
    for (int i = 0; i < 5000; ++i) strText += "after " + std::to_string(i) + "\n";
    strText += "last";
    const std::string strBytes = Utf16File(strText) + "!"; // and an odd last byte
    const std::string strPath = DataFolder() + "big.txt";
    WriteFileBytes(strPath, strBytes);

    CTextFileReader fromFile;
    ASSERT_TRUE(fromFile.Open(strPath));
    CTextFileReader fromMemory;
    fromMemory.SetBytes({reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size()});
    WStringView strA;
    WStringView strB;
    size_t nLines = 0;
    for (;;) {
        const bool bA = fromFile.ReadLine(strA);
        ASSERT_EQ(bA, fromMemory.ReadLine(strB)) << nLines;
        if (!bA) break;
        ASSERT_EQ(WString(strA), WString(strB)) << nLines;
        ++nLines;
        if (nLines % 997 == 0) { // Remaining reads ahead without losing anything
            ASSERT_EQ(WString(fromFile.Remaining(3000).substr(0, 40)),
                      WString(fromMemory.Remaining(3000).substr(0, 40)));
        }
    }
    EXPECT_EQ(nLines, 45002u);
}

} // namespace
