// Runs a fuzz target without libFuzzer: feeds it every file of the corpus
// paths given (folders are read whole), then, with --runs or --seconds, that many
// mutations of them. The input being run when the process dies is written to
// the crash file, so a finding can be replayed.
//
//   fuzz_png tools/fuzz/corpus/png                 replay only
//   fuzz_png --seconds 120 --seed 7 corpus/png    replay, then mutate for 2 minutes
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tools/fuzz/FuzzTarget.h"

// A weak symbol has a null address when no sanitizer runtime is linked in, so main tests it before
// the call. A plain build therefore links and runs too.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Borrowed from the vector that Run received, and null between runs. The crash handler uses it to
// tell whether an input was being run.
const uint8_t* g_data = nullptr;
size_t g_size = 0;
// Stays 0 while the corpus is replayed, so a crash note that says 0 mutated runs can mean a corpus
// file or the first mutation.
long long g_runs = 0;  // mutated runs finished
// A fixed buffer, so the signal handler can pass it to open without allocating.
char g_crashFile[4096] = "crash-input";

// Fills the buffer from its end, since the lowest digit comes first: 407 stores 7, 0, 4 at places
// 23, 22, 21 and writes the last three bytes. The do loop makes 0 print one digit. n must not be
// negative.
void WriteNumber(long long n) {
  char digits[24];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && at > 0);
  [[maybe_unused]] ssize_t ignored = ::write(2, digits + at, sizeof digits - at);
}

