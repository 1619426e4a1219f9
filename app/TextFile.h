// The one reader and writer of the program's text files: UTF-16 little-endian
// with a byte-order mark, lines ending in a single line feed.
//
// Reading skips the first two bytes unread (whatever they are) and splits on
// U+000A only; a carriage return stays part of its line. Writing always goes
// to a temporary file in the same folder, which is flushed and then renamed
// over the old file, so a crash or a full disk never leaves half a file.
#pragma once

#include "app/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CTextFileReader {
public:
    // Reads the whole file. False when it cannot be opened or read.
    bool Open(const std::string& strPath);
    // Takes the bytes of a file as they would be read from disk.
    void SetBytes(std::span<const uint8_t> bytes);
    // The next line without its line feed; false at the end of the text. A
    // final line without a line feed is still a line.
    bool ReadLine(WStringView& strLine);
    // The text not read yet, and a way past part of it (at most to the end),
    // for readers that know the shape of a long line before they look for
    // its end.
    WStringView Remaining() const {
        return m_nPos < m_nUnits ? WStringView(m_pText.get() + m_nPos, m_nUnits - m_nPos) : WStringView();
    }
    void Skip(size_t nUnits) { m_nPos = nUnits < m_nUnits - m_nPos ? m_nPos + nUnits : m_nUnits; }

private:
    // The file's UTF-16 units, the byte-order mark first; filled without
    // being cleared first, as every unit is read over.
    std::unique_ptr<char16_t[]> m_pText;
    size_t m_nUnits = 0;
    size_t m_nPos = 0;
};

class CTextFileWriter {
public:
    CTextFileWriter();
    void Append(WStringView strText) { m_strText.append(strText); }
    void Append(char16_t c) { m_strText.push_back(c); }
    void AppendAscii(std::string_view strText) { m_strText.append(strText.begin(), strText.end()); }
    void EndLine() { m_strText.push_back(u'\n'); }
    WString& Text() { return m_strText; }
    // The encoded file: byte-order mark FF FE and the text in UTF-16 LE.
    std::string Bytes() const;
    // Writes the file atomically. False (and the old file untouched) when
    // anything fails; the reason is logged.
    bool Save(const std::string& strPath) const;

private:
    WString m_strText; // starts with the byte-order mark U+FEFF
};

// Writes `strBytes` to `strPath` through a temporary file in the same folder
// and a rename. The old file stays as it was if anything fails.
bool WriteFileAtomically(const std::string& strPath, std::string_view strBytes);
// Keeps a copy of an unreadable file as PATH.bak (one, the newest) before the
// program replaces it. Nothing happens when the file does not exist.
bool KeepBackup(const std::string& strPath);
bool FileExists(const std::string& strPath);
