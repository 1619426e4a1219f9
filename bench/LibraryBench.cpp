// Load and save of macro libraries of three sizes, next to reading and
// writing the same bytes raw; the heap they hold; and a search by macro
// identifier.
#include "app/TextFile.h"
#include "bench/CountingAllocator.h"
#include "bench/ScratchFolder.h"
#include "macros/MacroLibrary.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum LibraryShape { EMPTY, FULL_FOLDERS, WITH_SUB_FOLDERS };
const char* const ShapeNames[] = {"empty", "60x60x40", "60x(50+10x5)x40"};

void Fill(MacroLibrary& library, LibraryShape nShape) {
    library.ClearLibrary();
    if (nShape == EMPTY) return;
    auto addMacro = [&library](MacroLocation selection, int n) {
        if (library.CreateItem(u"macro " + FormatDecimal(n), selection, false) != MacroCreateResult::Created)
            return;
        MacroKey& macro = *library.ItemAt(selection)->pMacro;
        for (int i = 0; i < 40; ++i)
            macro.InsertAction(i, i % 2 == 0
                                      ? MacroAction::Key(static_cast<uint8_t>(0x41 + i % 26), i % 4 == 2)
                                      : MacroAction::Delay(static_cast<uint32_t>(10 * i)));
        macro.MacroCommandActionNum = 20;
    };
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a) {
        MacroLocation folder;
        library.CreateFolder(u"folder " + FormatDecimal(a), folder);
        const int nMacros = nShape == FULL_FOLDERS ? MACRO_GROUP_SLOTS : 50;
        for (int m = 0; m < nMacros; ++m) addMacro(folder, m);
        if (nShape != WITH_SUB_FOLDERS) continue;
        for (int b = 0; b < 10; ++b) {
            MacroLocation sub = folder;
            library.CreateFolder(u"sub " + FormatDecimal(b), sub);
            for (int m = 0; m < 5; ++m) addMacro(sub, m);
        }
    }
}

CScratchFolder& Folder() {
    static CScratchFolder scratch("tavrin-libbench");
    return scratch;
}

std::string LibraryFile(LibraryShape nShape) {
    const std::string strPath = Folder().Path() + ShapeNames[nShape] + ".mlf";
    if (!fs::exists(strPath)) {
        MacroLibrary library;
        Fill(library, nShape);
        library.SaveLibrary(strPath, {});
    }
    return strPath;
}

void BM_LoadLibrary(benchmark::State& state) {
    const auto nShape = static_cast<LibraryShape>(state.range(0));
    const std::string strPath = LibraryFile(nShape);
    MacroLibrary library;
    for (auto _ : state) benchmark::DoNotOptimize(library.LoadLibrary(strPath));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strPath)));
    state.SetLabel(ShapeNames[nShape]);
}
BENCHMARK(BM_LoadLibrary)
    ->Arg(EMPTY)
    ->Arg(FULL_FOLDERS)
    ->Arg(WITH_SUB_FOLDERS)
    ->Unit(benchmark::kMillisecond);

void BM_SaveLibrary(benchmark::State& state) {
    const auto nShape = static_cast<LibraryShape>(state.range(0));
    MacroLibrary library;
    Fill(library, nShape);
    const std::string strPath = Folder().Path() + "save.mlf";
    for (auto _ : state) benchmark::DoNotOptimize(library.SaveLibrary(strPath, {}));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strPath)));
    state.SetLabel(ShapeNames[nShape]);
}
BENCHMARK(BM_SaveLibrary)
    ->Arg(EMPTY)
    ->Arg(FULL_FOLDERS)
    ->Arg(WITH_SUB_FOLDERS)
    ->Unit(benchmark::kMillisecond);

std::string ReadBytes(const std::string& strPath) {
    std::string strBytes(fs::file_size(strPath), '\0');
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    size_t nDone = 0;
    while (nDone < strBytes.size()) {
        const ssize_t n = ::read(fd, strBytes.data() + nDone, strBytes.size() - nDone);
        if (n <= 0) break;
        nDone += static_cast<size_t>(n);
    }
    ::close(fd);
    return strBytes;
}

// The same file's bytes into a new buffer, no parsing: the buffer is made
// the way the reader makes its own (not cleared first).
void BM_RawReadLibraryBytes(benchmark::State& state) {
    const std::string strPath = LibraryFile(static_cast<LibraryShape>(state.range(0)));
    const auto nSize = static_cast<size_t>(fs::file_size(strPath));
    for (auto _ : state) {
        auto pBuffer = std::make_unique_for_overwrite<char[]>(nSize);
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
        size_t nDone = 0;
        while (nDone < nSize) {
            const ssize_t n = ::read(fd, pBuffer.get() + nDone, nSize - nDone);
            if (n <= 0) break;
            nDone += static_cast<size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(pBuffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strPath)));
}
BENCHMARK(BM_RawReadLibraryBytes)->Arg(FULL_FOLDERS)->Arg(WITH_SUB_FOLDERS)->Unit(benchmark::kMillisecond);

// The same bytes written the way every save goes (temporary file, fsync, rename).
void BM_RawWriteLibraryBytes(benchmark::State& state) {
    const std::string strBytes = ReadBytes(LibraryFile(static_cast<LibraryShape>(state.range(0))));
    const std::string strPath = Folder().Path() + "raw.mlf";
    for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomically(strPath, strBytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(strBytes.size()));
}
BENCHMARK(BM_RawWriteLibraryBytes)->Arg(FULL_FOLDERS)->Arg(WITH_SUB_FOLDERS)->Unit(benchmark::kMillisecond);

// The same bytes with a plain write and no fsync, for reference.
void BM_PlainWriteLibraryBytes(benchmark::State& state) {
    const std::string strBytes = ReadBytes(LibraryFile(static_cast<LibraryShape>(state.range(0))));
    const std::string strPath = Folder().Path() + "plain.mlf";
    for (auto _ : state) {
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, strBytes.data(), strBytes.size()));
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(strBytes.size()));
}
BENCHMARK(BM_PlainWriteLibraryBytes)->Arg(FULL_FOLDERS)->Unit(benchmark::kMillisecond);

// The heap a library holds once loaded, and the peak while loading it.
void BM_LibraryHeap(benchmark::State& state) {
    const auto nShape = static_cast<LibraryShape>(state.range(0));
    const std::string strPath = LibraryFile(nShape);
    size_t nHeld = 0;
    size_t nPeak = 0;
    for (auto _ : state) {
        const size_t nBefore = heap_count::Current();
        heap_count::ResetPeak();
        auto pLibrary = std::make_unique<MacroLibrary>();
        pLibrary->LoadLibrary(strPath);
        nHeld = heap_count::Current() - nBefore;
        nPeak = heap_count::Peak() - nBefore;
    }
    state.counters["held_KiB"] = static_cast<double>(nHeld) / 1024.0;
    state.counters["peak_KiB"] = static_cast<double>(nPeak) / 1024.0;
    state.SetLabel(ShapeNames[nShape]);
}
BENCHMARK(BM_LibraryHeap)->Arg(EMPTY)->Arg(FULL_FOLDERS)->Iterations(3)->Unit(benchmark::kMillisecond);

// One search by identifier on the 60 x 60 library: the last macro made.
void BM_FindMacroById(benchmark::State& state) {
    MacroLibrary library;
    Fill(library, FULL_FOLDERS);
    const int32_t nLast = library.MacroKeyIndex - 1;
    for (auto _ : state) benchmark::DoNotOptimize(library.FindMacroById(nLast));
}
BENCHMARK(BM_FindMacroById)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
