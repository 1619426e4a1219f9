#include "cli/CtlContext.h"
#include "cli/Json.h"
#include "cli/ProfileCli.h"
#include "macros/MacroImportExport.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroPath.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace ctl {

namespace {

void PrintLibraryJson() {
    Json list = Json::array();
    g_MacroLibrary.ForEachShownItem(true, [&list](const MacroLocation& location, const MacroItem& item) {
        Json entry = {{"level", location.stage},
                      {"path", MacroPathOf(g_MacroLibrary, location)},
                      {"folder", item.IsFolder()}};
        if (!item.IsFolder()) {
            const MacroKey& macro = *item.pMacro;
            entry["id"] = macro.MacroKeyIndex;
            entry["actions"] = macro.MacroActionNum;
            entry["loop"] = int{macro.MacroKeyLoopType};
            entry["count"] = int{macro.MacroKeyLoopNum};
        }
        list.push_back(std::move(entry));
    });
    PrintJson(list);
}

void PrintLibrary() {
    g_MacroLibrary.ForEachShownItem(true, [](const MacroLocation& location, const MacroItem& item) {
        std::cout << location.stage << ' ' << std::string(static_cast<size_t>(2 * location.stage), ' ')
                  << MacroPathOf(g_MacroLibrary, location);
        if (item.IsFolder()) {
            std::cout << "  (folder)\n";
            return;
        }
        const MacroKey& macro = *item.pMacro;
        std::cout << "  id=" << macro.MacroKeyIndex << " actions=" << macro.MacroActionNum
                  << " loop=" << int{macro.MacroKeyLoopType} << " count=" << int{macro.MacroKeyLoopNum}
                  << '\n';
    });
}

// The item a path names; an empty path selects nothing (the root). False
// (after saying why) when the library has no such item.
bool Select(const std::string& strPath, MacroLocation& selection) {
    if (strPath.empty()) {
        selection = {};
        return true;
    }
    selection = FindMacroPath(g_MacroLibrary, strPath);
    if (selection.stage >= 0) return true;
    Fail("no item '" + strPath + "' in the macro library (see 'tavrinctl macro list')");
    return false;
}

// Reports the result; an import is saved as the macro manager does when it
// closes (an export leaves the library as it was).
int SaveAndReport(MacroTransferResult nResult, const std::string& strFile, bool bChanged,
                  const std::string& strReason = {}) {
    switch (nResult) {
    case MacroTransferResult::Done:
        break;
    case MacroTransferResult::NotAMacro:
        return Fail("the item is a folder; 'macro export' takes a macro");
    case MacroTransferResult::NameClash:
        return Fail("an item of the same name is in the target folder already; nothing was imported");
    case MacroTransferResult::NoItemInFile:
        return Fail(strFile + " names no macro to import; try 'macro import-all'");
    case MacroTransferResult::GroupFull:
        return Fail("the target folder holds 60 items already; nothing was imported");
    case MacroTransferResult::FileMissing:
        return Fail("cannot read " + strFile + (strReason.empty() ? "" : ": " + strReason) + "; nothing was imported");
    case MacroTransferResult::NotAMacroFile:
        return Fail(strFile + " is not a macro file: " + strReason + "; nothing was imported");
    case MacroTransferResult::WriteFailed:
        return Fail(LastError());
    }
    if (bChanged && !g_MacroLibrary.SaveLibrary(MacroLibraryPath(), MacroLocation{}))
        return Fail(LastError());
    return EXIT_OK;
}

} // namespace

void AddMacroCommands(CLI::App& app, const Options& options, int& nExit) {
    CLI::App* pMacro = app.add_subcommand("macro", "List, export and import the macros of the macro library");
    pMacro->require_subcommand(1);
    pMacro->footer(
        "PATH names an item by its names from the root joined with '/', as 'macro list' prints them;\n"
        "a '/' inside a name is written '\\/' and a backslash '\\\\'.");

    auto strPath = std::make_shared<std::string>();
    auto strFile = std::make_shared<std::string>();

    pMacro
        ->add_subcommand("list",
                         "Print the library tree with every folder open: level, path, and for a macro "
                         "its identifier, action count, loop mode and count")
        ->callback(Command(options, nExit, [&options] {
            if (options.bJson)
                PrintLibraryJson();
            else
                PrintLibrary();
            return EXIT_OK;
        }));

    CLI::App* pExport =
        pMacro->add_subcommand("export", "Write the macro at PATH to FILE (a .mkf macro file)");
    pExport->add_option("PATH", *strPath, "the macro")->required();
    pExport->add_option("FILE", *strFile, "the file to write")->required();
    pExport->callback(Command(options, nExit, [strPath, strFile] {
        MacroLocation selection;
            if (!Select(*strPath, selection)) return EXIT_FAILED;
        return SaveAndReport(ExportMacro(selection, *strFile), *strFile, false);
    }));

    auto strSelect = std::make_shared<std::string>();
    CLI::App* pExportAll = pMacro->add_subcommand(
        "export-all",
        "Write the whole library to FILE (a .mbf macro set file); with --select, importing the file "
        "later takes that item (a folder alone, else the items from it to the last of its folder)");
    pExportAll->add_option("FILE", *strFile, "the file to write")->required();
    pExportAll->add_option("--select", *strSelect, "the PATH of the item the file names");
    pExportAll->callback(Command(options, nExit, [strSelect, strFile] {
        MacroLocation selection;
            if (!Select(*strSelect, selection)) return EXIT_FAILED;
        return SaveAndReport(ExportAll(selection, *strFile), *strFile, false);
    }));

    auto strInto = std::make_shared<std::string>();
    CLI::App* pImport = pMacro->add_subcommand(
        "import",
        "Add the macro a .mkf FILE names as a new macro (with a new identifier), at the root or --into "
        "a folder");
    pImport->add_option("FILE", *strFile, "the macro file")->required();
    pImport->add_option("--into", *strInto, "the PATH of the target folder");
    pImport->callback(Command(
        options, nExit,
        [strInto, strFile] {
            MacroLocation selection;
            if (!Select(*strInto, selection)) return EXIT_FAILED;
            std::string strReason;
            const MacroTransferResult nResult = ImportMacro(selection, *strFile, &strReason);
            return SaveAndReport(nResult, *strFile, true, strReason);
        },
        Access::ChangesFiles));

    CLI::App* pImportAll = pMacro->add_subcommand(
        "import-all",
        "Add the items of a .mbf FILE (all of them, or those its selection names), at the root or "
        "--into a folder; a name already used there stops the import before anything is added");
    pImportAll->add_option("FILE", *strFile, "the macro set file")->required();
    pImportAll->add_option("--into", *strInto, "the PATH of the target folder");
    pImportAll->callback(Command(
        options, nExit,
        [strInto, strFile] {
            MacroLocation selection;
            if (!Select(*strInto, selection)) return EXIT_FAILED;
            std::string strReason;
            const MacroTransferResult nResult = ImportAll(selection, *strFile, &strReason);
            return SaveAndReport(nResult, *strFile, true, strReason);
        },
        Access::ChangesFiles));
}

} // namespace ctl
