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
#include <optional>
#include <string>
#include <sys/types.h>

class CTextFileReader {
public:
    CTextFileReader() = default;
    ~CTextFileReader();
    CTextFileReader(const CTextFileReader&) = delete;
    CTextFileReader& operator=(const CTextFileReader&) = delete;

    // Opens the file for reading. False when it cannot be opened. The file is
    // read in pieces as the lines are taken, through a buffer that stays small
    // (and in the processor's cache) however large the file is.
    bool Open(const std::string& strPath);
    // Why the file could not be opened or read to its end (an errno value;
    // 0 when nothing failed). A failed read ends the text early: a reader
    // checks this before it takes a short text as the whole file.
    int Error() const { return m_nError; }
    // True when the file could not be opened because it does not exist.
    bool IsMissing() const;
    // Takes the bytes of a file as they would be read from disk.
    void SetBytes(std::span<const uint8_t> bytes);
    // The next line without its line feed; false at the end of the text. A
    // final line without a line feed is still a line. The view stays valid
    // until the next ReadLine or Remaining.
    bool ReadLine(WStringView& strLine);
    // At least `nAtLeast` units of the text not read yet (fewer only at the
    // end of the file), for readers that know the shape of a long line
    // before they look for its end; Skip goes past part of it.
    WStringView Remaining(size_t nAtLeast);
    void Skip(size_t nUnits);

private:
    size_t Units() const { return m_nBytes / 2; }
    // Reads more of the file after the unread text; false at its end.
    bool Fill();
    void Close();

    // The buffered part of the file as UTF-16 units (byte-order mark first
    // in the first piece); filled without being cleared first.
    std::unique_ptr<char16_t[]> m_pText;
    size_t m_nCapacityBytes = 0;
    size_t m_nBytes = 0;     // bytes in the buffer
    size_t m_nPos = 0;       // the first unit not read yet
    size_t m_nBytesLeft = 0; // of the file, as its size said at opening
    int m_fd = -1;
    int m_nError = 0;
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
// and a rename. The old file stays as it was if anything fails, and a file
// noted as unreadable (app/UnreadableFiles.h) is never written over. A replaced
// file keeps its mode; a new one gets `nMode` when given, else rw for all
// less the process's umask (data files and exports can hold recorded keys).
bool WriteFileAtomically(const std::string& strPath, std::string_view strBytes,
                         std::optional<mode_t> nMode = std::nullopt);
// The process's file mode creation mask (read without changing it).
mode_t CurrentUmask();
// Keeps a copy of a malformed file as PATH.bak (one, the newest, with the
// file's own mode) before the program replaces it. Nothing happens when the
// file does not exist.
bool KeepBackup(const std::string& strPath);
bool FileExists(const std::string& strPath);
// Removes the temporary files of saves into `strFolder` (ending in '/')
// that were cut short by a crash or a kill: NAME.XXXXXX beside one of our
// data files (.ini, .psf, .mlf, .txt, .bak), last changed before this
// process started and not in the last 10 s (a save in progress elsewhere
// keeps writing to its own). Returns how many went.
int RemoveStaleTemporaries(const std::string& strFolder);
