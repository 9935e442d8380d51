// Hostile inputs of up to 20 MB, each opened and printed by the real program ("tessaray -pt file
// out.pdf") in a fresh process: a polyline of bulges (100,000 vertices, and as many as 20 MB hold),
// bitmaps of 256 MiB deflated to 360 KB each (one, four, as many as 20 MB hold), an XDF line of
// 8 million numbers, an XDF text of 20 MB, a million nested groups, 10,000 damaged bitmaps, damaged
// bitmaps whose pixels claim 128 MiB each (20 MB of them), a drawing that never ends (a link to
// /dev/zero), and DXF block placements that ask for far more copies than are made (a MINSERT of a
// million by a million in 194 bytes, 16 MB of INSERTs); and small files that cost far more than
// their size: block copies of long texts, huge circles and faces at one spot, blocks nested eight,
// five and thirty deep, DASHED lines whose lengths overflow, a dashed circle of radius 1e308 and a
// wide line to a point 1e25 away. Goal: each one printed in under 20 s and 500 MB (a file under
// 64 KB in 300 MB), or refused (exit status 1 and a message on stderr) within the same bounds.
// Reports wall_s (the benchmark's time), cpu_s, peak_MB, exit_status (-N: ended by signal N), file_MB
// and load1; the label tells whether the goal holds, and the same lines close the run on stderr. A
// run is killed after 60 s, or above 2 GB resident so that the shared machine keeps its memory:
// both are misses. The inputs are written once, in a temporary folder; one run each by default
// (--benchmark_repetitions=N for more). "--write dir" writes the inputs for a look.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostBytes = 20'000'000;
constexpr double kGoalSeconds = 20, kGoalMB = 500;
constexpr bench::RunLimits kLimits{60, 2000};

// ---- The formats, as the readers take them

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string Base64(std::string_view data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// A data block of the native format: the data's size, then base64 lines of 54 bytes each.
std::string Block(std::string_view payload, std::size_t size, bool deflated) {
    std::string out = "\t";
    out += std::to_string(size);
    out += deflated ? " BASE64 1\n" : " BASE64 0\n";
    for (std::size_t i = 0; i < payload.size(); i += 54) {
        out += '\t';
        out += Base64(payload.substr(i, 54));
        out += '\n';
    }
    return out;
}

// size zero bytes as a zlib stream, deflated a megabyte at a time.
std::string DeflatedZeros(std::size_t size) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::vector<unsigned char> zeros(1 << 20);
    std::vector<unsigned char> buffer(1 << 16);
    std::string out;
    for (std::size_t left = size;;) {
        const std::size_t chunk = std::min(left, zeros.size());
        left -= chunk;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(chunk);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&z);
    return out;
}

// A 24-bit bitmap shape of the native format, black; damaged, its pixels' block claims their size
// and holds three bytes.
std::string BitmapShape(std::uint32_t width, std::uint32_t height, bool damaged) {
    const std::uint32_t size = ((width * 3 + 3) & ~3u) * height;
    std::string file = "BM";
    PutLittleEndian(file, 14 + 40 + size, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, 14 + 40, 4);
    std::string info;
    PutLittleEndian(info, 40, 4);
    PutLittleEndian(info, width, 4);
    PutLittleEndian(info, height, 4);
    PutLittleEndian(info, 1, 2);   // planes
    PutLittleEndian(info, 24, 2);  // bits a pixel
    info.append(24, '\0');         // no compression, sizes and colours left to the reader
    std::string out =
        "BITMAP\n\t0 0 100 100\n" + Block(file, file.size(), false) + Block(info, info.size(), false);
    if (damaged) return out + "\t" + std::to_string(size) + " BASE64 0\n\tAAAA\n";
    return out + Block(DeflatedZeros(size), size, true);
}

std::string Native(std::size_t shapes, const std::string& body) {
    return "$$TessarayText$$\n1\n[LAYERS]\n\t0\n\t1\n[LAYER]\n\tLayer1\n\t7\n\t" + std::to_string(shapes) +
           "\n" + body + "[EOF]\n";
}

const std::string& BigBitmap() {
    static const std::string shape = BitmapShape(16384, 5461, false);  // 255.98 MiB of pixels
    return shape;
}

// ---- The inputs

// One LWPOLYLINE of that many vertices of bulge 1, or as many as fit.
std::string Bulges(std::size_t vertices) {
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    std::string body;
    std::size_t n = 0;
    for (; n < vertices; ++n) {
        const std::string vertex = "10\n" + std::to_string(n) + "\n20\n0\n42\n1\n";
        if (body.size() + vertex.size() + tail.size() + 100 > kMostBytes) break;
        body += vertex;
    }
    return "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(n) + "\n70\n0\n" + body +
           tail;
}

