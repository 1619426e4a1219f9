// The four import and export commands of the macro manager, without their
// file dialogs: they work on g_MacroLibrary at the selection they are given
// (the macro manager's, or the item tavrinctl names), read files into
// g_ImportLibrary (emptied again afterwards) and never take identifiers from
// a file.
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

// The macro at `selection` (a .mkf file), or the whole library with the
// selected item named in the file (.mbf).
MacroTransferResult ExportMacro(const MacroLocation& selection, const std::string& strPath);
MacroTransferResult ExportAll(const MacroLocation& selection, const std::string& strPath);
// Into the group `selection` is in (or the folder it is); afterwards
// `selection` is the last item created. `pReason`, when given, says why a
// file is no macro file or could not be read.
MacroTransferResult ImportMacro(MacroLocation& selection, const std::string& strPath, std::string* pReason = nullptr);
MacroTransferResult ImportAll(MacroLocation& selection, const std::string& strPath, std::string* pReason = nullptr);

// The file name the export dialogs propose: "NAME.mkf" for a macro, and for
// all "NAME.mbf" with an item selected or "AllMacroKey.mbf" without one.
WString ProposedExportName(const MacroLocation& selection, bool bAll);
