// SPDX-License-Identifier: MIT
// Chooses the taps of the sharp vertical filter by measurement. Each clip is a
// 4:2:2 truth and its 4:2:0 subsampling, taken per frame or per field:
//
//   velvane_sharp_taps fit  frame|field TRUTH.y4m IN.y4m [frame|field TRUTH IN ...]
//   velvane_sharp_taps eval frame|field TRUTH.y4m IN.y4m [...]
//
// fit solves, over all the clips given, the least-squares taps (4 and 6, their
// sum fixed at 1) of each phase against the truth, frame clips for the frame
// phase, field clips for the two field phases, and prints them.
// eval converts every clip with each candidate kernel (windowed sinc, cubic
// and spline families, the fitted taps given with --fitted, each rounded to
// integer weights in 64ths and 128ths, and bilinear for reference) and
// prints a row per candidate: the chroma PSNR (U and V pooled) of every clip.
//
// Sitings, in chroma-line units u from chroma line 0 (lines at u = 0, 1, ...):
// frame line d sits at u = (d - 1/2) / 2, so lines 2k+1 and 2k+2 lie 1/4 and
// 3/4 past chroma line k. Field line t of the top field (chroma lines c0, c2,
// ...) sits at (t - 1/4) / 2, of the bottom field (c1, c3, ...) at
// (t - 3/4) / 2: phases 3/8 and 7/8 in the top field, 1/8 and 5/8 in the
// bottom one. A phase p uses the kernel of 1 - p mirrored, so there are three
// kernels: frame 1/4, field 1/8, field 3/8.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/quality/plane_error.h"

using velvane_quality::PlaneError;
using velvane_quality::Y4mReader;

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "velvane_sharp_taps: %s\n", message.c_str());
  std::exit(1);
}

constexpr double kPi = 3.14159265358979323846;

// One kernel per phase class: [0] frame 1/4, [1] field 1/8, [2] field 3/8.
// Taps run from line k - (n/2 - 1) to line k + n/2, k the line before the
// output position. Real weights, or integers summing to `scale` when scale > 0.
struct Kernels {
  std::string name;
  int taps = 4;
  int scale = 0;
  std::vector<double> w[3];
};

struct Frame {
  int32_t width, height, cw;
  std::vector<uint8_t> bytes;
};

struct Clip {
  bool field;
  std::string truthPath, inPath;
  std::vector<std::vector<uint8_t>> truth, in;
  int32_t width = 0, height = 0;
};

void Load(Clip* clip) {
  std::string error;
  Y4mReader t, i;
  if (!t.Open(clip->truthPath, &error) || !i.Open(clip->inPath, &error)) Fail(error);
  if (!t.is422() || i.is422()) Fail(clip->truthPath + " must be 4:2:2 and " + clip->inPath + " 4:2:0");
  clip->width = t.width();
  clip->height = t.height();
  for (std::vector<uint8_t> a, b; t.ReadFrame(&a, &error) && i.ReadFrame(&b, &error);) {
    clip->truth.push_back(a);
    clip->in.push_back(b);
  }
  if (!error.empty()) Fail(error);
}

// Where an output line sits: the line before it among the picture's (or
// field's) chroma lines, and how far past it, in [0, 1).
struct Position {
  int line;
  double phase;
};

Position Locate(double u) {
  const double k = std::floor(u);
  return {static_cast<int>(k), u - k};
}

// Which kernel class a phase uses, and whether mirrored.
bool ClassOf(bool field, double phase, int* cls, bool* mirrored) {
  const double p = phase < 0.5 ? phase : 1 - phase;
  *mirrored = phase > 0.5;
  if (!field && std::fabs(p - 0.25) < 1e-9) *cls = 0;
  else if (field && std::fabs(p - 0.125) < 1e-9) *cls = 1;
  else if (field && std::fabs(p - 0.375) < 1e-9) *cls = 2;
  else return false;
  return true;
}

// Calls f(field lines: chroma row of source for index j, output chroma row,
// class, mirrored) for every output chroma row of one picture.
template <typename F>
void ForEachLine(const Clip& c, F f) {
  const int32_t h = c.height, ch = (h + 1) / 2;
  const int fields = c.field ? 2 : 1;
  for (int fi = 0; fi < fields; ++fi) {
    const int lines = c.field ? (h - fi + 1) / 2 : h;
    const int chromaLines = c.field ? (ch - fi + 1) / 2 : ch;
    for (int t = 0; t < lines; ++t) {
      const double u = c.field ? (t - (fi == 0 ? 0.25 : 0.75)) / 2 : (t - 0.5) / 2;
      const Position pos = Locate(u);
      int cls;
      bool mirrored;
      if (!ClassOf(c.field, pos.phase, &cls, &mirrored)) Fail("unexpected phase");
      auto sourceRow = [&](int k) {  // field chroma line k, clamped, as a frame chroma row
        k = std::clamp(k, 0, chromaLines - 1);
        return c.field ? 2 * k + fi : k;
      };
      const int outRow = c.field ? 2 * t + fi : t;
      f(pos.line, sourceRow, outRow, cls, mirrored);
    }
  }
}