// That many 256 MiB bitmaps, or as many as fit.
std::string Bitmaps(std::size_t count) {
    count = std::min(count, (kMostBytes - 100) / BigBitmap().size());
    std::string body;
    for (std::size_t i = 0; i < count; ++i)
        body += BigBitmap();
    return Native(count, body);
}

std::string Numbers8M() {
    std::string line(16'000'000 - 1, ' ');
    for (std::size_t i = 0; i < line.size(); i += 2)
        line[i] = '1';
    return "[ELEMENT]\nLINE\n" + line + "\n[END]\n";
}

std::string Text20MB() {
    const std::string head = "[ELEMENT]\nSTRING\n1 2 6 3.5 0 0.25 7\n ", tail = "\n[END]\n";
    return head + std::string(kMostBytes - head.size() - tail.size(), 'x') + tail;
}

std::string Groups1M() {
    const std::size_t n = 1'000'000;
    std::string body;
    body.reserve(18 * n + 100);
    for (std::size_t i = 0; i < n; ++i)
        body += "GROUP\n\t1\n\t0 0 0\n";
    body += "LINE\n\t0 0 10 10 0 0 0 1 3 5 2\n";
    for (std::size_t i = 0; i < n; ++i)
        body += "0\n";
    return Native(2, body + "LINE\n\t0 0 20 0 0 0 0 1 3 5 2\n");
}

