// Speed of the profile file, and of the whole start-up load (settings file,
// five profile files, language file), on a scratch data folder.
#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/TextFile.h"
#include "bench/ScratchFolder.h"
#include "model/Profile.h"
#include "model/ProfileFile.h"
#include "model/ProfileCommands.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A data folder with the language files and five profiles whose buttons hold
// macros of 100 actions, as a well-used installation has.
struct BenchFolder {
    CScratchFolder scratch{"tavrin-bench"};

    BenchFolder() {
        InitAppFolders(scratch.Path());
        InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", g_AppFolders.strConfigFolder, "EN");
        LoadLanguage(g_AppFolders.strConfigFolder, 1.0F);
        LoadSettingsAndProfiles();
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            for (KeyAssignment& key : ProfileTable[static_cast<size_t>(p)].Keys) {
                for (int i = 0; i < 100; ++i)
                    key.Macro.InsertAction(
                        i, i % 2 == 0 ? MacroAction::Key(static_cast<uint8_t>(0x41 + i % 26), i % 4 == 2)
                                      : MacroAction::Delay(static_cast<uint32_t>(i * 7)));
            }
            WriteProfileFile(p, GetProfileSlotPath(p));
        }
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void BM_FormatProfile(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        CTextFileWriter writer;
        FormatProfileFile(ProfileTable[0], writer);
        benchmark::DoNotOptimize(writer.Text().data());
    }
}
BENCHMARK(BM_FormatProfile);

// Formatting plus the atomic save (temporary file, fsync, rename).
void BM_WriteProfileFile(benchmark::State& state) {
    Folder();
    const std::string strPath = g_AppFolders.strDataFolder + "write.psf";
    for (auto _ : state) benchmark::DoNotOptimize(WriteProfileFile(0, strPath));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strPath)));
}
BENCHMARK(BM_WriteProfileFile)->Unit(benchmark::kMicrosecond);

void BM_ReadProfileFile(benchmark::State& state) {
    Folder();
    const std::string strPath = GetProfileSlotPath(0);
    for (auto _ : state) benchmark::DoNotOptimize(ReadProfileFile(0, strPath));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strPath)));
}
BENCHMARK(BM_ReadProfileFile)->Unit(benchmark::kMicrosecond);

// The parts of a read: the file into memory, and the parse alone.
void BM_OpenProfileFile(benchmark::State& state) {
    Folder();
    const std::string strPath = GetProfileSlotPath(0);
    for (auto _ : state) {
        CTextFileReader reader;
        benchmark::DoNotOptimize(reader.Open(strPath));
    }
}
BENCHMARK(BM_OpenProfileFile)->Unit(benchmark::kMicrosecond);

void BM_ParseProfileText(benchmark::State& state) {
    Folder();
    CTextFileWriter writer;
    FormatProfileFile(ProfileTable[0], writer);
    const std::string strBytes = writer.Bytes();
    Profile profile;
    for (auto _ : state) {
        CTextFileReader reader;
        reader.SetBytes({reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size()});
        benchmark::DoNotOptimize(ParseProfileFile(reader, profile));
    }
}
BENCHMARK(BM_ParseProfileText)->Unit(benchmark::kMicrosecond);

// The same file's bytes read with no parsing: open, read, close.
void BM_RawReadProfileBytes(benchmark::State& state) {
    Folder();
    const std::string strPath = GetProfileSlotPath(0);
    const auto nSize = static_cast<size_t>(fs::file_size(strPath));
    std::string strBuffer(nSize + 1, '\0');
    for (auto _ : state) {
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, strBuffer.data(), strBuffer.size()));
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nSize));
}
BENCHMARK(BM_RawReadProfileBytes)->Unit(benchmark::kMicrosecond);

// Language file, settings file and the five profile files, as at start.
void BM_StartupLoad(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        ResetLanguage();
        ClearProfileTable();
        ClearSettings();
        LoadLanguage(g_AppFolders.strConfigFolder, 1.0F);
        LoadSettingsAndProfiles();
    }
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
