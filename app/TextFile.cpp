#include "app/TextFile.h"

#include "app/Log.h"
#include "app/UnreadableFiles.h"

#include <bit>
#include <cerrno>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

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

// The first line feed in [pBegin, pEnd), or pEnd. Eight units at a time
// where the processor allows: the long action lines make this the hot loop
// of every profile read.
const char16_t* FindLineFeed(const char16_t* pBegin, const char16_t* pEnd) {
    const char16_t* p = pBegin;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi16(u'\n');
    for (; pEnd - p >= 16; p += 16) {
        const auto* pChunk = reinterpret_cast<const __m128i*>(p);
        const int nLow = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(pChunk), feed));
        const int nHigh = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(pChunk + 1), feed));
        if ((nLow | nHigh) != 0) {
            const auto nMask = static_cast<unsigned>(nLow) | (static_cast<unsigned>(nHigh) << 16);
            return p + std::countr_zero(nMask) / 2;
        }
    }
#endif
    for (; p != pEnd; ++p)
        if (*p == u'\n') return p;
    return pEnd;
}

} // namespace

CTextFileReader::~CTextFileReader() {
    Close();
}

void CTextFileReader::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_nBytesLeft = 0;
}

bool CTextFileReader::Open(const std::string& strPath) {
    Close();
    m_nBytes = 0;
    m_nPos = 0;
    m_nError = 0;
    // Without waiting: a pipe put in a file's place must not hang the reader.
    m_fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        m_nError = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_nError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        Close();
        return false;
    }
    // A small file is read whole at once; a large one a piece at a time.
    constexpr size_t nPieceBytes = 256 * 1024;
    const auto nFileBytes = static_cast<size_t>(st.st_size);
    m_nBytesLeft = nFileBytes;
    const size_t nCapacity = nFileBytes + 2 < nPieceBytes ? nFileBytes + 2 : nPieceBytes;
    m_nCapacityBytes = (nCapacity + 1) & ~size_t{1};
    m_pText = std::make_unique_for_overwrite<char16_t[]>(m_nCapacityBytes / 2);
    while (m_nBytes < 2 && Fill()) {
    }
    m_nPos = Units() > 0 ? 1 : 0; // the byte-order mark, unread
    return true;
}

bool CTextFileReader::IsMissing() const {
    return m_nError == ENOENT;
}

bool CTextFileReader::Fill() {
    if (m_fd < 0) return false;
    if (m_nPos > 0) { // the unread text moves to the front
        const size_t nDone = 2 * m_nPos;
        std::memmove(m_pText.get(), m_pText.get() + m_nPos, m_nBytes - nDone);
        m_nBytes -= nDone;
        m_nPos = 0;
    }
    if (m_nBytes == m_nCapacityBytes) { // one line fills the buffer: make it larger
        const size_t nLarger = 2 * m_nCapacityBytes;
        auto pLarger = std::make_unique_for_overwrite<char16_t[]>(nLarger / 2);
        std::memcpy(pLarger.get(), m_pText.get(), m_nBytes);
        m_pText = std::move(pLarger);
        m_nCapacityBytes = nLarger;
    }
    ssize_t n = 0;
    do {
        n = ::read(m_fd, reinterpret_cast<char*>(m_pText.get()) + m_nBytes, m_nCapacityBytes - m_nBytes);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) { // the end, or an error that ends the text here
        if (n < 0) m_nError = errno;
        Close();
        return false;
    }
    const size_t nFirstNew = Units();
    m_nBytes += static_cast<size_t>(n);
    if constexpr (std::endian::native == std::endian::big) {
        // Units are swapped once they are complete (an odd byte waits).
        for (size_t i = nFirstNew; i < Units(); ++i)
            m_pText[i] = static_cast<char16_t>((m_pText[i] >> 8) | (m_pText[i] << 8));
    }
    // The size at opening says when the file has been read; no read is
    // wasted on finding its end.
    m_nBytesLeft = static_cast<size_t>(n) < m_nBytesLeft ? m_nBytesLeft - static_cast<size_t>(n) : 0;
    if (m_nBytesLeft == 0) Close();
    return true;
}

