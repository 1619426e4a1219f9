// Any bytes as config.ini: the reader takes at most 17 pairs by position and
// never reads outside its buffers.
#include "app/Settings.h"
#include "app/TextFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CTextFileReader reader;
    reader.SetBytes({pData, nSize});
    std::array<SettingsPair, SETTINGS_PAIR_COUNT> pairs;
    if (ReadSettingsPairs(reader, pairs)) {
        for (const SettingsPair& pair : pairs)
            if (!pair.strName.empty() && pair.strName.find(u'=') != WString::npos) std::abort();
    }
    return 0;
}
