// The profile library from the command line: "profile save|load" and
// "library list|rename|delete|import|export". The library is beside the
// program's files, not part of them: its commands work while the program
// runs, except loading into a slot (that changes the program's profiles).
#include "cli/CtlContext.h"
#include "cli/Json.h"
#include "cli/ProfileCli.h"
#include "app/Settings.h"
#include "model/Profile.h"
#include "model/ProfileLibrary.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace ctl {

namespace {

int Report(LibraryResult nResult, const std::string& strName) {
    return nResult == LibraryResult::Done ? EXIT_OK : Fail(LibraryResultText(nResult, strName));
}

int List(bool bJson) {
    const std::vector<LibraryEntry> entries = ListProfileLibrary();
    if (bJson) {
        Json list = Json::array();
        for (const LibraryEntry& entry : entries)
            list.push_back({{"name", entry.strName}, {"readable", entry.bReadable}});
        PrintJson(list);
        return EXIT_OK;
    }
    for (const LibraryEntry& entry : entries)
        std::cout << entry.strName << (entry.bReadable ? "" : "  (cannot be read; left as it is)") << '\n';
    return EXIT_OK;
}

} // namespace

void AddProfileLibraryCommands(CLI::App& profile, const Options& options, int& nExit) {
    auto strName = std::make_shared<std::string>();
    auto nSlot = std::make_shared<int>(0);
    auto bReplace = std::make_shared<bool>(false);

    CLI::App* pSave = profile.add_subcommand(
        "save", "Save a profile (the current one, or --slot N) into the profile library as NAME");
    pSave->add_option("NAME", *strName, "the library profile's name")->required();
    pSave->add_option("--slot", *nSlot, "the profile 1-5 to save (default: the current one)")
        ->check(CLI::Range(1, PROFILE_COUNT));
    pSave->add_flag("--replace", *bReplace, "replace a library profile of that name");
    pSave->callback(Command(options, nExit, [strName, nSlot, bReplace] {
        const int nProfile = *nSlot == 0 ? GetCurrentProfile() : *nSlot - 1;
        return Report(SaveToLibrary(nProfile, *strName, *bReplace), *strName);
    }));

    CLI::App* pLoad = profile.add_subcommand(
        "load", "Load library profile NAME into profile slot N (it takes the name) and save; tavrinctl apply "
                "sends the current profile to the mouse");
    pLoad->add_option("NAME", *strName, "the library profile's name")->required();
    pLoad->add_option("--slot", *nSlot, "the profile 1-5 to load it into")->required()->check(CLI::Range(1, PROFILE_COUNT));
    pLoad->callback(Command(
        options, nExit, [strName, nSlot] { return Report(LoadFromLibrary(*strName, *nSlot - 1), *strName); },
        Access::ChangesFiles));
}

void AddLibraryCommands(CLI::App& app, const Options& options, int& nExit) {
    CLI::App* pLibrary = app.add_subcommand(
        "library", "Named profiles kept beside the mouse's five (config/profiles/NAME.psf); "
                   "profile save and profile load move them in and out of the slots");
    pLibrary->require_subcommand(1);
    auto strName = std::make_shared<std::string>();
    auto strOther = std::make_shared<std::string>();
    auto bReplace = std::make_shared<bool>(false);

    pLibrary->add_subcommand("list", "Print the library's profiles by name (--json: name and readable)")
        ->callback(Command(options, nExit, [&options] { return List(options.bJson); }));

    CLI::App* pRename = pLibrary->add_subcommand("rename", "Rename library profile OLD to NEW");
    pRename->add_option("OLD", *strName, "its name")->required();
    pRename->add_option("NEW", *strOther, "the new name")->required();
    pRename->callback(Command(options, nExit, [strName, strOther] {
        const LibraryResult nResult = RenameInLibrary(*strName, *strOther);
        return Report(nResult, nResult == LibraryResult::NameTaken ? *strOther : *strName);
    }));

    CLI::App* pDelete = pLibrary->add_subcommand("delete", "Delete library profile NAME");
    pDelete->add_option("NAME", *strName, "its name")->required();
    pDelete->callback(
        Command(options, nExit, [strName] { return Report(DeleteFromLibrary(*strName), *strName); }));

    CLI::App* pImport = pLibrary->add_subcommand(
        "import", "Add profile file FILE to the library (as --name NAME, else under the profile's own name); a "
                  "file that is not a complete profile adds nothing");
    pImport->add_option("FILE", *strOther, "the .psf profile file")->required();
    pImport->add_option("--name", *strName, "the library profile's name");
    pImport->add_flag("--replace", *bReplace, "replace a library profile of that name");
    pImport->callback(Command(options, nExit, [strName, strOther, bReplace] {
        const LibraryResult nResult = ImportToLibrary(*strOther, *strName, *bReplace);
        // What the file could not give is said of the file; the rest of the name taken.
        const bool bOfFile = nResult == LibraryResult::BadFile || nResult == LibraryResult::Unreadable ||
                             strName->empty();
        return Report(nResult, bOfFile ? *strOther : *strName);
    }));

    CLI::App* pExport = pLibrary->add_subcommand("export", "Write library profile NAME to FILE (a .psf profile file)");
    pExport->add_option("NAME", *strName, "its name")->required();
    pExport->add_option("FILE", *strOther, "the file to write")->required();
    pExport->callback(Command(options, nExit, [strName, strOther] {
        return Report(ExportFromLibrary(*strName, *strOther), *strName);
    }));
}

} // namespace ctl