// Signal-safe: only open, write and close.
void WriteCurrentInput() {
  if (!g_data) return;
  const int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  // write may take fewer bytes than asked, so this goes on from where it stopped and gives up on
  // an error.
  while (done < g_size) {
    const ssize_t n = ::write(fd, g_data + done, g_size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  static const char note[] = "\nfuzz: the input that failed was written to the crash file, after ";
  static const char tail[] = " mutated run(s) had passed\n";
  [[maybe_unused]] ssize_t ignored = ::write(2, note, sizeof note - 1);
  WriteNumber(g_runs);
  ignored = ::write(2, tail, sizeof tail - 1);
}

// After saving the input it restores the default action and raises the signal again, so the
// process still dies of the original signal and the caller sees that in its exit status.
void OnFatalSignal(int sig) {
  WriteCurrentInput();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The globals are set before the target runs and cleared after it returns, so a crash outside a
// run leaves no misleading file.
void Run(const Bytes& input) {
  g_data = input.data();
  g_size = input.size();
  LLVMFuzzerTestOneInput(input.data(), input.size());
  g_data = nullptr;
}

void Collect(const fs::path& path, std::vector<Bytes>& corpus) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(path, ec)) {
      if (e.is_regular_file(ec)) files.push_back(e.path());
    }
    // Directory order is unspecified. Mutator picks inputs by index, so without the sort one seed
    // could give different runs on different machines.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) Collect(f, corpus);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: cannot read %s\n", path.c_str());
    std::exit(2);
  }
  corpus.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pieces that decoders of text, numbers and containers care about.
const char* const kTokens[] = {
    "0",     "-1",   "1e9", "3.4e38", "-3.4e38", "1e-38", "inf",   "-inf", "nan",    "2147483648", "4294967296",
    "null",  "true", "\"",  "\\",     "{",       "}",     "[",     "]",    ",",      ":",          "<",
    ">",     "/>",   "</",  "=",      "#",       "%",     "\n",    "\t",   "..",     "/",          "\xc3\xa9",
    "\xff",  "\x00", "<g>", "</g>",   "<circle cx=\"1\" cy=\"1\"/>", "viewBox=\"0 0 23 23\"", "{\"Res\":",
    "\"metaId\":", "\"mapType\":\"svg\"", "\"needLevel\":",
};

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  // Works on a copy, so the corpus never changes and results are not fed back into it. The corpus
  // must not be empty, which main ensures. Steps may outgrow maxLength, as the cut comes after the
  // last one.
  Bytes Mutate(const std::vector<Bytes>& corpus, size_t maxLength) {
    Bytes out = corpus[Below(corpus.size())];
    const int steps = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < steps; ++i) Step(out, corpus);
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
  }

 private:
  // The test for 0 matters because n - 1 would wrap to the largest size_t. Callers that use the
  // result as an index must still rule out an empty buffer.
  size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }

  void Step(Bytes& b, const std::vector<Bytes>& corpus) {
    switch (Below(10)) {
      case 0:  // flip a bit
        if (!b.empty()) b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
        break;
      case 1:  // a random byte
        if (!b.empty()) b[Below(b.size())] = Byte();
        break;
      case 2: {  // an edge byte
        static const uint8_t edges[] = {0, 1, 0x7f, 0x80, 0xff, '0', '9', ' '};
        if (!b.empty()) b[Below(b.size())] = edges[Below(sizeof edges)];
        break;
      }
      case 3: {  // insert random bytes
        // Drawing below size + 1 lets the position equal the size, which appends and also works on
        // an empty buffer.
        const size_t at = Below(b.size() + 1), n = 1 + Below(8);
        Bytes piece(n);
        for (auto& c : piece) c = Byte();
        b.insert(b.begin() + static_cast<long>(at), piece.begin(), piece.end());
        break;
      }
      case 4: {  // delete a range
        if (b.empty()) break;
        // The clamp keeps the range inside the buffer: with 10 bytes, at = 7 and a draw of 16, 3
        // bytes go.
        const size_t at = Below(b.size()), n = std::min(b.size() - at, 1 + Below(16));
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
      }
      case 5: {  // copy a range elsewhere
        if (b.empty()) break;
        const size_t from = Below(b.size()), n = std::min(b.size() - from, 1 + Below(64));
        // Copied out first, because vector::insert must not be given iterators into the same
        // vector.
        const Bytes piece(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
        b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)), piece.begin(), piece.end());
        break;
      }
      case 6: {  // insert a token
        const char* token = kTokens[Below(std::size(kTokens))];
        // strlen gives 0 for the token that is a single zero byte. The minimum of 1 inserts that
        // byte.
        const size_t n = std::max<size_t>(1, std::strlen(token));
        b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)), token, token + n);
        break;
      }
      case 7: {  // an edge 32-bit number, little-endian
        static const uint32_t edges[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0x10000, 4096, 4097};
        if (b.size() < 4) break;
        const uint32_t v = edges[Below(std::size(edges))];
        // The last start that leaves room for four bytes is size - 4, and for a 4-byte buffer the
        // draw can only give 0.
        const size_t at = Below(b.size() - 3);
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      case 8: {  // splice with another input
        const Bytes& other = corpus[Below(corpus.size())];
        const size_t keep = Below(b.size() + 1), from = Below(other.size() + 1);
        b.resize(keep);
        b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
        break;
      }
      default:  // cut short
        b.resize(Below(b.size() + 1));
        break;
    }
  }

  std::mt19937 random_;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: fuzz_<target> [--runs N] [--seconds S] [--seed N] [--max-len BYTES] [--crash-file PATH] "
               "CORPUS...\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  long long runs = 0;
  double seconds = 0;
  uint32_t seed = 1;
  size_t maxLength = 1 << 20;
  std::vector<fs::path> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it as another option or path.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    if (arg == "--runs") {
      runs = std::atoll(next().c_str());
    } else if (arg == "--seconds") {
      seconds = std::atof(next().c_str());
    } else if (arg == "--seed") {
      seed = static_cast<uint32_t>(std::strtoul(next().c_str(), nullptr, 10));
    } else if (arg == "--max-len") {
      maxLength = static_cast<size_t>(std::atoll(next().c_str()));
    } else if (arg == "--crash-file") {
      std::snprintf(g_crashFile, sizeof g_crashFile, "%s", next().c_str());
    } else if (arg.rfind("--", 0) == 0) {
      Usage();
    } else {
      paths.emplace_back(arg);
    }
  }
  if (paths.empty()) Usage();
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WriteCurrentInput);
  // Installed before the corpus is read and replayed, so a crash on an unchanged corpus file is
  // saved as well.
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, OnFatalSignal);

  std::vector<Bytes> corpus;
  for (const auto& p : paths) Collect(p, corpus);
  // Empty folders leave nothing to pick from, so one empty input stands in and the mutator can
  // grow it.
  if (corpus.empty()) corpus.emplace_back();
  for (const auto& input : corpus) Run(input);
  std::printf("fuzz: replayed %zu input(s)\n", corpus.size());

  if (runs <= 0 && seconds <= 0) return 0;
  Mutator mutator(seed);
  const auto start = std::chrono::steady_clock::now();
  long long done = 0;
  for (;; ++done) {
    if (runs > 0 && done >= runs) break;
    // The clock is read on runs 0, 64, 128 and so on, so up to 63 more runs may follow once the
    // time is up. With both limits given, the first one reached ends the loop.
    if (seconds > 0 && (done & 63) == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) {
      break;
    }
    Run(mutator.Mutate(corpus, maxLength));
    g_runs = done + 1;
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fuzz: %lld mutated run(s) survived in %.1f s (seed %u)\n", done, took, seed);
  return 0;
}