double Weight(const Kernels& k, int cls, bool mirrored, int i) {
  return k.w[cls][mirrored ? k.taps - 1 - i : i];
}

void Convert(const Clip& c, const Kernels& k, size_t frame, std::vector<uint8_t>* out) {
  const int32_t w = c.width, h = c.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
  const std::vector<uint8_t>& in = c.in[frame];
  out->assign(c.truth[frame].size(), 0);
  std::memcpy(out->data(), in.data(), static_cast<size_t>(w) * h);
  const int half = k.taps / 2 - 1;
  for (int p = 0; p < 2; ++p) {
    const uint8_t* src = in.data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * ch;
    uint8_t* dst = out->data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * h;
    ForEachLine(c, [&](int line, auto sourceRow, int outRow, int cls, bool mirrored) {
      for (int x = 0; x < cw; ++x) {
        double sum = 0;
        int64_t isum = 0;
        for (int i = 0; i < k.taps; ++i) {
          const int v = src[static_cast<size_t>(sourceRow(line - half + i)) * cw + x];
          if (k.scale) isum += static_cast<int64_t>(std::lround(Weight(k, cls, mirrored, i))) * v;
          else sum += Weight(k, cls, mirrored, i) * v;
        }
        const int64_t value =
            k.scale ? static_cast<int64_t>(std::floor(static_cast<double>(isum + k.scale / 2) / k.scale))
                    : std::lround(sum);
        dst[static_cast<size_t>(outRow) * cw + x] = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
      }
    });
  }
}

double Psnr(const Clip& c, const Kernels& k) {
  PlaneError e;
  std::vector<uint8_t> out;
  const size_t luma = static_cast<size_t>(c.width) * c.height;
  for (size_t f = 0; f < c.in.size(); ++f) {
    Convert(c, k, f, &out);
    e.Add(c.truth[f].data() + luma, out.data() + luma, out.size() - luma);
  }
  return e.Psnr();
}

// Solves the taps of each class by least squares with their sum fixed at 1.
std::vector<double> Fit(const std::vector<Clip>& clips, int taps, int cls) {
  const int n = taps - 1;
  std::vector<double> a(static_cast<size_t>(n) * n, 0.0), b(n, 0.0);
  const int half = taps / 2 - 1;
  for (const Clip& c : clips) {
    if (c.field != (cls != 0)) continue;
    const int32_t w = c.width, h = c.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (size_t f = 0; f < c.in.size(); ++f) {
      for (int p = 0; p < 2; ++p) {
        const uint8_t* src = c.in[f].data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * ch;
        const uint8_t* truth = c.truth[f].data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * h;
        ForEachLine(c, [&](int line, auto sourceRow, int outRow, int lineCls, bool mirrored) {
          if (lineCls != cls) return;
          std::vector<double> v(taps);
          for (int x = 0; x < cw; ++x) {
            for (int i = 0; i < taps; ++i) {
              const int j = mirrored ? taps - 1 - i : i;
              v[j] = src[static_cast<size_t>(sourceRow(line - half + i)) * cw + x];
            }
            const double y = truth[static_cast<size_t>(outRow) * cw + x] - v[n];
            for (int r = 0; r < n; ++r) {
              const double dr = v[r] - v[n];
              b[r] += dr * y;
              for (int s = 0; s < n; ++s) a[static_cast<size_t>(r) * n + s] += dr * (v[s] - v[n]);
            }
          }
        });
      }
    }
  }
  // Gaussian elimination with partial pivoting.
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a[static_cast<size_t>(r) * n + col]) > std::fabs(a[static_cast<size_t>(pivot) * n + col])) pivot = r;
    for (int s = 0; s < n; ++s) std::swap(a[static_cast<size_t>(col) * n + s], a[static_cast<size_t>(pivot) * n + s]);
    std::swap(b[col], b[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const double m = a[static_cast<size_t>(r) * n + col] / a[static_cast<size_t>(col) * n + col];
      for (int s = col; s < n; ++s) a[static_cast<size_t>(r) * n + s] -= m * a[static_cast<size_t>(col) * n + s];
      b[r] -= m * b[col];
    }
  }
  std::vector<double> wts(taps);
  double sum = 0;
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int q = r + 1; q < n; ++q) s -= a[static_cast<size_t>(r) * n + q] * wts[q];
    wts[r] = s / a[static_cast<size_t>(r) * n + r];
    sum += wts[r];
  }
  wts[n] = 1 - sum;
  return wts;
}

