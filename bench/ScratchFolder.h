// A scratch folder for one benchmark run, removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class CScratchFolder {
public:
    explicit CScratchFolder(const char* pPrefix) {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / (std::string(pPrefix) + "-XXXXXX")).string();
        if (::mkdtemp(strTemplate.data()) == nullptr) std::abort();
        m_strPath = strTemplate + "/";
    }
    ~CScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    const std::string& Path() const { return m_strPath; } // ends with '/'

private:
    std::string m_strPath;
};
