// Any bytes as a macro library file: the reader never reads outside its
// buffers, never places an item outside the tree, and whatever it read is
// written and read back to the same file.
#include "app/TextFile.h"
#include "macros/MacroLibrary.h"

#include <cstdlib>

namespace {

std::string Format(const MacroLibrary& library, const MacroLocation& selection) {
    CTextFileWriter writer;
    library.FormatLibrary(writer, selection);
    return writer.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    static MacroLibrary library;
    static MacroLibrary again;
    CTextFileReader reader;
    reader.SetBytes({pData, nSize});
    MacroLocation selection;
    library.ReadLibrary(reader, &selection);
    library.ForEachSlot([](const MacroLocation& location, const MacroItem&) {
        if (!location.HasValidIndices()) std::abort();
    });

    const std::string strFirst = Format(library, selection);
    CTextFileReader second;
    second.SetBytes({reinterpret_cast<const uint8_t*>(strFirst.data()), strFirst.size()});
    MacroLocation selectionAgain;
    if (again.ReadLibrary(second, &selectionAgain) != LibraryReadResult::Read) std::abort();
    if (Format(again, selectionAgain) != strFirst) std::abort();
    return 0;
}