double Sinc(double x) { return x == 0 ? 1 : std::sin(kPi * x) / (kPi * x); }

double Cubic(double x, double b, double c) {
  x = std::fabs(x);
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2) return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

double Spline16(double x) {
  x = std::fabs(x);
  if (x < 1) return ((x - 9.0 / 5) * x - 1.0 / 5) * x + 1;
  if (x < 2) return ((-1.0 / 3 * (x - 1) + 4.0 / 5) * (x - 1) - 7.0 / 15) * (x - 1);
  return 0;
}

double Spline36(double x) {
  x = std::fabs(x);
  if (x < 1) return ((13.0 / 11 * x - 453.0 / 209) * x - 3.0 / 209) * x + 1;
  if (x < 2) return ((-6.0 / 11 * (x - 1) + 270.0 / 209) * (x - 1) - 156.0 / 209) * (x - 1);
  if (x < 3) return ((1.0 / 11 * (x - 2) - 45.0 / 209) * (x - 2) + 26.0 / 209) * (x - 2);
  return 0;
}

template <typename F>
Kernels FromFunction(const std::string& name, int taps, F f) {
  Kernels k;
  k.name = name;
  k.taps = taps;
  const double phases[3] = {0.25, 0.125, 0.375};
  for (int cls = 0; cls < 3; ++cls) {
    double sum = 0;
    for (int i = 0; i < taps; ++i) {
      const double x = (i - (taps / 2 - 1)) - phases[cls];
      k.w[cls].push_back(f(x));
      sum += k.w[cls].back();
    }
    for (double& v : k.w[cls]) v /= sum;
  }
  return k;
}

// Rounds to integers summing to `scale`; the remainder goes to the taps whose
// rounding moved them the most the other way.
Kernels Quantize(const Kernels& k, int scale) {
  Kernels q = k;
  q.scale = scale;
  q.name = k.name + "/" + std::to_string(scale);
  for (int cls = 0; cls < 3; ++cls) {
    std::vector<double> exact(k.taps);
    int sum = 0;
    for (int i = 0; i < k.taps; ++i) {
      exact[i] = k.w[cls][i] * scale;
      q.w[cls][i] = std::round(exact[i]);
      sum += static_cast<int>(q.w[cls][i]);
    }
    while (sum != scale) {
      const int dir = sum < scale ? 1 : -1;
      int best = 0;
      double bestGap = -1e9;
      for (int i = 0; i < k.taps; ++i) {
        const double gap = dir * (exact[i] - q.w[cls][i]);
        if (gap > bestGap) bestGap = gap, best = i;
      }
      q.w[cls][best] += dir;
      sum += dir;
    }
  }
  return q;
}

void PrintKernels(const Kernels& k) {
  const char* names[3] = {"frame 1/4", "field 1/8", "field 3/8"};
  for (int cls = 0; cls < 3; ++cls) {
    std::printf("  %-10s", names[cls]);
    for (double v : k.w[cls]) std::printf(k.scale ? " %4.0f" : " %8.5f", v);
    std::printf("\n");
  }
}

// The squared chroma error of one kernel class over the clips of its kind.
uint64_t ClassError(const std::vector<Clip>& clips, const Kernels& k, int cls) {
  uint64_t error = 0;
  const int half = k.taps / 2 - 1;
  for (const Clip& c : clips) {
    if (c.field != (cls != 0)) continue;
    const int32_t w = c.width, h = c.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (size_t f = 0; f < c.in.size(); ++f) {
      for (int p = 0; p < 2; ++p) {
        const uint8_t* src = c.in[f].data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * ch;
        const uint8_t* truth = c.truth[f].data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * h;
        ForEachLine(c, [&](int line, auto sourceRow, int outRow, int lineCls, bool mirrored) {
          if (lineCls != cls) return;
          for (int x = 0; x < cw; ++x) {
            int64_t sum = k.scale / 2;
            for (int i = 0; i < k.taps; ++i)
              sum += static_cast<int64_t>(Weight(k, cls, mirrored, i)) *
                     src[static_cast<size_t>(sourceRow(line - half + i)) * cw + x];
            const int64_t v = std::clamp<int64_t>(
                static_cast<int64_t>(std::floor(static_cast<double>(sum) / k.scale)), 0, 255);
            const int64_t d = v - truth[static_cast<size_t>(outRow) * cw + x];
            error += static_cast<uint64_t>(d * d);
          }
        });
      }
    }
  }
  return error;
}

