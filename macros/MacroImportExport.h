// The four import and export commands of the macro manager, without their
// file dialogs: they work on g_MacroLibrary and g_MacroSelection, read files
// into g_ImportLibrary (emptied again afterwards) and never take identifiers
// from a file.
#pragma once

#include "app/TextFormat.h"
#include "macros/MacroLibrary.h"

#include <string>

enum class MacroTransferResult {
    Done,
    NotAMacro,    // export of a macro with no macro selected
    NameClash,    // an imported name is used in the target group already; nothing imported
    NoItemInFile, // a macro import from a file whose selection names no item
    GroupFull,    // the target group had no free slot; nothing was imported
    FileMissing,  // the file could not be opened or read
    NotAMacroFile, // the file is no macro file (or not a whole one); nothing imported
    WriteFailed,
};

MacroTransferResult ExportMacro(const std::string& strPath);
MacroTransferResult ExportAll(const std::string& strPath);
// `pReason`, when given, says why a file is no macro file or could not be read.
MacroTransferResult ImportMacro(const std::string& strPath, std::string* pReason = nullptr);
MacroTransferResult ImportAll(const std::string& strPath, std::string* pReason = nullptr);

// The file name the export dialogs propose: "NAME.mkf" for a macro, and for
// all "NAME.mbf" with an item selected or "AllMacroKey.mbf" without one.
WString ProposedExportName(bool bAll);
