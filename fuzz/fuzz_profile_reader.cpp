// Any bytes as a profile file: the reader never reads outside its buffers,
// and a profile it accepts is written and read back unchanged.
#include "app/TextFile.h"
#include "model/ProfileFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CTextFileReader reader;
    reader.SetBytes({pData, nSize});
    Profile profile;
    if (!ParseProfileFile(reader, profile)) return 0;

    CTextFileWriter writer;
    FormatProfileFile(profile, writer);
    const std::string strBytes = writer.Bytes();
    CTextFileReader again;
    again.SetBytes({reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size()});
    Profile reread;
    if (!ParseProfileFile(again, reread) || !(reread == profile)) std::abort();
    return 0;
}
