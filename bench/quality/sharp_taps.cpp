// SPDX-License-Identifier: MIT
// Chooses the taps of the sharp vertical filter by measurement. Each clip is a
// 4:2:2 truth and its 4:2:0 subsampling, taken per frame or per field:
//
//   velvane_sharp_taps fit  [--siting centre|top] [--free] [--peers FILE] frame|field TRUTH.y4m IN.y4m [...]
//   velvane_sharp_taps eval [--siting centre|top] [--free] frame|field TRUTH.y4m IN.y4m [...]
//   velvane_sharp_taps subsample121 frame|field IN422.y4m OUT420.y4m
//
// fit solves, over all the clips given, the least-squares taps (4 and 6, their
// sum fixed at 1) of each phase against the truth, frame clips for the frame
// phases, field clips for the field phases, and prints them. A clip given
// n times weighs n times. With --peers (lines CLIP<TAB>PSNR, CLIP an input's
// file name less .in.y4m), each rounded kernel is also refined a unit at a
// time to raise the smallest margin of the clips over those PSNRs.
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
//
// With --siting top, chroma line k sits on frame line 2k, and a field's chroma
// line j on the field's own line 2j: frame line d sits at u = d / 2, field
// line t at u = t / 2 among its field's chroma lines. Even lines are co-sited
// (phase 0), odd lines half-way (phase 1/2), in frames and fields alike: four
// kernels, each symmetric (the phase-0 one on lines k - 2 .. k + 2 of the six,
// its last tap 0), and fitted so; with --free, on all six lines and not held
// symmetric.
//
// subsample121 makes a top-sited 4:2:0 clip from a 4:2:2 one with the vertical
// filter [1 2 1] / 4 around each line 2k (of the frame or of each field),
// lines past the edges taken as the first or last line, rounded to nearest.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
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

// The kernel classes of a siting: which clips they serve, their phase, and
// whether their weights are free (sum fixed) or also symmetric about the phase.
struct KernelClass {
  const char* name;
  bool field;
  double phase;
  bool symmetric;
};

const std::vector<KernelClass> kCentreClasses = {
    {"frame 1/4", false, 0.25, false}, {"field 1/8", true, 0.125, false}, {"field 3/8", true, 0.375, false}};
const std::vector<KernelClass> kTopClasses = {
    {"frame 0", false, 0.0, true}, {"frame 1/2", false, 0.5, true},
    {"field 0", true, 0.0, true}, {"field 1/2", true, 0.5, true}};
const std::vector<KernelClass> kTopFreeClasses = {
    {"frame 0", false, 0.0, false}, {"frame 1/2", false, 0.5, false},
    {"field 0", true, 0.0, false}, {"field 1/2", true, 0.5, false}};

bool gTop = false;   // --siting top
bool gFree = false;  // --free: top-sited kernels not held symmetric
const std::vector<KernelClass>& Classes() {
  return gTop ? (gFree ? kTopFreeClasses : kTopClasses) : kCentreClasses;
}
int ClassCount() { return static_cast<int>(Classes().size()); }