void CTextFileReader::SetBytes(std::span<const uint8_t> bytes) {
    Close();
    m_nError = 0;
    m_nCapacityBytes = (bytes.size() + 1) & ~size_t{1};
    m_pText = std::make_unique_for_overwrite<char16_t[]>(m_nCapacityBytes / 2);
    m_nBytes = bytes.size();
    for (size_t i = 0; i < Units(); ++i)
        m_pText[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    m_nPos = Units() > 0 ? 1 : 0;
}

bool CTextFileReader::ReadLine(WStringView& strLine) {
    size_t nScanned = 0; // units after m_nPos known to hold no line feed
    for (;;) {
        const char16_t* pBegin = m_pText.get() + m_nPos;
        const char16_t* pEnd = m_pText.get() + Units();
        if (m_nPos < Units()) {
            const char16_t* pFeed = FindLineFeed(pBegin + nScanned, pEnd);
            if (pFeed != pEnd) {
                strLine = WStringView(pBegin, static_cast<size_t>(pFeed - pBegin));
                m_nPos = static_cast<size_t>(pFeed - m_pText.get()) + 1;
                return true;
            }
            nScanned = static_cast<size_t>(pEnd - pBegin);
        }
        if (!Fill()) break;
    }
    if (m_nPos >= Units()) return false;
    strLine = WStringView(m_pText.get() + m_nPos, Units() - m_nPos); // the last line, without a line feed
    m_nPos = Units();
    return true;
}

WStringView CTextFileReader::Remaining(size_t nAtLeast) {
    while (Units() - m_nPos < nAtLeast && Fill()) {
    }
    return m_nPos < Units() ? WStringView(m_pText.get() + m_nPos, Units() - m_nPos) : WStringView();
}

void CTextFileReader::Skip(size_t nUnits) {
    m_nPos = nUnits < Units() - m_nPos ? m_nPos + nUnits : Units();
}

CTextFileWriter::CTextFileWriter() {
    m_strText.push_back(u'\xFEFF');
}

std::string CTextFileWriter::Bytes() const {
    std::string strBytes(m_strText.size() * 2, '\0');
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(strBytes.data(), m_strText.data(), strBytes.size());
    } else {
        char* p = strBytes.data();
        for (char16_t c : m_strText) {
            *p++ = static_cast<char>(c & 0xFF);
            *p++ = static_cast<char>(c >> 8);
        }
    }
    return strBytes;
}

bool CTextFileWriter::Save(const std::string& strPath) const {
    return WriteFileAtomically(strPath, Bytes());
}

mode_t CurrentUmask() {
    // The kernel tells it in the process status (umask() itself changes it
    // for a moment, for every thread).
    std::string strStatus;
    if (ReadWholeFile("/proc/self/status", strStatus)) {
        const size_t nAt = strStatus.find("\nUmask:");
        if (nAt != std::string::npos) return static_cast<mode_t>(std::strtoul(strStatus.c_str() + nAt + 7, nullptr, 8));
    }
    const mode_t nMask = ::umask(022);
    ::umask(nMask);
    return nMask;
}

bool WriteFileAtomically(const std::string& strPath, std::string_view strBytes, std::optional<mode_t> nNewMode) {
    if (IsUnreadableFile(strPath)) {
        LogMessage(LogLevel::Error, "not saving over " + strPath + ": it could not be read, and what it holds "
                                                                  "would be lost");
        return false;
    }
    std::string strTemp = strPath + ".XXXXXX";
    const int fd = ::mkostemp(strTemp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogMessage(LogLevel::Error, "cannot write " + strPath + ": " + ErrnoText());
        return false;
    }
    // Keep the permissions of the file being replaced; a new file takes the umask.
    struct stat st {};
    const mode_t nMode = ::stat(strPath.c_str(), &st) == 0
                             ? (st.st_mode & 07777)
                             : nNewMode.value_or(static_cast<mode_t>(0666 & ~CurrentUmask()));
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
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0 || !ReadWholeFile(strPath, strBytes)) return false;
    // The copy is no easier to read than the file: an older backup goes first,
    // so that the copy is made with the file's own mode.
    const std::string strBackup = strPath + ".bak";
    if (::unlink(strBackup.c_str()) != 0 && errno != ENOENT) {
        LogMessage(LogLevel::Error, "cannot replace " + strBackup + ": " + ErrnoText());
        return false;
    }
    if (!WriteFileAtomically(strBackup, strBytes, static_cast<mode_t>(st.st_mode & 07777))) return false;
    LogMessage(LogLevel::Warning, "kept the unreadable file " + strPath + " as " + strPath + ".bak");
    return true;
}

namespace {

// When this process started (about: when the library was loaded).
const std::time_t g_nProcessStart = std::time(nullptr);

bool IsOurTemporaryName(std::string_view strName) {
    if (strName.size() < 8 || strName[strName.size() - 7] != '.') return false;
    for (size_t i = strName.size() - 6; i < strName.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(strName[i])) == 0) return false;
    const std::string_view strBase = strName.substr(0, strName.size() - 7);
    for (const std::string_view strEnd : {".ini", ".psf", ".mlf", ".txt", ".bak"})
        if (strBase.size() > strEnd.size() && strBase.substr(strBase.size() - strEnd.size()) == strEnd) return true;
    return false;
}

} // namespace

int RemoveStaleTemporaries(const std::string& strFolder) {
    DIR* pDir = ::opendir(strFolder.c_str());
    if (pDir == nullptr) return 0;
    const std::time_t nNow = std::time(nullptr);
    int nRemoved = 0;
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (!IsOurTemporaryName(pEntry->d_name)) continue;
        const std::string strPath = strFolder + pEntry->d_name;
        struct stat st {};
        if (::lstat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtime >= g_nProcessStart || nNow - st.st_mtime < 10) continue;
        if (::unlink(strPath.c_str()) == 0) {
            ++nRemoved;
        } else {
            LogMessage(LogLevel::Warning, "cannot remove the leftover " + strPath + ": " + ErrnoText());
        }
    }
    ::closedir(pDir);
    if (nRemoved > 0)
        LogMessage(LogLevel::Info, "removed " + std::to_string(nRemoved) + " leftover temporary files of cut-short saves");
    return nRemoved;
}

bool FileExists(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0;
}
