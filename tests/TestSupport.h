// Shared test helpers: a scratch data folder and a fresh process state for
// every test, and byte helpers for UTF-16 files.
#pragma once

#include "app/TextFormat.h"

class CDeviceLink;
class CQueueDispatcher;

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A folder under the system's temporary folder, removed with everything in it.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::string& Path() const { return m_strPath; } // ends with '/'

private:
    std::string m_strPath;
};

std::string ReadFileBytes(const std::string& strPath);
void WriteFileBytes(const std::string& strPath, const std::string& strBytes);
// FF FE followed by the text in UTF-16 LE.
std::string Utf16File(WStringView strText);
std::string Utf16File(std::string_view strUtf8);
// The text of a UTF-16 file after its two first bytes, as UTF-8.
std::string FileText(const std::string& strPath);
// Lists the files of a folder (names only, sorted).
std::vector<std::string> ListFolder(const std::string& strPath);

// Runs the link owner's work until everything queued so far has left the
// sender (at most 20 s). False when it did not.
bool RunUntilReportsLeft(CDeviceLink& link, CQueueDispatcher& dispatcher);

// Every test of the core starts from the state of a new process: empty
// profiles, settings and texts, the default sensor, and a data folder of its
// own (g_AppFolders points there). Messages the core logs are collected.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Copies the shipped language files into the config folder and loads the
    // English texts.
    void LoadEnglishTexts();
    const std::string& DataFolder() const { return m_data.Path(); }
    std::string ConfigFolder() const { return m_data.Path() + "config/"; }

    std::vector<std::string> m_messages;

private:
    CTempFolder m_data;
};
