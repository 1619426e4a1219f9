#include "tests/TestSupport.h"

#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/Log.h"
#include "device/DeviceLink.h"
#include "device/ProcessState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

CTempFolder::CTempFolder() {
    std::string strTemplate = (fs::temp_directory_path() / "tavrin-test-XXXXXX").string();
    if (::mkdtemp(strTemplate.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_strPath = strTemplate + "/";
}

CTempFolder::~CTempFolder() {
    std::error_code ec;
    // Give write permission back to anything a test locked, then remove.
    for (auto it = fs::recursive_directory_iterator(m_strPath, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(m_strPath, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_strPath, ec);
}

std::string ReadFileBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& strPath, const std::string& strBytes) {
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strBytes;
}

std::string Utf16File(WStringView strText) {
    std::string strBytes = "\xFF\xFE";
    for (char16_t c : strText) {
        strBytes.push_back(static_cast<char>(c & 0xFF));
        strBytes.push_back(static_cast<char>(c >> 8));
    }
    return strBytes;
}

std::string Utf16File(std::string_view strUtf8) {
    return Utf16File(FromUtf8(strUtf8));
}

std::string FileText(const std::string& strPath) {
    const std::string strBytes = ReadFileBytes(strPath);
    WString strText;
    for (size_t i = 2; i + 1 < strBytes.size(); i += 2)
        strText.push_back(static_cast<char16_t>(static_cast<uint8_t>(strBytes[i]) |
                                                (static_cast<uint8_t>(strBytes[i + 1]) << 8)));
    return ToUtf8(strText);
}

std::vector<std::string> ListFolder(const std::string& strPath) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(strPath))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CoreTest::SetUp() {
    ResetProcessState();
    fs::create_directories(ConfigFolder());
    g_AppFolders = {TAVRIN_SOURCE_DIR "/", DataFolder(), ConfigFolder()};
    SetLogSink([this](LogLevel, const std::string& strMessage) { m_messages.push_back(strMessage); });
}

void CoreTest::TearDown() {
    SetLogSink({});
}

void CoreTest::LoadEnglishTexts() {
    ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), "EN"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
}

bool RunUntilReportsLeft(CDeviceLink& link, CQueueDispatcher& dispatcher) {
    bool bDone = false;
    link.AfterQueuedReports([&bDone] { bDone = true; });
    for (int i = 0; i < 400 && !bDone; ++i) dispatcher.WaitAndRun(std::chrono::milliseconds(50));
    dispatcher.RunPending();
    return bDone;
}
