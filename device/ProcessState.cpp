#include "device/ProcessState.h"

#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/UnreadableFiles.h"
#include "device/DpiTable.h"
#include "macros/MacroLibrary.h"
#include "model/Profile.h"

void ResetProcessState() {
    g_AppFolders = {};
    ClearSettings();
    ClearUnreadableFiles();
    ResetLanguage();
    ClearProfileTable();
    SensorId = 0x3395;
    for (MacroLibrary* pLibrary : {&g_MacroLibrary, &g_ImportLibrary}) {
        pLibrary->ClearLibrary();
        pLibrary->MacroKeyIndex = 1;
    }
    g_MacroSelection = {};
    g_ImportSelection = {};
    g_DpiTables = {};
}
