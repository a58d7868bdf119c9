// Synthesises every sound of the game into small mono WAV files: clicks and pops
// for beads, whooshes for the ironing paper, the iron's sizzle, chimes and a calm
// background loop. The files keep the ".mp3" names the game asks for; the mixer
// tells formats apart by content. Deterministic: the same build writes the same bytes.
//
//   soundgen [output folder]    (default: content/audio of the source tree)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sound {
  int rate = 22050;
  int bits = 16;  // 16, or 8 for the longer sounds so that every file stays small
  std::vector<double> samples;  // -1..1
};

// A fixed pseudo-random source so the output never changes between runs.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  uint32_t state_;
};

double Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bell-like note: a sine with a soft second partial and an exponential tail.
double Bell(double t, double freq, double decay) {
  if (t < 0) return 0;
  const double env = Envelope(t, 0.004, decay);
  return env * (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(2 * kPi * freq * 2.01 * t) * std::exp(-t * 6));
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Sound Render(int rate, int bits, double seconds, const std::function<double(double, int)>& f) {
  Sound s;
  s.rate = rate;
  s.bits = bits;
  const int n = static_cast<int>(std::lround(seconds * rate));
  s.samples.resize(n);
  for (int i = 0; i < n; ++i) s.samples[i] = f(static_cast<double>(i) / rate, i);
  return s;
}

void Normalize(Sound& s, double peak) {
  double top = 1e-9;
  for (double v : s.samples) top = std::max(top, std::abs(v));
  for (double& v : s.samples) v *= peak / top;
}

// Fades the first and last milliseconds so that no sound starts or ends in a click.
void EdgeFade(Sound& s, double seconds = 0.004) {
  const int n = static_cast<int>(s.samples.size());
  const int f = std::min(n / 2, static_cast<int>(seconds * s.rate));
  for (int i = 0; i < f; ++i) {
    const double w = static_cast<double>(i) / f;
    s.samples[i] *= w;
    s.samples[n - 1 - i] *= w;
  }
}

// One-pole filters over a whole buffer.
void LowPass(std::vector<double>& x, double cutoff, int rate) {
  const double a = 1 - std::exp(-2 * kPi * cutoff / rate);
  double y = 0;
  for (double& v : x) v = y += a * (v - y);
}

void HighPass(std::vector<double>& x, double cutoff, int rate) {
  std::vector<double> low = x;
  LowPass(low, cutoff, rate);
  for (size_t i = 0; i < x.size(); ++i) x[i] -= low[i];
}

Sound Whoosh(bool rising, uint32_t seed) {
  constexpr int rate = 22050;
  constexpr double seconds = 0.45;
  Noise noise(seed);
  Sound s = Render(rate, 8, seconds, [&](double, int) { return noise.Next(); });
  // A band that sweeps: a low pass whose cutoff moves, then a gentle high pass.
  double y = 0;
  const int n = static_cast<int>(s.samples.size());
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / n;
    const double cutoff = rising ? 300 + 2500 * u : 2800 - 2500 * u;
    const double a = 1 - std::exp(-2 * kPi * cutoff / rate);
    y += a * (s.samples[i] - y);
    s.samples[i] = y * std::pow(std::sin(kPi * u), 1.5);
  }
  HighPass(s.samples, 150, rate);
  Normalize(s, 0.6);
  EdgeFade(s);
  return s;
}

Sound BeadClick() {
  Noise noise(7);
  Sound s = Render(22050, 16, 0.07, [&](double t, int) {
    const double body = std::sin(2 * kPi * 1900 * t) * std::exp(-t / 0.012);
    const double tick = noise.Next() * std::exp(-t / 0.003);
    return 0.7 * body + 0.5 * tick;
  });
  Normalize(s, 0.8);
  EdgeFade(s, 0.002);
  return s;
}

Sound BeadPop() {
  Sound s = Render(22050, 16, 0.12, [](double t, int) {
    // A drop in pitch from 900 to 300 Hz: the phase is the integral of the sweep.
    const double k = 18.0;
    const double phase = 2 * kPi * (300 * t + (600 / k) * (1 - std::exp(-k * t)));
    return std::sin(phase) * Envelope(t, 0.002, 0.03);
  });
  Normalize(s, 0.8);
  EdgeFade(s, 0.002);
  return s;
}

Sound ColourDone() {
  Sound s = Render(22050, 16, 0.55, [](double t, int) {
    return Bell(t, Midi(88), 0.12) + 0.8 * Bell(t - 0.09, Midi(95), 0.18);
  });
  Normalize(s, 0.7);
  EdgeFade(s);
  return s;
}

Sound Coins() {
  Sound s = Render(22050, 16, 0.4, [](double t, int) {
    auto ding = [](double u, double f) {
      if (u < 0) return 0.0;
      // A little square in the tone gives the metal edge of a coin.
      const double tone = std::sin(2 * kPi * f * u) + 0.25 * std::sin(2 * kPi * f * 3 * u);
      return tone * Envelope(u, 0.002, 0.07);
    };
    return ding(t, Midi(93)) + ding(t - 0.08, Midi(100));
  });
  Normalize(s, 0.65);
  EdgeFade(s);
  return s;
}

