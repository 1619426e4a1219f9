// Any bytes as a language file: indices outside the table are never stored.
#include "app/Language.h"
#include "app/TextFile.h"
#include "device/ProcessState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CTextFileReader reader;
    reader.SetBytes({pData, nSize});
    ResetProcessState();
    if (ReadLanguageTexts(reader)) ChooseFont(1.5F);
    return 0;
}