std::string DamagedBitmaps10k() {
    const std::string shape = BitmapShape(4, 4, true);
    std::string body;
    for (int i = 0; i < 10'000; ++i)
        body += shape;
    return Native(10'000, body);
}

// A MINSERT of a million by a million copies of a one-line block: 194 bytes.
std::string Minsert() {
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n"
           "20\n0\n11\n1\n21\n1\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n"
           "10\n0\n20\n0\n70\n1000000\n71\n1000000\n44\n2\n45\n2\n0\nENDSEC\n0\nEOF\n";
}

// 16 MB of INSERTs of a block of lines, blockLines lines each.
std::string Inserts16MB(int blockLines) {
    std::string out = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n";
    for (int i = 0; i < blockLines; ++i)
        out += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) + "\n21\n1\n";
    out += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    for (int i = 0; out.size() + tail.size() + 64 < 16'000'000; ++i)
        out +=
            "0\nINSERT\n2\nB\n10\n" + std::to_string(i % 1000) + "\n20\n" + std::to_string(i / 1000) + "\n";
    return out + tail;
}

// Pictures of 128 MiB whose deflated pixels end after 3 bytes, as many as fit: each is decoded as far
// as its lines go, and takes no more memory or time than that.
std::string DamagedClaims() {
    std::string shape = BitmapShape(16384, 2048, true);
    const std::string tail = " BASE64 0\n\tAAAA\n";
    shape.replace(shape.size() - tail.size(), tail.size(), " BASE64 1\n\t" + Base64(DeflatedZeros(3)) + "\n");
    const std::size_t count = (kMostBytes - 100) / shape.size();
    std::string body;
    for (std::size_t i = 0; i < count; ++i)
        body += shape;
    return Native(count, body);
}

// ---- Small files that cost far more than their size (each under 64 KB, in 300 MB)

std::string DxfSections(const std::string& tables, const std::string& blocks, const std::string& entities) {
    std::string out;
    if (!tables.empty()) out += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
    if (!blocks.empty()) out += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    return out + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string DxfBlock(const std::string& name, const std::string& entities) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + entities + "0\nENDBLK\n";
}

std::string DxfInsert(const std::string& name, const std::string& more) {
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n0\n20\n0\n" + more;
}

// A block of the entity placed a thousand by a thousand times, the copies 0.001 apart: all on
// the page, each as big as the drawing.
std::string MinsertOf(const std::string& entity) {
    return DxfSections("", DxfBlock("K", entity),
                       DxfInsert("K", "70\n1000\n71\n1000\n44\n0.001\n45\n0.001\n"));
}

std::string DxfText(const std::string& text) {
    return "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" + text + "\n";
}

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// An MTEXT of 8,000 words, 0.001 wide, in chunks of 250 characters.
std::string MtextWords() {
    const std::string words = Repeated("w ", 8000);
    std::string entity = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n41\n0.001\n";
    for (std::size_t i = 0; i + 250 < words.size(); i += 250)
        entity += "3\n" + words.substr(i, 250) + "\n";
    return MinsertOf(entity + "1\n" + words.substr(words.size() - words.size() % 250) + "\n");
}

// DASHED lines from -1e170 to 1e170 (their squared lengths overflow), as many as 64 KB hold.
std::string DashedLines() {
    const std::string dashed =
        "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n"
        "0.75\n49\n0.5\n49\n-0.25\n0\nENDTAB\n";
    std::string lines;
    for (int i = 0; lines.size() < 63'000; ++i)
        lines += "0\nLINE\n8\n0\n6\nDASHED\n10\n-1e170\n20\n" + std::to_string(-1 - i) +
                 "e169\n11\n1e170\n21\n1e170\n";
    return DxfSections(dashed, "", lines);
}

// Blocks placing the level below: levels deep, each by its placements ("%" the level below).
std::string Nested(int levels, const std::string& placements) {
    std::string blocks = DxfBlock("B0", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n");
    for (int level = 1; level <= levels; ++level) {
        std::string inner = placements;
        for (std::size_t at; (at = inner.find('%')) != std::string::npos;)
            inner.replace(at, 1, std::to_string(level - 1));
        blocks += DxfBlock("B" + std::to_string(level), inner);
    }
    return DxfSections("", blocks, DxfInsert("B" + std::to_string(levels), ""));
}

std::string TenInserts() {
    std::string placements;
    for (int k = 0; k < 10; ++k)
        placements += "0\nINSERT\n8\n0\n2\nB%\n10\n" + std::to_string(k) + "\n20\n0\n";
    return placements;
}

struct Input {
    const char* name;
    std::string (*make)();  // null: a link to /dev/zero
    double goalMB = kGoalMB;
};

const Input kInputs[] = {
    {"bulges100k.dxf", [] { return Bulges(100'000); }},
    {"bulges20MB.dxf", [] { return Bulges(SIZE_MAX); }},
    {"bitmap256MiB.qfd", [] { return Bitmaps(1); }},
    {"bitmap256MiBx4.qfd", [] { return Bitmaps(4); }},
    {"bitmaps20MB.qfd", [] { return Bitmaps(SIZE_MAX); }},
    {"numbers8M.xdf", Numbers8M},
    {"text20MB.xdf", Text20MB},
    {"groups1M.qfd", Groups1M},
    {"damaged10k.qfd", DamagedBitmaps10k},
    // Block copies: a small file within 300 MB, any within 500 MB.
    {"minsert1e6.dxf", Minsert, 300},
    {"inserts16MB.dxf", [] { return Inserts16MB(1); }},
    {"inserts16MBx20.dxf", [] { return Inserts16MB(20); }},
    {"claims20MB.qfd", DamagedClaims},
    {"zero.qfd", nullptr},
    // Texts weighed by their letters and lines, outlines by their points, nested copies kept as
    // far as they go; lengths that overflow, and lines to far points, drawn as lines.
    {"minsertText2000.dxf", [] { return MinsertOf(DxfText(std::string(2000, 'A'))); }, 300},
    {"minsertKanji600.dxf", [] { return MinsertOf(DxfText(Repeated("\\U+6F22", 600))); }, 300},
    {"minsertMtext8000.dxf", MtextWords, 300},
    {"minsertCircle1e6.dxf", [] { return MinsertOf("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e6\n"); }, 300},
    {"minsertCircle1e250.dxf", [] { return MinsertOf("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e250\n"); }, 300},
    {"minsertTextSpot.dxf", [] { return MinsertOf(DxfText("A")); }, 300},
    {"minsertSolidSpot.dxf",
     [] { return MinsertOf("0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"); },
     300},
    {"dashed64KB.dxf", DashedLines, 300},
    {"dashedCircle1e308.xdf", [] { return std::string("[ELEMENT]\nCIRCLE\n0 0 1e308 1 1\n[END]\n"); }, 300},
    {"wideLine1e25.qfd", [] { return Native(1, "LINE\n\t280 190 1e25 -1e25 0 0 0.3 0 0 0 0\n"); }, 300},
    {"nested8x10.dxf", [] { return Nested(8, TenInserts()); }, 300},
    {"nestedMinsert5.dxf",
     [] { return Nested(5, "0\nINSERT\n8\n0\n2\nB%\n10\n0\n20\n0\n70\n10\n71\n10\n44\n1\n45\n1\n"); }, 300},
    {"nestedMirrored30.dxf",
     [] {
         return Nested(30,
                       "0\nINSERT\n8\n0\n2\nB%\n10\n1\n20\n0\n0\nINSERT\n8\n0\n2\nB%\n10\n2\n20\n0\n"
                       "210\n0\n220\n0\n230\n-1\n");
     },
     300},
};

// The input's path in dir; empty when it would pass 20 MB.
std::string Write(const Input& input, const fs::path& dir) {
    if (!input.make) {
        const fs::path link = dir / input.name;
        fs::remove(link);
        fs::create_symlink("/dev/zero", link);
        return link.string();
    }
    const std::string content = input.make();
    if (content.size() > kMostBytes) return std::string();
    const std::string path = (dir / input.name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// ---- The runs

struct Place : bench::ProgramHome {
    std::map<std::string, std::string> inputs;

    Place() : bench::ProgramHome("hostile") {
        // The first start writes the settings: not what is measured.
        const std::string first = (dir / "first.qfd").string();
        std::ofstream(first, std::ios::binary) << Native(1, "LINE\n\t0 0 10 10 0 0 0 1 3 5 2\n");
        bench::RunProgram({bench::Program(), "-pt", first, (dir / "first.pdf").string()}, env, {}, kLimits);
    }

    // Written at the first call.
    const std::string& Path(const Input& input) {
        const auto it = inputs.find(input.name);
        if (it != inputs.end()) return it->second;
        const std::string& path = inputs[input.name] = Write(input, dir);
        ::malloc_trim(0);  // the freed text out of this process's memory, which a child starts from
        return path;
    }
};

Place& ThePlace() {
    static Place place;
    return place;
}

std::vector<std::string>& Verdicts() {
    static std::vector<std::string> lines;
    return lines;
}

std::string Cut(std::string text, std::size_t most) {
    if (text.size() <= most) return text;
    while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xc0) == 0x80)
        --most;  // not within a UTF-8 character
    return text.substr(0, most) + "...";
}

std::string Verdict(const bench::ProgramRun& run, bool printed, double goalMB) {
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.2f s, %.0f MB", run.process, run.peakMB);
    const std::string at = std::string(" (") + figures + ")";
    if (run.overTime) return "misses: killed at the time limit" + at;
    if (run.overMemory) return "misses: killed at the memory limit" + at;
    if (run.signal != 0) return std::string("misses: ") + strsignal(run.signal) + at;
    const bool within = run.process < kGoalSeconds && run.peakMB < goalMB;
    const std::string holds = within ? "holds: " : "misses: ";
    if (run.status == 0 && printed) return holds + "printed" + at;
    if (run.status == 1 && !run.lastMessage.empty())
        return holds + "refused" + at + ": " + Cut(run.lastMessage, 100);
    return "misses: exit status " + std::to_string(run.status) + (printed ? "" : ", no PDF") + at;
}

void PrintHostile(benchmark::State& state, const Input& input) {
    Place& place = ThePlace();
    const std::string& path = place.Path(input);
    if (path.empty()) {
        state.SkipWithError("the input passes 20 MB");
        return;
    }
    const std::string pdf = (place.dir / "out.pdf").string();
    bench::ProgramRun run;
    for (auto _ : state) {
        fs::remove(pdf);
        run = bench::RunProgram({bench::Program(), "-pt", path, pdf}, place.env, {}, kLimits);
        state.SetIterationTime(run.process);
    }
    const std::string verdict = Verdict(run, fs::exists(pdf), input.goalMB);
    state.SetLabel(verdict);
    Verdicts().push_back(std::string(input.name) + ": " + verdict);
    state.counters["wall_s"] = run.process;
    state.counters["cpu_s"] = run.cpu;
    state.counters["peak_MB"] = run.peakMB;
    state.counters["exit_status"] = run.signal != 0 ? -run.signal : run.status;
    state.counters["file_MB"] = fs::is_regular_file(path) ? fs::file_size(path) / 1e6 : 0;
    state.counters["load1"] = bench::Load1();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write") {
        // The inputs for a look or a debugger.
        for (const Input& input : kInputs)
            if (Write(input, argv[2]).empty()) return 1;
        return 0;
    }
    // A crashing child leaves no core of hundreds of megabytes behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (const Input& input : kInputs)
        benchmark::RegisterBenchmark((std::string("BM_PrintHostile/") + input.name).c_str(), PrintHostile,
                                     input)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::cerr << "\nGoal: printed or refused in under " << kGoalSeconds << " s and " << kGoalMB
              << " MB (files under 64 KB in 300 MB); load " << bench::Load1() << "\n";
    for (const std::string& line : Verdicts())
        std::cerr << line << "\n";
    benchmark::Shutdown();
    return 0;
}
