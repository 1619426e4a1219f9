#include "app/TextFile.h"

#include "app/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool ReadWholeFile(const std::string& strPath, std::string& strBytes) {
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    strBytes.resize(static_cast<size_t>(st.st_size));
    size_t nDone = 0;
    bool bOk = true;
    for (;;) {
        if (nDone == strBytes.size()) strBytes.resize(nDone + 4096 + nDone / 2); // the file may have grown
        const ssize_t n = ::read(fd, strBytes.data() + nDone, strBytes.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bOk = false;
            break;
        }
        if (n == 0) break;
        nDone += static_cast<size_t>(n);
    }
    ::close(fd);
    strBytes.resize(nDone);
    return bOk;
}

bool WriteAll(int fd, const char* pData, size_t nSize) {
    while (nSize > 0) {
        const ssize_t n = ::write(fd, pData, nSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        pData += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool CTextFileReader::Open(const std::string& strPath) {
    std::string strBytes;
    if (!ReadWholeFile(strPath, strBytes)) return false;
    SetBytes({reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size()});
    return true;
}

void CTextFileReader::SetBytes(std::span<const uint8_t> bytes) {
    m_nPos = 0;
    m_strText.clear();
    if (bytes.size() < 2) return;
    const size_t nUnits = (bytes.size() - 2) / 2; // an odd last byte is not a character
    m_strText.resize(nUnits);
    const uint8_t* p = bytes.data() + 2;
    for (size_t i = 0; i < nUnits; ++i) m_strText[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
}

bool CTextFileReader::ReadLine(WStringView& strLine) {
    if (m_nPos >= m_strText.size()) return false;
    const size_t nEnd = m_strText.find(u'\n', m_nPos);
    const WStringView strAll(m_strText);
    if (nEnd == WString::npos) {
        strLine = strAll.substr(m_nPos);
        m_nPos = m_strText.size();
    } else {
        strLine = strAll.substr(m_nPos, nEnd - m_nPos);
        m_nPos = nEnd + 1;
    }
    return true;
}

CTextFileWriter::CTextFileWriter() { m_strText.push_back(u'\xFEFF'); }

std::string CTextFileWriter::Bytes() const {
    std::string strBytes(m_strText.size() * 2, '\0');
    char* p = strBytes.data();
    for (char16_t c : m_strText) {
        *p++ = static_cast<char>(c & 0xFF);
        *p++ = static_cast<char>(c >> 8);
    }
    return strBytes;
}

bool CTextFileWriter::Save(const std::string& strPath) const { return WriteFileAtomically(strPath, Bytes()); }

bool WriteFileAtomically(const std::string& strPath, std::string_view strBytes) {
    std::string strTemp = strPath + ".XXXXXX";
    const int fd = ::mkostemp(strTemp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogMessage(LogLevel::Error, "cannot write " + strPath + ": " + ErrnoText());
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets rw-r--r--.
    struct stat st {};
    const mode_t nMode = ::stat(strPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool bOk = ::fchmod(fd, nMode) == 0 && WriteAll(fd, strBytes.data(), strBytes.size()) && ::fsync(fd) == 0;
    const int nWriteErrno = errno;
    bOk = (::close(fd) == 0) && bOk;
    if (bOk && ::rename(strTemp.c_str(), strPath.c_str()) == 0) return true;
    LogMessage(LogLevel::Error, "cannot write " + strPath + ": " + std::strerror(bOk ? errno : nWriteErrno));
    ::unlink(strTemp.c_str());
    return false;
}

bool KeepBackup(const std::string& strPath) {
    std::string strBytes;
    if (!ReadWholeFile(strPath, strBytes)) return false;
    if (!WriteFileAtomically(strPath + ".bak", strBytes)) return false;
    LogMessage(LogLevel::Warning, "kept the unreadable file " + strPath + " as " + strPath + ".bak");
    return true;
}

bool FileExists(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0;
}