// One kernel per class of the siting. Taps run from line k - (n/2 - 1) to line
// k + n/2, k the line at or before the output position. Real weights, or
// integers summing to `scale` when scale > 0.
struct Kernels {
  std::string name;
  int taps = 4;
  int scale = 0;
  std::vector<std::vector<double>> w = std::vector<std::vector<double>>(ClassCount());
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
  if (gTop) {
    *mirrored = false;
    if (std::fabs(phase) < 1e-9) *cls = field ? 2 : 0;
    else if (std::fabs(phase - 0.5) < 1e-9) *cls = field ? 3 : 1;
    else return false;
    return true;
  }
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
      const double u = gTop ? t / 2.0 : c.field ? (t - (fi == 0 ? 0.25 : 0.75)) / 2 : (t - 0.5) / 2;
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

// The weights a class may take: w = base + sum of theta_r basis_r, where the
// base sums to 1 and every basis vector to 0 (and, for a symmetric class, both
// are symmetric about the class's phase). Free classes use base e(n-1) and
// basis e(r) - e(n-1); a symmetric half-way class pairs tap r with tap n-1-r;
// a symmetric co-sited class pairs taps half - r and half + r around tap half
// (half = n/2 - 1), so its last tap stays 0.
void Shape(int taps, int cls, std::vector<double>* base, std::vector<std::vector<double>>* basis) {
  const KernelClass& kc = Classes()[cls];
  const int half = taps / 2 - 1;
  base->assign(taps, 0.0);
  basis->clear();
  if (!kc.symmetric) {
    (*base)[taps - 1] = 1;
    for (int r = 0; r < taps - 1; ++r) {
      std::vector<double> b(taps, 0.0);
      b[r] = 1;
      b[taps - 1] = -1;
      basis->push_back(b);
    }
  } else if (kc.phase == 0) {
    (*base)[half] = 1;
    for (int r = 1; r <= half; ++r) {
      std::vector<double> b(taps, 0.0);
      b[half - r] = 1;
      b[half + r] = 1;
      b[half] = -2;
      basis->push_back(b);
    }
  } else {
    (*base)[half] = (*base)[half + 1] = 0.5;
    for (int r = 0; r < half; ++r) {
      std::vector<double> b(taps, 0.0);
      b[r] = b[taps - 1 - r] = 1;
      b[half] = b[half + 1] = -1;
      basis->push_back(b);
    }
  }
}

// Solves the taps of one class by least squares within its shape.
std::vector<double> Fit(const std::vector<Clip>& clips, int taps, int cls) {
  std::vector<double> base;
  std::vector<std::vector<double>> basis;
  Shape(taps, cls, &base, &basis);
  const int n = static_cast<int>(basis.size());
  std::vector<double> a(static_cast<size_t>(n) * n, 0.0), b(n, 0.0);
  const int half = taps / 2 - 1;
  for (const Clip& c : clips) {
    if (c.field != Classes()[cls].field) continue;
    const int32_t w = c.width, h = c.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (size_t f = 0; f < c.in.size(); ++f) {
      for (int p = 0; p < 2; ++p) {
        const uint8_t* src = c.in[f].data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * ch;
        const uint8_t* truth = c.truth[f].data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * h;
        ForEachLine(c, [&](int line, auto sourceRow, int outRow, int lineCls, bool mirrored) {
          if (lineCls != cls) return;
          std::vector<double> v(taps), d(n);
          for (int x = 0; x < cw; ++x) {
            for (int i = 0; i < taps; ++i) {
              const int j = mirrored ? taps - 1 - i : i;
              v[j] = src[static_cast<size_t>(sourceRow(line - half + i)) * cw + x];
            }
            double y = truth[static_cast<size_t>(outRow) * cw + x];
            for (int i = 0; i < taps; ++i) y -= base[i] * v[i];
            for (int r = 0; r < n; ++r) {
              d[r] = 0;
              for (int i = 0; i < taps; ++i) d[r] += basis[r][i] * v[i];
            }
            for (int r = 0; r < n; ++r) {
              b[r] += d[r] * y;
              for (int s = 0; s < n; ++s) a[static_cast<size_t>(r) * n + s] += d[r] * d[s];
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
  std::vector<double> theta(n);
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int q = r + 1; q < n; ++q) s -= a[static_cast<size_t>(r) * n + q] * theta[q];
    theta[r] = s / a[static_cast<size_t>(r) * n + r];
  }
  std::vector<double> wts = base;
  for (int r = 0; r < n; ++r)
    for (int i = 0; i < taps; ++i) wts[i] += theta[r] * basis[r][i];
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
  for (int cls = 0; cls < ClassCount(); ++cls) {
    double sum = 0;
    for (int i = 0; i < taps; ++i) {
      const double x = (i - (taps / 2 - 1)) - Classes()[cls].phase;
      k.w[cls].push_back(f(x));
      sum += k.w[cls].back();
    }
    for (double& v : k.w[cls]) v /= sum;
  }
  return k;
}

// Rounds to integers summing to `scale`; the remainder goes to the taps whose
// rounding moved them the most the other way. A symmetric class rounds its
// outer taps in pairs and gives the rest to its middle tap(s), so it stays
// symmetric (a co-sited middle tap is then even when scale is).
Kernels Quantize(const Kernels& k, int scale) {
  Kernels q = k;
  q.scale = scale;
  q.name = k.name + "/" + std::to_string(scale);
  for (int cls = 0; cls < ClassCount(); ++cls) {
    if (Classes()[cls].symmetric) {
      const int half = k.taps / 2 - 1;
      const bool cosited = Classes()[cls].phase == 0;
      int sum = 0;
      for (int i = 0; i < k.taps; ++i) {
        const bool middle = i == half || (!cosited && i == half + 1);
        q.w[cls][i] = middle ? 0 : std::round(k.w[cls][i] * scale);
        sum += static_cast<int>(q.w[cls][i]);
      }
      if (cosited) q.w[cls][half] = scale - sum;
      else q.w[cls][half] = q.w[cls][half + 1] = (scale - sum) / 2.0;
      continue;
    }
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
  for (int cls = 0; cls < ClassCount(); ++cls) {
    std::printf("  %-10s", Classes()[cls].name);
    for (double v : k.w[cls]) std::printf(k.scale ? " %4.0f" : " %8.5f", v);
    std::printf("\n");
  }
}

// The squared chroma error of one kernel class over one clip (0 if the clip is
// not of the class's kind).
uint64_t ClipClassError(const Clip& c, const Kernels& k, int cls) {
  uint64_t error = 0;
  if (c.field != Classes()[cls].field) return 0;
  const int half = k.taps / 2 - 1;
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
          const int64_t v =
              std::clamp<int64_t>(static_cast<int64_t>(std::floor(static_cast<double>(sum) / k.scale)), 0, 255);
          const int64_t d = v - truth[static_cast<size_t>(outRow) * cw + x];
          error += static_cast<uint64_t>(d * d);
        }
      });
    }
  }
  return error;
}

// The same over the clips of its kind.
uint64_t ClassError(const std::vector<Clip>& clips, const Kernels& k, int cls) {
  uint64_t error = 0;
  for (const Clip& c : clips) error += ClipClassError(c, k, cls);
  return error;
}

// The unit moves of one class's weights: a unit of weight from one tap to
// another, or for a symmetric class along its basis vectors (and their
// differences), so that it stays symmetric.
std::vector<std::vector<double>> Moves(int taps, int cls) {
  std::vector<std::vector<double>> moves;
  if (!Classes()[cls].symmetric) {
    for (int from = 0; from < taps; ++from)
      for (int to = 0; to < taps; ++to) {
        if (from == to) continue;
        std::vector<double> m(taps, 0.0);
        m[from] = -1;
        m[to] = 1;
        moves.push_back(m);
      }
    return moves;
  }
  std::vector<double> base;
  std::vector<std::vector<double>> basis;
  Shape(taps, cls, &base, &basis);
  for (size_t r = 0; r < basis.size(); ++r) {
    for (double sign : {1.0, -1.0}) {
      std::vector<double> m(basis[r]);
      for (double& v : m) v *= sign;
      moves.push_back(m);
    }
    for (size_t q = 0; q < basis.size(); ++q) {
      if (q == r) continue;
      std::vector<double> m(basis[r]);
      for (int i = 0; i < taps; ++i) m[i] -= basis[q][i];
      moves.push_back(m);
    }
  }
  return moves;
}

// From the rounded weights, makes a move while that lowers the error over the
// clips, class by class.
Kernels Search(const std::vector<Clip>& clips, Kernels k) {
  k.name += "+search";
  for (int cls = 0; cls < ClassCount(); ++cls) {
    uint64_t best = ClassError(clips, k, cls);
    const std::vector<std::vector<double>> moves = Moves(k.taps, cls);
    for (bool improved = true; improved;) {
      improved = false;
      for (const std::vector<double>& m : moves) {
        Kernels trial = k;
        for (int i = 0; i < k.taps; ++i) trial.w[cls][i] += m[i];
        const uint64_t e = ClassError(clips, trial, cls);
        if (e < best) best = e, k = trial, improved = true;
      }
    }
  }
  return k;
}

// Chroma samples of a clip, U and V.
double Samples(const Clip& c) {
  const size_t luma = static_cast<size_t>(c.width) * c.height;
  return static_cast<double>(c.truth.size()) * static_cast<double>(c.truth[0].size() - luma);
}

// From k, moves one unit at a time while that raises the smallest margin of
// the clips over their peers' PSNR (peer[i] for clips[i]), ties going to the
// lower total error. Frame and field clips are taken apart, as their kernels
// are.
Kernels MarginSearch(const std::vector<Clip>& clips, const std::vector<double>& peer, Kernels k) {
  k.name += "+margin";
  const size_t n = clips.size();
  // error[i][cls]: squared error of clip i's lines of class cls.
  std::vector<std::vector<uint64_t>> error(n, std::vector<uint64_t>(ClassCount(), 0));
  for (size_t i = 0; i < n; ++i)
    for (int cls = 0; cls < ClassCount(); ++cls) error[i][cls] = ClipClassError(clips[i], k, cls);
  auto score = [&](bool field, double* total) {
    double worst = 1e9;
    *total = 0;
    for (size_t i = 0; i < n; ++i) {
      if (clips[i].field != field) continue;
      uint64_t e = 0;
      for (uint64_t v : error[i]) e += v;
      worst = std::min(worst, 10 * std::log10(255.0 * 255.0 * Samples(clips[i]) / static_cast<double>(e)) - peer[i]);
      *total += static_cast<double>(e);
    }
    return worst;
  };
  for (bool field : {false, true}) {
    double total;
    double worst = score(field, &total);
    for (bool improved = true; improved;) {
      improved = false;
      for (int cls = 0; cls < ClassCount(); ++cls) {
        if (Classes()[cls].field != field) continue;
        for (const std::vector<double>& m : Moves(k.taps, cls)) {
          Kernels trial = k;
          for (int i = 0; i < k.taps; ++i) trial.w[cls][i] += m[i];
          std::vector<uint64_t> kept(n);
          for (size_t i = 0; i < n; ++i) {
            kept[i] = error[i][cls];
            error[i][cls] = ClipClassError(clips[i], trial, cls);
          }
          double trialTotal;
          const double trialWorst = score(field, &trialTotal);
          if (trialWorst > worst + 1e-9 || (trialWorst > worst - 1e-9 && trialTotal < total)) {
            k = trial, worst = trialWorst, total = trialTotal, improved = true;
          } else {
            for (size_t i = 0; i < n; ++i) error[i][cls] = kept[i];
          }
        }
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

// Writes a 4:2:0 stream with the tags of a source stream, its C tag replaced by
// C420paldv (chroma line k on luma line 2k).
void Subsample121(bool field, const std::string& inPath, const std::string& outPath) {
  std::string error;
  Y4mReader in;
  if (!in.Open(inPath, &error)) Fail(error);
  if (!in.is422()) Fail(inPath + " must be 4:2:2");
  std::FILE* out = std::fopen(outPath.c_str(), "wb");
  if (!out) Fail("cannot write " + outPath);
  std::string header = "YUV4MPEG2";
  std::istringstream tags(in.tags());
  for (std::string tag; tags >> tag;)
    if (tag[0] != 'C' && tag.rfind("XYSCSS=", 0) != 0) header += " " + tag;
  header += " C420paldv XYSCSS=420PALDV\n";
  std::fputs(header.c_str(), out);
  const int32_t w = in.width(), h = in.height(), cw = (w + 1) / 2, ch = (h + 1) / 2;
  std::vector<uint8_t> frame, result(static_cast<size_t>(w) * h + 2 * static_cast<size_t>(cw) * ch);
  while (in.ReadFrame(&frame, &error)) {
    std::memcpy(result.data(), frame.data(), static_cast<size_t>(w) * h);
    for (int p = 0; p < 2; ++p) {
      const uint8_t* src = frame.data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * h;
      uint8_t* dst = result.data() + static_cast<size_t>(w) * h + static_cast<size_t>(p) * cw * ch;
      const int fields = field ? 2 : 1;
      for (int fi = 0; fi < fields; ++fi) {
        const int lines = field ? (h - fi + 1) / 2 : h;
        const int chromaLines = field ? (ch - fi + 1) / 2 : ch;
        auto row = [&](int t) {  // the picture's (or field's) line t, clamped
          t = std::clamp(t, 0, lines - 1);
          return src + static_cast<size_t>(field ? 2 * t + fi : t) * cw;
        };
        for (int j = 0; j < chromaLines; ++j) {
          const uint8_t *a = row(2 * j - 1), *b = row(2 * j), *c = row(2 * j + 1);
          uint8_t* o = dst + static_cast<size_t>(field ? 2 * j + fi : j) * cw;
          for (int x = 0; x < cw; ++x) o[x] = static_cast<uint8_t>((a[x] + 2 * b[x] + c[x] + 2) >> 2);
        }
      }
    }
    std::fputs("FRAME\n", out);
    std::fwrite(result.data(), 1, result.size(), out);
  }
  if (!error.empty()) Fail(error);
  if (std::fclose(out) != 0) Fail("cannot write " + outPath);
}

// Takes --siting centre|top and --free at argv[*first], if there, and
// --peers FILE: lines CLIP<TAB>PSNR, CLIP an input's file name less .in.y4m,
// of which each clip keeps its highest PSNR.
void ParseOptions(int argc, char** argv, int* first, std::map<std::string, double>* peers) {
  while (*first < argc) {
    if (*first + 1 < argc && std::strcmp(argv[*first], "--siting") == 0) {
      const std::string siting = argv[*first + 1];
      if (siting != "centre" && siting != "top") Fail("--siting takes centre or top, not " + siting);
      gTop = siting == "top";
      *first += 2;
    } else if (std::strcmp(argv[*first], "--free") == 0) {
      gFree = true;
      *first += 1;
    } else if (*first + 1 < argc && std::strcmp(argv[*first], "--peers") == 0) {
      std::FILE* file = std::fopen(argv[*first + 1], "r");
      if (!file) Fail(std::string("cannot read ") + argv[*first + 1]);
      char clip[512];
      double psnr;
      while (std::fscanf(file, "%511s %lf", clip, &psnr) == 2) {
        auto it = peers->find(clip);
        if (it == peers->end() || psnr > it->second) (*peers)[clip] = psnr;
      }
      std::fclose(file);
      *first += 2;
    } else {
      break;
    }
  }
}

// The peer PSNR of each clip, by its input's file name.
std::vector<double> PeersOf(const std::vector<Clip>& clips, const std::map<std::string, double>& peers) {
  std::vector<double> peer;
  for (const Clip& c : clips) {
    std::string name = c.inPath.substr(c.inPath.find_last_of('/') + 1);
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".in.y4m") == 0) name.resize(name.size() - 7);
    const auto it = peers.find(name);
    if (it == peers.end()) Fail("--peers gives no PSNR for " + name);
    peer.push_back(it->second);
  }
  return peer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    Fail("usage: velvane_sharp_taps fit|eval [--siting centre|top] [--fitted ...] frame|field TRUTH IN ...");
  const std::string command = argv[1];
  if (command == "subsample121") {
    if (argc != 5 || (std::strcmp(argv[2], "frame") != 0 && std::strcmp(argv[2], "field") != 0))
      Fail("usage: velvane_sharp_taps subsample121 frame|field IN422.y4m OUT420.y4m");
    Subsample121(std::strcmp(argv[2], "field") == 0, argv[3], argv[4]);
    return 0;
  }
  int first = 2;
  std::map<std::string, double> peers;
  ParseOptions(argc, argv, &first, &peers);
  if (gFree && !gTop) Fail("--free is for --siting top");
  if (command == "fit") {
    const std::vector<Clip> clips = ParseClips(argc, argv, first);
    const std::vector<double> peer = peers.empty() ? std::vector<double>() : PeersOf(clips, peers);
    for (int taps : {4, 6}) {
      Kernels k;
      k.name = "fitted" + std::to_string(taps);
      k.taps = taps;
      for (int cls = 0; cls < ClassCount(); ++cls) k.w[cls] = Fit(clips, taps, cls);
      std::printf("%s", k.name.c_str());
      for (int cls = 0; cls < ClassCount(); ++cls)
        for (double v : k.w[cls]) std::printf(" %.6f", v);
      std::printf("\n");
      for (int scale : {64, 128}) {
        Kernels q = Search(clips, Quantize(k, scale));
        for (int pass = 0; pass < (peer.empty() ? 1 : 2); ++pass) {
          if (pass == 1) q = MarginSearch(clips, peer, q);
          std::printf("%s", q.name.c_str());
          for (int cls = 0; cls < ClassCount(); ++cls)
            for (double v : q.w[cls]) std::printf(" %.0f", v);
          std::printf("\n");
        }
      }
    }
    return 0;
  }
  if (command != "eval") Fail("unknown command " + command);
  std::vector<Kernels> base;
  base.push_back(FromFunction("bilinear", 4, [](double x) { return std::max(0.0, 1 - std::fabs(x)); }));
  base.push_back(FromFunction("catmullrom", 4, [](double x) { return Cubic(x, 0, 0.5); }));
  base.push_back(FromFunction("mitchell", 4, [](double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); }));
  base.push_back(FromFunction("spline16", 4, Spline16));
  base.push_back(FromFunction("lanczos2", 4, [](double x) { return Sinc(x) * Sinc(x / 2); }));
  base.push_back(FromFunction("spline36", 6, Spline36));
  base.push_back(FromFunction("lanczos3", 6, [](double x) { return Sinc(x) * Sinc(x / 3); }));
  // --fitted NAME TAPS SCALE w... (one kernel of TAPS weights per class of the
  // siting, as fit prints them; SCALE 0 for real weights)
  while (first < argc && std::strcmp(argv[first], "--fitted") == 0) {
    if (first + 4 > argc) Fail("--fitted takes NAME TAPS SCALE and the weights");
    Kernels k;
    k.name = argv[first + 1];
    k.taps = std::atoi(argv[first + 2]);
    k.scale = std::atoi(argv[first + 3]);
    first += 4;
    if (k.taps < 2 || k.taps > 8 || first + ClassCount() * k.taps > argc) Fail("--fitted " + k.name + ": too few weights");
    for (int cls = 0; cls < ClassCount(); ++cls)
      for (int i = 0; i < k.taps; ++i) k.w[cls].push_back(std::atof(argv[first++]));
    base.push_back(k);
    // Top siting: the same half-way kernels with co-sited lines copied, to
    // show what a co-sited kernel gains over a plain copy.
    if (gTop && k.scale) {
      Kernels copy = k;
      copy.name += "+copy";
      for (int cls = 0; cls < ClassCount(); ++cls) {
        if (Classes()[cls].phase != 0) continue;
        copy.w[cls].assign(k.taps, 0.0);
        copy.w[cls][k.taps / 2 - 1] = k.scale;
      }
      base.push_back(copy);
    }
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