// From the rounded weights, moves one unit of weight from one tap to another
// while that lowers the error over the clips, class by class.
Kernels Search(const std::vector<Clip>& clips, Kernels k) {
  k.name += "+search";
  for (int cls = 0; cls < 3; ++cls) {
    uint64_t best = ClassError(clips, k, cls);
    for (bool improved = true; improved;) {
      improved = false;
      for (int from = 0; from < k.taps; ++from)
        for (int to = 0; to < k.taps; ++to) {
          if (from == to) continue;
          Kernels trial = k;
          trial.w[cls][from] -= 1;
          trial.w[cls][to] += 1;
          const uint64_t e = ClassError(clips, trial, cls);
          if (e < best) best = e, k = trial, improved = true;
        }
    }
  }
  return k;
}

std::vector<Clip> ParseClips(int argc, char** argv, int first) {
  std::vector<Clip> clips;
  for (int i = first; i < argc; i += 3) {
    if (i + 2 >= argc) Fail("clips come as frame|field TRUTH IN");
    Clip c;
    c.field = std::strcmp(argv[i], "field") == 0;
    if (!c.field && std::strcmp(argv[i], "frame") != 0) Fail(std::string("not frame or field: ") + argv[i]);
    c.truthPath = argv[i + 1];
    c.inPath = argv[i + 2];
    Load(&c);
    clips.push_back(std::move(c));
  }
  return clips;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: velvane_sharp_taps fit|eval [--fitted W...] frame|field TRUTH IN ...");
  const std::string command = argv[1];
  if (command == "fit") {
    const std::vector<Clip> clips = ParseClips(argc, argv, 2);
    for (int taps : {4, 6}) {
      Kernels k;
      k.name = "fitted" + std::to_string(taps);
      k.taps = taps;
      for (int cls = 0; cls < 3; ++cls) k.w[cls] = Fit(clips, taps, cls);
      std::printf("%s", k.name.c_str());
      for (int cls = 0; cls < 3; ++cls)
        for (double v : k.w[cls]) std::printf(" %.6f", v);
      std::printf("\n");
      for (int scale : {64, 128}) {
        const Kernels q = Search(clips, Quantize(k, scale));
        std::printf("%s", q.name.c_str());
        for (int cls = 0; cls < 3; ++cls)
          for (double v : q.w[cls]) std::printf(" %.0f", v);
        std::printf("\n");
      }
    }
    return 0;
  }
  if (command != "eval") Fail("unknown command " + command);
  int first = 2;
  std::vector<Kernels> base;
  base.push_back(FromFunction("bilinear", 4, [](double x) { return std::max(0.0, 1 - std::fabs(x)); }));
  base.push_back(FromFunction("catmullrom", 4, [](double x) { return Cubic(x, 0, 0.5); }));
  base.push_back(FromFunction("mitchell", 4, [](double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); }));
  base.push_back(FromFunction("spline16", 4, Spline16));
  base.push_back(FromFunction("lanczos2", 4, [](double x) { return Sinc(x) * Sinc(x / 2); }));
  base.push_back(FromFunction("spline36", 6, Spline36));
  base.push_back(FromFunction("lanczos3", 6, [](double x) { return Sinc(x) * Sinc(x / 3); }));
  // --fitted NAME TAPS SCALE w... (3 x TAPS weights, as fit prints them;
  // SCALE 0 for real weights)
  while (first < argc && std::strcmp(argv[first], "--fitted") == 0) {
    Kernels k;
    k.name = argv[first + 1];
    k.taps = std::atoi(argv[first + 2]);
    k.scale = std::atoi(argv[first + 3]);
    first += 4;
    for (int cls = 0; cls < 3; ++cls)
      for (int i = 0; i < k.taps; ++i) k.w[cls].push_back(std::atof(argv[first++]));
    base.push_back(k);
  }
  const std::vector<Clip> clips = ParseClips(argc, argv, first);
  std::vector<Kernels> candidates;
  for (const Kernels& k : base) {
    candidates.push_back(k);
    if (k.name != "bilinear" && k.scale == 0) {
      candidates.push_back(Quantize(k, 64));
      candidates.push_back(Quantize(k, 128));
    }
  }
  std::printf("kernel");
  for (const Clip& c : clips) std::printf("\t%s", c.inPath.c_str());
  std::printf("\n");
  for (const Kernels& k : candidates) {
    std::printf("%s", k.name.c_str());
    for (const Clip& c : clips) std::printf("\t%.3f", Psnr(c, k));
    std::printf("\n");
  }
  std::printf("\nweights:\n");
  for (const Kernels& k : candidates) {
    if (!k.scale) continue;
    std::printf("%s\n", k.name.c_str());
    PrintKernels(k);
  }
  return 0;
}