Sound Jingle() {
  const int notes[] = {72, 76, 79, 84};
  Sound s = Render(22050, 8, 1.2, [&](double t, int) {
    double v = 0;
    for (int i = 0; i < 4; ++i) v += Bell(t - i * 0.12, Midi(notes[i]), i == 3 ? 0.35 : 0.16);
    // The last note rings over a soft chord.
    const double pad = t > 0.36 ? Envelope(t - 0.36, 0.05, 0.35) : 0;
    v += 0.25 * pad * (std::sin(2 * kPi * Midi(60) * t) + std::sin(2 * kPi * Midi(67) * t));
    return v;
  });
  Normalize(s, 0.7);
  EdgeFade(s);
  return s;
}

Sound Sparkle() {
  Sound s = Render(22050, 8, 0.8, [](double t, int) {
    double v = 0;
    for (int i = 0; i < 8; ++i) v += 0.6 * Bell(t - i * 0.05, Midi(79 + i * 2), 0.1);
    return v;
  });
  Normalize(s, 0.65);
  EdgeFade(s);
  return s;
}

// The iron's loop: hiss with crackles, seamless from its end back to its start.
Sound Sizzle() {
  constexpr int rate = 22050;
  constexpr double seconds = 1.0;
  constexpr double overlap = 0.1;
  Noise noise(99);
  Noise crackle(1234);
  Sound raw = Render(rate, 8, seconds + overlap, [&](double, int) {
    double v = 0.35 * noise.Next();
    if (crackle.Next() > 0.996) v += crackle.Next();
    return v;
  });
  HighPass(raw.samples, 2500, rate);
  LowPass(raw.samples, 7000, rate);
  const int n = static_cast<int>(seconds * rate);
  const int f = static_cast<int>(overlap * rate);
  Sound s = raw;
  s.samples.resize(n);
  for (int i = 0; i < f; ++i) {
    const double w = static_cast<double>(i) / f;
    s.samples[i] = raw.samples[i] * w + raw.samples[n + i] * (1 - w);
  }
  Normalize(s, 0.45);
  return s;
}

// A calm loop of eight beats: a soft arpeggio over long chord tones. Every note
// dies out before the loop ends, so it wraps without a seam.
Sound Music() {
  constexpr int rate = 11025;
  constexpr double beat = 0.6;
  constexpr int beats = 8;
  const int chords[2][3] = {{60, 64, 67}, {57, 60, 64}};  // C major, then A minor
  Sound s = Render(rate, 8, beat * beats, [&](double t, int) {
    double v = 0;
    for (int b = 0; b < beats; ++b) {
      const int* chord = chords[b / 4];
      const double start = b * beat;
      // Two arpeggio notes per beat, an octave up.
      for (int h = 0; h < 2; ++h) {
        const double u = t - start - h * beat / 2;
        if (u < 0 || u > 1.0) continue;
        const int note = chord[(b * 2 + h) % 3] + 12;
        v += 0.35 * std::sin(2 * kPi * Midi(note) * u) * Envelope(u, 0.01, 0.18);
      }
      if (b % 4 == 0) {
        const double u = t - start;
        if (u >= 0 && u < 4 * beat) {
          const double fade = std::sin(kPi * u / (4 * beat));
          for (int k = 0; k < 3; ++k) v += 0.12 * fade * std::sin(2 * kPi * Midi(chord[k] - 12) * u);
        }
      }
    }
    return v;
  });
  Normalize(s, 0.55);
  return s;
}

bool WriteWav(const std::filesystem::path& path, const Sound& s) {
  const int bytesPerSample = s.bits / 8;
  const uint32_t dataSize = static_cast<uint32_t>(s.samples.size() * bytesPerSample);
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + dataSize + (dataSize & 1));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(s.rate));
  u32(static_cast<uint32_t>(s.rate * bytesPerSample));
  u16(static_cast<uint16_t>(bytesPerSample));
  u16(static_cast<uint16_t>(s.bits));
  tag("data");
  u32(dataSize);
  for (double v : s.samples) {
    const double c = std::clamp(v, -1.0, 1.0);
    if (s.bits == 8) {
      out.push_back(static_cast<uint8_t>(std::lround(128 + c * 127)));
    } else {
      u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
  }
  if (dataSize & 1) out.push_back(0);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : std::filesystem::path(PIXOLET_SOURCE_DIR) / "content/audio";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  const std::vector<std::pair<const char*, Sound>> sounds = {
      {"FallDownClip.mp3", BeadClick()},      {"NewFallDownClip.mp3", BeadPop()},
      {"FillColor.mp3", ColourDone()},        {"PaperIn.mp3", Whoosh(true, 11)},
      {"PaperOut.mp3", Whoosh(false, 12)},    {"CollectCoins.mp3", Coins()},
      {"Finish.mp3", Jingle()},               {"RewardBackHome.mp3", Sparkle()},
      {"FlatironSound.mp3", Sizzle()},        {"GameBGM.mp3", Music()},
  };
  int failed = 0;
  for (const auto& [name, sound] : sounds) {
    const auto path = dir / name;
    if (!WriteWav(path, sound)) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      ++failed;
      continue;
    }
    std::printf("%s  %.2f s  %ju bytes\n", path.string().c_str(),
                static_cast<double>(sound.samples.size()) / sound.rate,
                static_cast<uintmax_t>(std::filesystem::file_size(path)));
  }
  return failed ? 1 : 0;
}
