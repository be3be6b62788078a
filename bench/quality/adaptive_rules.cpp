// SPDX-License-Identifier: MIT
// Tries block decision rules for Adaptive on one clip. Each rule chooses, per
// pair of output lines and block of 48 chroma columns, the Progressive or the
// Interlaced value (taken from velvane's own outputs in those modes), and the
// composite is scored against the truth:
//
//   velvane_adaptive_rules IN.y4m TRUTH.y4m BP.y4m BI.y4m BA.y4m SP.y4m SI.y4m SA.y4m
//
// IN is the 4:2:0 clip, TRUTH its 4:2:2 truth, B* and S* velvane's
// Progressive, Interlaced and Adaptive outputs with the bilinear and the
// sharp filter. Prints "FILTER RULE PSNR" lines (chroma, U and V pooled), and
// "info NAME VALUE" lines: whether the rule "today" rebuilt velvane's
// Adaptive bytes, and each stream rule's share of interlaced votes.
//
// The rules decide from IN alone, the same for both filters but for shift:
//   today         velvane's Adaptive decision (docs/adaptive.md), rebuilt here
//   today-K       the same with the field side weighed K/4 (4: today)
//   oracle        per block the value nearer the truth (a bound, not a rule)
//   rebuild-4     luma subsampled per frame and rebuilt per frame, against
//                 luma subsampled per field and rebuilt per field
//   cross-frame-4, cross-field-3
//                 luma subsampled once (per frame, or per field as MPEG-2
//                 sites field chroma), rebuilt as bilinear Progressive and as
//                 Interlaced would; chroma-R-K the same on U and V themselves
//   luma-K        luma misfits alone, the field side weighed K/4
//   motion-V[-past], speed-T
//                 blocks that moved since the previous frame follow the
//                 stream's kind, voted by rule V (speed: by today's rule)
//   timing-T[-firstK], timing-T-or, balanced-T-or, moved-T-or
//                 the stream's kind from when its fields were taken (the
//                 previous frame's bottom field against its own top field and
//                 against the mean of its top field and this frame's); in an
//                 interlaced stream a block takes the field value where it
//                 moved more than T/4 pixels since the previous frame (and,
//                 with -or, where today's rule finds it combed); a progressive
//                 stream takes the frame value; a frame whose luma equals the
//                 previous one keeps its decisions; the first frame takes
//                 today's rule (today-K with -firstK); with -fK the motion
//                 must also pass K levels a sample
//   timing-3-or-keep
//                 timing-3-or, and a block whose luma window did not change
//                 keeps its decision
//   local-T, region-R
//                 the timing test over each block's own window (local), or
//                 over the blocks within R pairs and one block of it, summed
//                 over every frame so far at that place (region), instead of
//                 the stream's
//   hybrid-R-Q, trust-R-Q
//                 the stream's kind, except where the region's timing says
//                 the other kind by more than Q/4; with trust, a block that
//                 today's rule finds combed in an interlaced stream takes the
//                 field value whatever its region says
//   shift         from this frame alone: a block is interlaced where, over
//                 the pairs m - 16 .. m + 16 and blocks b - 2 .. b + 2 around
//                 it, luma combs (field misfit below frame misfit) or its two
//                 fields stand apart: across, by the parabola through the
//                 residues of each line against the other field's lines
//                 shifted -1, 0, +1 pixel; down, by a least squares fit that
//                 leaves out step edges. The filter sets the distance that
//                 counts: 6/8 pixel across or 5/8 line down with the bilinear
//                 filter, 3/8 and 4/8 with the sharp one (docs/adaptive.md,
//                 the rule the converters use); shift-bilinear and shift-sharp use one
//                 filter's distances for both, shift-8-1 a region of +-8
//                 pairs and +-1 block, shift-nocomb no combing test
// Every rule that reads earlier frames is also scored without the first frame
// ("FILTER-steady" lines).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/quality/plane_error.h"

using velvane_quality::PlaneError;
using velvane_quality::Y4mReader;

namespace {

constexpr int kBlock = 48;  // chroma columns of a block
constexpr int64_t kFloor = 16;
constexpr int kBiases[] = {1, 2, 3, 4, 5, 6, 8, 12};  // quarters
constexpr int kLuma[] = {4, 6, 8, 12, 16};
constexpr int kSpeeds[] = {2, 3, 4, 6};  // quarter pixels per frame
constexpr int kFirst[] = {4, 5, 6};       // the first frame's today-K

struct Plane {
  const uint8_t* data;
  int width;
  int lines;
  int At(int n, int x) const {
    if (n < 0) n = -n;
    if (n >= lines) n = 2 * (lines - 1) - n;
    n = std::clamp(n, 0, lines - 1);
    return data[static_cast<size_t>(n) * width + x];
  }
  int Clamped(int n, int x) const {
    return data[static_cast<size_t>(std::clamp(n, 0, lines - 1)) * width + x];
  }
};

int FrameMisfit(const Plane& p, int n, int x) {
  return std::abs(p.At(n, x) - ((p.At(n - 1, x) + p.At(n + 1, x) + 1) >> 1));
}
int FieldMisfit(const Plane& p, int n, int x) {
  return std::abs(p.At(n, x) - ((p.At(n - 2, x) + p.At(n + 2, x) + 1) >> 1));
}

struct Geometry {
  int w, h, cw, ch, blocks;
  int LumaBegin(int b) const { return 2 * kBlock * b; }
  int LumaEnd(int b) const { return std::min(2 * kBlock * (b + 1), w); }
  int ChromaBegin(int b) const { return kBlock * b; }
  int ChromaEnd(int b) const { return std::min(kBlock * (b + 1), cw); }
};

// One decision per pair and block: true for interlaced.
using Decisions = std::vector<uint8_t>;

// Velvane's Adaptive decision, its chroma and luma evidence weighed K/4 in
// favour of the field value (K = 4: the decision itself).
Decisions Today(const Geometry& g, const Plane& y, const Plane& u, const Plane& v, int k = 4) {
  Decisions d(static_cast<size_t>(g.ch) * g.blocks);
  for (int m = 0; m < g.ch; ++m) {
    for (int b = 0; b < g.blocks; ++b) {
      int64_t cf = 0, ci = 0, lf = 0, li = 0;
      for (int k = std::max(m - 1, 0); k <= std::min(m + 1, g.ch - 1); ++k) {
        for (int x = g.ChromaBegin(b); x < g.ChromaEnd(b); ++x) {
          cf += FrameMisfit(u, k, x) + FrameMisfit(v, k, x);
          ci += FieldMisfit(u, k, x) + FieldMisfit(v, k, x);
        }
      }
      for (int x = g.LumaBegin(b); x < g.LumaEnd(b); ++x) {
        lf += FrameMisfit(y, 2 * m, x);
        li += FieldMisfit(y, 2 * m, x);
      }
      d[static_cast<size_t>(m) * g.blocks + b] =
          4 * (ci + kFloor) * (std::min(li, lf) + kFloor) < k * (cf + kFloor) * (lf + kFloor);
    }
  }
  return d;
}

// Luma rebuilt from a 4:2:0-like subsampling of itself: per frame (lines 2j
// and 2j + 1 averaged, then each line 3/4 of its own average and 1/4 of the
// next one away) and per field (the same within each field). Returns the
// absolute errors of both, per luma sample.
void RebuildErrors(const Geometry& g, const Plane& y, std::vector<int>* ef,
                   std::vector<int>* ei) {
  const int half = (g.h + 1) / 2;
  std::vector<int> sub(static_cast<size_t>(half) * g.w);
  ef->assign(static_cast<size_t>(g.w) * g.h, 0);
  ei->assign(static_cast<size_t>(g.w) * g.h, 0);
  // Per frame.
  for (int j = 0; j < half; ++j)
    for (int x = 0; x < g.w; ++x)
      sub[static_cast<size_t>(j) * g.w + x] = (y.Clamped(2 * j, x) + y.Clamped(2 * j + 1, x) + 1) >> 1;
  auto s = [&](int j, int x) { return sub[static_cast<size_t>(std::clamp(j, 0, half - 1)) * g.w + x]; };
  for (int n = 0; n < g.h; ++n) {
    const int j = n / 2, other = (n & 1) ? j + 1 : j - 1;
    for (int x = 0; x < g.w; ++x) {
      const int rec = (3 * s(j, x) + s(other, x) + 2) >> 2;
      (*ef)[static_cast<size_t>(n) * g.w + x] = std::abs(y.Clamped(n, x) - rec);
    }
  }
  // Per field: field f's line i is frame line 2 i + f.
  for (int f = 0; f < 2; ++f) {
    const int fl = (g.h - f + 1) / 2;  // lines of the field
    if (fl <= 0) continue;
    const int fh = (fl + 1) / 2;
    std::vector<int> fs(static_cast<size_t>(fh) * g.w);
    auto fy = [&](int i, int x) { return y.Clamped(2 * std::clamp(i, 0, fl - 1) + f, x); };
    for (int j = 0; j < fh; ++j)
      for (int x = 0; x < g.w; ++x)
        fs[static_cast<size_t>(j) * g.w + x] = (fy(2 * j, x) + fy(2 * j + 1, x) + 1) >> 1;
    auto t = [&](int j, int x) { return fs[static_cast<size_t>(std::clamp(j, 0, fh - 1)) * g.w + x]; };
    for (int i = 0; i < fl; ++i) {
      const int j = i / 2, other = (i & 1) ? j + 1 : j - 1;
      const int n = 2 * i + f;
      for (int x = 0; x < g.w; ++x) {
        const int rec = (3 * t(j, x) + t(other, x) + 2) >> 2;
        (*ei)[static_cast<size_t>(n) * g.w + x] = std::abs(y.Clamped(n, x) - rec);
      }
    }
  }
}

// Luma subsampled the way a 4:2:0 picture's chroma is (per field, sited as
// MPEG-2 puts field chroma, or per frame), then rebuilt both as velvane's
// bilinear Progressive and as its Interlaced would: the absolute errors of
// both, per luma sample. Where the fields show one instant the frame rebuild
// is nearer; where they differ, the field rebuild.
void CrossErrors(const Plane& y, bool perField, std::vector<int>* ep, std::vector<int>* ei) {
  const Geometry g{y.width, y.lines, 0, (y.lines + 1) / 2, 0};
  const int ch = g.ch;
  std::vector<int> sub(static_cast<size_t>(ch) * g.w);
  for (int k = 0; k < ch; ++k)
    for (int x = 0; x < g.w; ++x) {
      int value;
      if (!perField) {
        value = (y.Clamped(2 * k, x) + y.Clamped(2 * k + 1, x) + 1) >> 1;
      } else if (k % 2 == 0) {  // top field: 3/4 of frame line 2k, 1/4 of 2k + 2
        value = (3 * y.Clamped(2 * k, x) + y.Clamped(2 * k + 2, x) + 2) >> 2;
      } else {  // bottom field: 1/4 of frame line 2k - 1, 3/4 of 2k + 1
        value = (y.Clamped(2 * k - 1, x) + 3 * y.Clamped(2 * k + 1, x) + 2) >> 2;
      }
      sub[static_cast<size_t>(k) * g.w + x] = value;
    }
  auto c = [&](int k, int x) { return sub[static_cast<size_t>(std::clamp(k, 0, ch - 1)) * g.w + x]; };
  ep->assign(static_cast<size_t>(g.w) * g.h, 0);
  ei->assign(static_cast<size_t>(g.w) * g.h, 0);
  for (int n = 0; n < g.h; ++n) {
    for (int x = 0; x < g.w; ++x) {
      int p;
      if (n == 0) p = c(0, x);
      else if (n % 2 == 1) p = (3 * c((n - 1) / 2, x) + c((n + 1) / 2, x) + 2) >> 2;
      else p = (3 * c(n / 2, x) + c(n / 2 - 1, x) + 2) >> 2;
      // Field line t of field f is frame line 2 t + f; field chroma F(k) is c(2 k + f).
      const int f = n & 1, t = n >> 1, fch = (ch - f + 1) / 2;
      auto fc = [&](int k) { return c(2 * std::clamp(k, 0, std::max(fch - 1, 0)) + f, x); };
      int i;
      if (t == 0) i = fc(0);
      else if (t % 2 == 1) {
        const int k = (t - 1) / 2;
        i = f == 0 ? (5 * fc(k) + 3 * fc(k + 1) + 4) >> 3 : (7 * fc(k) + fc(k + 1) + 4) >> 3;
      } else {
        const int k = t / 2 - 1;
        i = f == 0 ? (fc(k) + 7 * fc(k + 1) + 4) >> 3 : (3 * fc(k) + 5 * fc(k + 1) + 4) >> 3;
      }
      const int actual = y.Clamped(n, x);
      (*ep)[static_cast<size_t>(n) * g.w + x] = std::abs(actual - p);
      (*ei)[static_cast<size_t>(n) * g.w + x] = std::abs(actual - i);
    }
  }
}

// Luma misfits alone over the block's luma lines 2m - 2 .. 2m + 3: on a
// smooth still picture the field misfit is about four times the frame
// misfit, so a field misfit below K/4 of the frame misfit means the fields
// moved apart.
Decisions LumaMisfits(const Geometry& g, const Plane& y, int k) {
  Decisions d(static_cast<size_t>(g.ch) * g.blocks);
  for (int m = 0; m < g.ch; ++m)
    for (int b = 0; b < g.blocks; ++b) {
      int64_t lf = 0, li = 0;
      for (int n = std::max(2 * m - 2, 0); n <= std::min(2 * m + 3, g.h - 1); ++n)
        for (int x = g.LumaBegin(b); x < g.LumaEnd(b); ++x) {
          lf += FrameMisfit(y, n, x);
          li += FieldMisfit(y, n, x);
        }
      d[static_cast<size_t>(m) * g.blocks + b] = 4 * (li + kFloor) < k * (lf + kFloor);
    }
  return d;
}

// Sums a per-luma-sample measure over the block's luma columns and the luma
// lines 2m - 2 .. 2m + 3 that exist.
int64_t BlockSum(const Geometry& g, const std::vector<int>& e, int m, int b) {
  int64_t sum = 0;
  for (int n = std::max(2 * m - 2, 0); n <= std::min(2 * m + 3, g.h - 1); ++n)
    for (int x = g.LumaBegin(b); x < g.LumaEnd(b); ++x) sum += e[static_cast<size_t>(n) * g.w + x];
  return sum;
}

Decisions Rebuild(const Geometry& g, const std::vector<int>& ef, const std::vector<int>& ei, int k) {
  Decisions d(static_cast<size_t>(g.ch) * g.blocks);
  for (int m = 0; m < g.ch; ++m)
    for (int b = 0; b < g.blocks; ++b) {
      const int64_t f = BlockSum(g, ef, m, b), i = BlockSum(g, ei, m, b);
      d[static_cast<size_t>(m) * g.blocks + b] = 4 * (i + kFloor) < k * (f + kFloor);
    }
  return d;
}

// The field shift rule (docs/adaptive.md, the rule the converters use). Its sums over
// one pair's luma lines (2m and 2m + 1) in one block, every stride-th luma
// column from the block's first; each line n against its neighbours n - 1
// and n + 1, which belong to the other field, with s = +1 on a bottom line
// and -1 on a top line:
//   e0, ep, em  squared residues 2 Y(n) - Y(n-1, x') - Y(n+1, x'), the
//               neighbours at x' = x, x - s and x + s (clamped)
//   vn, vd      r0 g and g g, r0 the residue at x' = x and g = s (Y(n-1) -
//               Y(n+1)), over the samples with 4 |r0| < 3 |g|
//   lf, li      |r0| and |2 Y(n) - Y(n-2) - Y(n+2)|: twice luma's frame and
//               field misfits, unrounded
//   pa, pb      on bottom lines: (Y(n) - Y(n-1))^2 and (Y(n) - Y(n+1))^2
//   gs, ga      g g where the sample lies on a slope of its own field
//               (2 |2 Y(n) - Y(n-2) - Y(n+2)| < |Y(n-2) - Y(n+2)|), and
//               everywhere
// Across, the parabola through em, e0, ep bottoms out at the bottom field's
// shift against the top field, (em - ep) / (2 (em + ep - 2 e0)) pixels;
// down, vn / vd lines.
struct ShiftSums {
  int64_t e0 = 0, ep = 0, em = 0, vn = 0, vd = 0, lf = 0, li = 0, pa = 0, pb = 0, gs = 0, ga = 0;
  void Add(const ShiftSums& o) {
    e0 += o.e0;
    ep += o.ep;
    em += o.em;
    vn += o.vn;
    vd += o.vd;
    lf += o.lf;
    li += o.li;
    pa += o.pa;
    pb += o.pb;
    gs += o.gs;
    ga += o.ga;
  }
};

std::vector<ShiftSums> FieldShifts(const Geometry& g, const Plane& y, int stride) {
  std::vector<ShiftSums> s(static_cast<size_t>(g.ch) * g.blocks);
  for (int n = 0; n < g.h; ++n) {
    const int dir = (n & 1) ? 1 : -1;
    for (int x = 0; x < g.w; x += stride) {
      ShiftSums& t = s[static_cast<size_t>(n / 2) * g.blocks + x / (2 * kBlock)];
      const int c = y.At(n, x), up = y.At(n - 1, x), down = y.At(n + 1, x);
      const int xa = std::clamp(x - dir, 0, g.w - 1), xb = std::clamp(x + dir, 0, g.w - 1);
      const int64_t r0 = 2 * c - up - down;
      const int64_t rp = 2 * c - y.At(n - 1, xa) - y.At(n + 1, xa);
      const int64_t rm = 2 * c - y.At(n - 1, xb) - y.At(n + 1, xb);
      const int64_t gd = dir * (up - down);
      t.e0 += r0 * r0;
      t.ep += rp * rp;
      t.em += rm * rm;
      if (4 * std::abs(r0) < 3 * std::abs(gd)) {
        t.vn += r0 * gd;
        t.vd += gd * gd;
      }
      const int fa = y.At(n - 2, x), fb = y.At(n + 2, x);
      t.lf += std::abs(r0);
      t.li += std::abs(2 * c - fa - fb);
      if (2 * std::abs(2 * c - fa - fb) < std::abs(fa - fb)) t.gs += gd * gd;
      t.ga += gd * gd;
      if (n & 1) {
        t.pa += static_cast<int64_t>(c - up) * (c - up);
        t.pb += static_cast<int64_t>(c - down) * (c - down);
      }
    }
  }
  return s;
}

// Sums over pairs m - r .. m + r and blocks b - c .. b + c that exist.
std::vector<ShiftSums> Region(const Geometry& g, const std::vector<ShiftSums>& s, int r, int c) {
  std::vector<ShiftSums> out(s.size());
  for (int m = 0; m < g.ch; ++m)
    for (int b = 0; b < g.blocks; ++b) {
      ShiftSums& o = out[static_cast<size_t>(m) * g.blocks + b];
      for (int mm = std::max(m - r, 0); mm <= std::min(m + r, g.ch - 1); ++mm)
        for (int bb = std::max(b - c, 0); bb <= std::min(b + c, g.blocks - 1); ++bb)
          o.Add(s[static_cast<size_t>(mm) * g.blocks + bb]);
    }
  return out;
}

// The wide region's test: its luma combs, or its fields stand more than t/8
// pixel apart across or u/8 line apart down.
bool FieldsApart(const ShiftSums& s, int t, int u, bool comb) {
  const int64_t curve = std::max<int64_t>(s.em + s.ep - 2 * s.e0, 0);
  return (comb && s.li < s.lf) || 4 * std::abs(s.em - s.ep) > t * curve || 8 * std::abs(s.vn) > u * s.vd;
}

// The near region's veto: no combing, detail across, and both shifts within
// 1/4 pixel or line.
bool ClearlyOneInstant(const ShiftSums& s) {
  const int64_t curve = s.em + s.ep - 2 * s.e0;
  return s.li >= s.lf && curve > 0 && 4 * std::abs(s.em - s.ep) <= 2 * curve && 8 * std::abs(s.vn) <= 2 * s.vd;
}

// Fields a whole line apart: each bottom line close to one of its
// neighbours, on a region where an eighth of the slope lies on slopes of its
// own field (a step edge does not; a picture of flat areas and edges lands
// on the pairs in the same way, progressive).
bool LineApart(const ShiftSums& s) {
  return (8 * s.pa < s.pb || 8 * s.pb < s.pa) && 8 * s.gs > s.ga;
}

struct ShiftOptions {
  int tb = 6, ub = 5, ts = 3, us = 4;  // bilinear and sharp distances, eighths
  bool comb = true, veto = true, line = true;
  int stride = 1;
};

// Per filter (0 bilinear, 1 sharp): each pair and block's decision.
std::array<Decisions, 2> ShiftRule(const Geometry& g, const Plane& y, const ShiftOptions& o) {
  const std::vector<ShiftSums> sums = FieldShifts(g, y, o.stride);
  const std::vector<ShiftSums> wide = Region(g, sums, 16, 2), near = Region(g, sums, 2, 0);
  std::array<Decisions, 2> d;
  for (int fi = 0; fi < 2; ++fi) {
    d[fi].resize(sums.size());
    for (size_t k = 0; k < sums.size(); ++k) {
      bool apart = FieldsApart(wide[k], fi ? o.ts : o.tb, fi ? o.us : o.ub, o.comb);
      if (o.veto && ClearlyOneInstant(near[k])) apart = false;
      if (o.line && fi == 1 && LineApart(wide[k])) apart = true;
      d[fi][k] = apart;
    }
  }
  return d;
}

// Whether each block's luma (lines 2m - 2 .. 2m + 3) moved since the previous
// frame: a mean absolute difference above 1/2.
std::vector<uint8_t> Moving(const Geometry& g, const uint8_t* now, const uint8_t* before) {
  std::vector<int> diff(static_cast<size_t>(g.w) * g.h);
  for (size_t i = 0; i < diff.size(); ++i) diff[i] = std::abs(now[i] - before[i]);
  std::vector<uint8_t> moving(static_cast<size_t>(g.ch) * g.blocks);
  for (int m = 0; m < g.ch; ++m)
    for (int b = 0; b < g.blocks; ++b) {
      const int lines = std::min(2 * m + 3, g.h - 1) - std::max(2 * m - 2, 0) + 1;
      const int64_t count = static_cast<int64_t>(lines) * (g.LumaEnd(b) - g.LumaBegin(b));
      moving[static_cast<size_t>(m) * g.blocks + b] = 2 * BlockSum(g, diff, m, b) > count;
    }
  return moving;
}

struct Votes {
  int64_t field = 0, frame = 0;
};

// A stream rule's state: the votes so far.
struct StreamRule {
  std::string vote;  // "today" or "rebuild-4"
  bool pastOnly;
  Votes votes;
};

struct Filter {
  std::string name;
  Y4mReader progressive, interlaced, adaptive;
  std::vector<uint8_t> p, i, a;
  bool shiftMatches = true;  // the rule shift rebuilds velvane's Adaptive bytes
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr,
                 "usage: velvane_adaptive_rules IN.y4m TRUTH.y4m BP.y4m BI.y4m BA.y4m SP.y4m SI.y4m "
                 "SA.y4m\n");
    return 2;
  }
  std::string error;
  Y4mReader in, truth;
  Filter filters[2];
  filters[0].name = "bilinear";
  filters[1].name = "sharp";
  bool ok = in.Open(argv[1], &error) && truth.Open(argv[2], &error);
  for (int f = 0; f < 2 && ok; ++f)
    ok = filters[f].progressive.Open(argv[3 + 3 * f], &error) &&
         filters[f].interlaced.Open(argv[4 + 3 * f], &error) &&
         filters[f].adaptive.Open(argv[5 + 3 * f], &error);
  if (!ok) {
    std::fprintf(stderr, "velvane_adaptive_rules: %s\n", error.c_str());
    return 1;
  }
  Geometry g{in.width(), in.height(), in.chromaWidth(), in.chromaHeight(), 0};
  g.blocks = (g.cw + kBlock - 1) / kBlock;
  const size_t luma = in.lumaBytes(), inChroma = in.chromaBytes();
  const size_t outChroma = static_cast<size_t>(g.cw) * g.h;

  std::vector<std::string> names = {"today", "oracle", "rebuild-4", "cross-frame-4", "cross-field-3"};
  for (int k : kBiases)
    if (k != 4) names.push_back("today-" + std::to_string(k));
  for (int r : {1, 2})
    for (int k : {3, 4, 5}) names.push_back("chroma-" + std::to_string(r) + "-" + std::to_string(k));
  for (int k : kLuma) names.push_back("luma-" + std::to_string(k));
  for (int k : kSpeeds) names.push_back("speed-" + std::to_string(k));
  for (int k : {2, 3, 4}) names.push_back("timing-" + std::to_string(k) + "-or");
  names.push_back("timing-3-or-keep");
  for (int r : {16, 32})
    for (int q : {5, 6}) names.push_back("trust-" + std::to_string(r) + "-" + std::to_string(q));
  for (int k : {2, 3, 4}) names.push_back("local-" + std::to_string(k));
  for (int r : {4, 16}) names.push_back("region-" + std::to_string(r));
  for (int r : {4, 16})
    for (int q : {5, 6, 8}) names.push_back("hybrid-" + std::to_string(r) + "-" + std::to_string(q));
  for (int k : {2, 3})
    for (int floor : {1, 2, 3})
      names.push_back("timing-" + std::to_string(k) + "-or-f" + std::to_string(floor));
  for (const char* v : {"balanced-", "moved-"})
    for (int k : {2, 3}) names.push_back(v + std::to_string(k) + "-or");
  for (int first : kFirst)
    for (int k : kSpeeds)
      names.push_back("timing-" + std::to_string(k) +
                      (first == 4 ? "" : "-first" + std::to_string(first)));
  for (const char* v : {"", "-1", "-noveto", "-noline", "-nocomb", "-stride2", "-stride4"})
    names.push_back(std::string("shift") + v);
  std::vector<StreamRule> streams = {
      {"today", false, {}}, {"today", true, {}}, {"rebuild-4", false, {}}, {"rebuild-4", true, {}}};
  auto streamName = [](const StreamRule& s) {
    return "motion-" + s.vote + (s.pastOnly ? "-past" : "");
  };
  for (const auto& s : streams) names.push_back(streamName(s));
  // scores over every frame; steady over all but the first, which the
  // rules that read earlier frames decide without them.
  std::map<std::string, PlaneError> scores[2], steady[2];

  std::vector<uint8_t> frame, previous, t;
  Votes speedVotes;
  std::map<int, Decisions> speedKept;
  std::map<std::string, Decisions> timingKept;
  int64_t timingSame = 0, timingMid = 0, movedSame = 0, movedMid = 0;
  std::map<int, std::vector<int64_t>> regionSame, regionMid;
  for (int64_t n = 0;; ++n) {
    const bool more = in.ReadFrame(&frame, &error);
    if (!error.empty() || !truth.ReadFrame(&t, &error)) {
      if (!more && error.empty()) break;
      std::fprintf(stderr, "velvane_adaptive_rules: %s\n", error.empty() ? "short truth" : error.c_str());
      return 1;
    }
    for (auto& f : filters)
      if (!f.progressive.ReadFrame(&f.p, &error) || !f.interlaced.ReadFrame(&f.i, &error) ||
          !f.adaptive.ReadFrame(&f.a, &error)) {
        std::fprintf(stderr, "velvane_adaptive_rules: short output %s\n", error.c_str());
        return 1;
      }
    const Plane y{frame.data(), g.w, g.h};
    const Plane u{frame.data() + luma, g.cw, g.ch};
    const Plane v{frame.data() + luma + inChroma, g.cw, g.ch};

    std::map<std::string, Decisions> rules;
    std::map<std::string, std::array<Decisions, 2>> perFilter;  // rules whose thresholds depend on the filter
    rules["today"] = Today(g, y, u, v);
    rules["today-4"] = rules["today"];
    std::vector<int> ef, ei;
    RebuildErrors(g, y, &ef, &ei);
    rules["rebuild-4"] = Rebuild(g, ef, ei, 4);
    for (int perField = 0; perField < 2; ++perField) {
      std::vector<int> xp, xi;
      CrossErrors(y, perField != 0, &xp, &xi);
      if (perField) rules["cross-field-3"] = Rebuild(g, xp, xi, 3);
      else rules["cross-frame-4"] = Rebuild(g, xp, xi, 4);
    }
    for (int k : kBiases)
      if (k != 4) rules["today-" + std::to_string(k)] = Today(g, y, u, v, k);
    {
      // The same on chroma itself: U and V subsampled once more, per field.
      std::vector<int> up, ui, vp, vi;
      CrossErrors(u, true, &up, &ui);
      CrossErrors(v, true, &vp, &vi);
      for (size_t k = 0; k < up.size(); ++k) {
        up[k] += vp[k];
        ui[k] += vi[k];
      }
      for (int r : {1, 2})
        for (int k : {3, 4, 5}) {
          Decisions d(static_cast<size_t>(g.ch) * g.blocks);
          for (int m = 0; m < g.ch; ++m)
            for (int b = 0; b < g.blocks; ++b) {
              int64_t ep = 0, e_i = 0;
              for (int line = std::max(m - r, 0); line <= std::min(m + r, g.ch - 1); ++line)
                for (int x = g.ChromaBegin(b); x < g.ChromaEnd(b); ++x) {
                  ep += up[static_cast<size_t>(line) * g.cw + x];
                  e_i += ui[static_cast<size_t>(line) * g.cw + x];
                }
              d[static_cast<size_t>(m) * g.blocks + b] = 4 * (e_i + kFloor) < k * (ep + kFloor);
            }
          rules["chroma-" + std::to_string(r) + "-" + std::to_string(k)] = d;
        }
    }
    for (int k : kLuma) rules["luma-" + std::to_string(k)] = LumaMisfits(g, y, k);
    {
      // shift: the converters' rule; shift-1 with one filter's distances
      // (bilinear's) for both and no line test; the others leave out one
      // part, or read every second or fourth column.
      auto add = [&](const std::string& name, const ShiftOptions& o) {
        perFilter[name] = ShiftRule(g, y, o);
        rules[name] = perFilter[name][0];
      };
      ShiftOptions o;
      add("shift", o);
      ShiftOptions one = o;
      one.ts = one.tb;
      one.us = one.ub;
      one.line = false;
      add("shift-1", one);
      ShiftOptions part = o;
      part.veto = false;
      add("shift-noveto", part);
      part = o;
      part.line = false;
      add("shift-noline", part);
      part = o;
      part.comb = false;
      add("shift-nocomb", part);
      part = o;
      part.stride = 2;
      add("shift-stride2", part);
      part.stride = 4;
      add("shift-stride4", part);
    }
    // speed-T: a block whose luma moved more than T/4 pixels since the
    // previous frame (its mean absolute difference against its mean
    // gradient) takes the field value in an interlaced stream; a frame
    // identical to the previous one keeps its decisions.
    {
      const bool repeat = n > 0 && std::equal(frame.begin(), frame.begin() + luma, previous.begin());
      Votes now;
      const Decisions& voter = rules["today"];
      std::vector<int64_t> diff, grad;
      if (n > 0 && !repeat) {
        std::vector<int> dd(luma), gg(luma);
        for (int line = 0; line < g.h; ++line)
          for (int x = 0; x < g.w; ++x) {
            const size_t at = static_cast<size_t>(line) * g.w + x;
            dd[at] = std::abs(frame[at] - previous[at]);
            const int gx = std::abs(y.At(line, std::min(x + 1, g.w - 1)) - y.At(line, x));
            const int gy = std::abs(y.At(line + 2, x) - y.At(line, x));
            gg[at] = 2 * gx + gy;  // twice the gradient
          }
        for (int m = 0; m < g.ch; ++m)
          for (int b = 0; b < g.blocks; ++b) {
            diff.push_back(BlockSum(g, dd, m, b));
            grad.push_back(BlockSum(g, gg, m, b));
          }
        for (size_t k = 0; k < voter.size(); ++k)
          if (4 * diff[k] > grad[k]) (voter[k] ? now.field : now.frame) += 1;
      } else if (n == 0) {
        for (uint8_t v_ : voter) (v_ ? now.field : now.frame) += 1;
      }
      speedVotes.field += now.field;
      speedVotes.frame += now.frame;
      const bool interlacedStream = 4 * speedVotes.field > speedVotes.field + speedVotes.frame;
      // The stream's kind from when its fields were taken (squared errors,
      // so that an edge that moved far counts as moved): the previous
      // frame's bottom field against its own top field (one instant) and
      // against the mean of its top field and this frame's (half a frame
      // period later), both top fields interpolated to the bottom lines.
      std::vector<int> sameAt, midAt;  // per luma sample of the bottom lines
      if (n > 0 && !repeat) {
        sameAt.assign(luma, 0);
        midAt.assign(luma, 0);
        for (int i = 0; 2 * i + 1 < g.h; ++i) {
          const int below = std::min(2 * i + 2, 2 * ((g.h - 1) / 2));
          for (int x = 0; x < g.w; ++x) {
            const int tp = previous[static_cast<size_t>(2 * i) * g.w + x] +
                           previous[static_cast<size_t>(below) * g.w + x];
            const int tc = frame[static_cast<size_t>(2 * i) * g.w + x] +
                           frame[static_cast<size_t>(below) * g.w + x];
            const int bottom = 2 * previous[static_cast<size_t>(2 * i + 1) * g.w + x];
            const int64_t same = 2 * bottom - 2 * tp, mid = 2 * bottom - tp - tc;
            timingSame += same * same;
            timingMid += mid * mid;
            sameAt[static_cast<size_t>(2 * i + 1) * g.w + x] = static_cast<int>(same * same);
            midAt[static_cast<size_t>(2 * i + 1) * g.w + x] = static_cast<int>(mid * mid);
            // The same sums over the blocks that moved more than a pixel.
            const size_t block = static_cast<size_t>(i) * g.blocks + x / (2 * kBlock);
            if (i < g.ch && 2 * diff[block] > grad[block]) {
              movedSame += same * same;
              movedMid += mid * mid;
            }
          }
        }
      }
      const bool timedInterlaced = timingMid < timingSame;
      // Noise adds 20 sigma^2 to each mid term and 24 sigma^2 to each same
      // term; 6 mid against 5 same weighs them alike.
      const bool balancedInterlaced = 6 * timingMid < 5 * timingSame;
      const bool movedInterlaced = movedMid < movedSame;
      for (int variant = 0; variant < 2; ++variant)
        for (int t : {2, 3}) {
          const std::string name = std::string(variant ? "moved-" : "balanced-") + std::to_string(t) + "-or";
          const bool kind = variant ? movedInterlaced : balancedInterlaced;
          Decisions& timed = timingKept[name];
          if (n == 0) {
            timed = voter;
          } else if (!repeat) {
            for (size_t k = 0; k < voter.size(); ++k)
              timed[k] = kind && (voter[k] || 8 * diff[k] > static_cast<int64_t>(t) * grad[k]);
          }
          rules[name] = timed;
        }
      for (int first : kFirst)
        for (int t : kSpeeds) {
          const std::string name =
              "timing-" + std::to_string(t) + (first == 4 ? "" : "-first" + std::to_string(first));
          Decisions& timed = timingKept[name];
          if (n == 0) {
            timed = rules["today-" + std::to_string(first)];
          } else if (!repeat) {
            for (size_t k = 0; k < voter.size(); ++k)
              timed[k] = timedInterlaced && 8 * diff[k] > static_cast<int64_t>(t) * grad[k];
          }
          rules[name] = timed;
        }
      // timing-T-or: in an interlaced stream, also every block that today's
      // rule finds combed.
      for (int t : {2, 3, 4}) {
        const std::string name = "timing-" + std::to_string(t) + "-or";
        Decisions& timed = timingKept[name];
        if (n == 0) {
          timed = voter;
        } else if (!repeat) {
          for (size_t k = 0; k < voter.size(); ++k)
            timed[k] = timedInterlaced &&
                       (voter[k] || 8 * diff[k] > static_cast<int64_t>(t) * grad[k]);
        }
        rules[name] = timed;
      }
      // local-T: the same timing test over each block's own window instead
      // of the whole stream: a block takes the field value where it moved
      // (or today's rule finds it combed) and its own bottom lines sit
      // between the top fields of two frames.
      for (int t : {2, 3, 4}) {
        const std::string name = "local-" + std::to_string(t);
        Decisions& timed = timingKept[name];
        if (n == 0) {
          timed = voter;
        } else if (!repeat) {
          for (int m = 0; m < g.ch; ++m)
            for (int b = 0; b < g.blocks; ++b) {
              const size_t k = static_cast<size_t>(m) * g.blocks + b;
              timed[k] = (voter[k] || 8 * diff[k] > static_cast<int64_t>(t) * grad[k]) &&
                         BlockSum(g, midAt, m, b) < BlockSum(g, sameAt, m, b);
            }
        }
        rules[name] = timed;
      }
      // region-R: the timing test over the blocks within R pairs and one
      // block of each block, summed over this and every earlier frame at
      // that place; a block takes the field value where it moved more than
      // 3/4 pixel (or today's rule finds it combed) and its region's bottom
      // lines sit between the top fields of two frames.
      if (n > 0 && !repeat) {
        std::vector<int64_t> pairSame(voter.size()), pairMid(voter.size());
        for (int line = 1; line < g.h; line += 2)
          for (int x = 0; x < g.w; ++x) {
            const size_t k = static_cast<size_t>(line / 2) * g.blocks + x / (2 * kBlock);
            pairSame[k] += sameAt[static_cast<size_t>(line) * g.w + x];
            pairMid[k] += midAt[static_cast<size_t>(line) * g.w + x];
          }
        for (int r : {4, 16, 32}) {
          auto& rs = regionSame[r];
          auto& rm = regionMid[r];
          rs.resize(voter.size());
          rm.resize(voter.size());
          for (int m = 0; m < g.ch; ++m)
            for (int b = 0; b < g.blocks; ++b) {
              int64_t sa = 0, mi = 0;
              for (int mm = std::max(m - r, 0); mm <= std::min(m + r, g.ch - 1); ++mm)
                for (int bb = std::max(b - 1, 0); bb <= std::min(b + 1, g.blocks - 1); ++bb) {
                  sa += pairSame[static_cast<size_t>(mm) * g.blocks + bb];
                  mi += pairMid[static_cast<size_t>(mm) * g.blocks + bb];
                }
              rs[static_cast<size_t>(m) * g.blocks + b] += sa;
              rm[static_cast<size_t>(m) * g.blocks + b] += mi;
            }
        }
      }
      for (int r : {4, 16}) {
        const std::string name = "region-" + std::to_string(r);
        Decisions& timed = timingKept[name];
        if (n == 0) {
          timed = voter;
        } else if (!repeat) {
          for (size_t k = 0; k < voter.size(); ++k)
            timed[k] = (voter[k] || 8 * diff[k] > 3 * grad[k]) &&
                       regionMid[r][k] < regionSame[r][k];
        }
        rules[name] = timed;
      }
      // hybrid-R-Q: the stream's kind, except where the region's own timing
      // says otherwise by more than Q/4 (its mid sum against its same sum).
      for (int r : {4, 16})
        for (int q : {5, 6, 8}) {
          const std::string name = "hybrid-" + std::to_string(r) + "-" + std::to_string(q);
          Decisions& timed = timingKept[name];
          if (n == 0) {
            timed = voter;
          } else if (!repeat) {
            for (size_t k = 0; k < voter.size(); ++k) {
              const int64_t rs = regionSame[r][k], rm = regionMid[r][k];
              const bool strongProgressive = q * rs < 4 * rm;
              const bool strongInterlaced = q * rm < 4 * rs;
              const bool kind = timedInterlaced ? !strongProgressive : strongInterlaced;
              timed[k] = kind && (voter[k] || 8 * diff[k] > 3 * grad[k]);
            }
          }
          rules[name] = timed;
        }
      // trust-R-Q: as hybrid-R-Q, but in an interlaced stream a block that
      // today's rule finds combed takes the field value whatever its region
      // says; the region's progressive timing overrules only the motion.
      for (int r : {16, 32})
        for (int q : {5, 6}) {
          const std::string name = "trust-" + std::to_string(r) + "-" + std::to_string(q);
          Decisions& timed = timingKept[name];
          if (n == 0) {
            timed = voter;
          } else if (!repeat) {
            for (size_t k = 0; k < voter.size(); ++k) {
              const int64_t rs = regionSame[r][k], rm = regionMid[r][k];
              const bool strongProgressive = q * rs < 4 * rm;
              const bool strongInterlaced = q * rm < 4 * rs;
              const bool moved = 8 * diff[k] > 3 * grad[k];
              timed[k] = timedInterlaced ? (voter[k] || (moved && !strongProgressive))
                                         : (strongInterlaced && (voter[k] || moved));
            }
          }
          rules[name] = timed;
        }
      // timing-3-or-keep: a block whose luma window equals the previous
      // frame's keeps its decision, as a repeated frame does.
      {
        Decisions& timed = timingKept["timing-3-or-keep"];
        if (n == 0) {
          timed = voter;
        } else if (!repeat) {
          for (size_t k = 0; k < voter.size(); ++k)
            if (diff[k] != 0)
              timed[k] = timedInterlaced && (voter[k] || 8 * diff[k] > 3 * grad[k]);
        }
        rules["timing-3-or-keep"] = timed;
      }
      // timing-T-or-fK: the motion must also pass K levels a sample, so that
      // noise in a still picture does not count as motion.
      for (int t : {2, 3})
        for (int floor : {1, 2, 3}) {
          const std::string name = "timing-" + std::to_string(t) + "-or-f" + std::to_string(floor);
          Decisions& timed = timingKept[name];
          if (n == 0) {
            timed = voter;
          } else if (!repeat) {
            for (int m = 0; m < g.ch; ++m)
              for (int b = 0; b < g.blocks; ++b) {
                const size_t k = static_cast<size_t>(m) * g.blocks + b;
                const int lines = std::min(2 * m + 3, g.h - 1) - std::max(2 * m - 2, 0) + 1;
                const int64_t count = static_cast<int64_t>(lines) * (g.LumaEnd(b) - g.LumaBegin(b));
                timed[k] = timedInterlaced &&
                           (voter[k] || 8 * diff[k] > static_cast<int64_t>(t) * grad[k] + 8 * floor * count);
              }
          }
          rules[name] = timed;
        }
      for (int t : kSpeeds) {
        Decisions& kept = speedKept[t];
        if (n == 0) {
          kept = voter;
        } else if (!repeat) {
          // 2 diff / grad is the motion in pixels; more than t/4 of a pixel.
          for (size_t k = 0; k < voter.size(); ++k)
            kept[k] = interlacedStream && 8 * diff[k] > static_cast<int64_t>(t) * grad[k];
        }
        rules["speed-" + std::to_string(t)] = kept;
      }
    }
    std::vector<uint8_t> moving;
    if (n > 0) moving = Moving(g, frame.data(), previous.data());
    for (auto& s : streams) {
      const Decisions& base = rules[s.vote];
      {
        Votes now;
        for (size_t k = 0; k < base.size(); ++k)
          if (n == 0 || moving[k]) (base[k] ? now.field : now.frame) += 1;
        const Votes before = s.votes;
        s.votes.field += now.field;
        s.votes.frame += now.frame;
        const Votes& use = s.pastOnly ? before : s.votes;
        // An interlaced stream: more than one moving block in four voted field.
        const bool interlacedStream = 4 * use.field > use.field + use.frame;
        Decisions d(base.size());
        for (size_t k = 0; k < base.size(); ++k)
          d[k] = n == 0 ? base[k] : (moving[k] && interlacedStream);
        rules[streamName(s)] = d;
      }
    }

    for (int fi = 0; fi < 2; ++fi) {
      Filter& f = filters[fi];
      // The oracle: per pair and block, the candidate nearer the truth.
      Decisions oracle(static_cast<size_t>(g.ch) * g.blocks);
      for (int m = 0; m < g.ch; ++m)
        for (int b = 0; b < g.blocks; ++b) {
          int64_t ep = 0, e_i = 0;
          for (int line = 2 * m; line <= std::min(2 * m + 1, g.h - 1); ++line)
            for (int x = g.ChromaBegin(b); x < g.ChromaEnd(b); ++x)
              for (size_t plane = 0; plane < 2; ++plane) {
                const size_t at = luma + plane * outChroma + static_cast<size_t>(line) * g.cw + x;
                ep += (f.p[at] - t[at]) * (f.p[at] - t[at]);
                e_i += (f.i[at] - t[at]) * (f.i[at] - t[at]);
              }
          oracle[static_cast<size_t>(m) * g.blocks + b] = e_i < ep;
        }
      rules["oracle"] = oracle;
      if (n > 0) {
        steady[fi]["progressive"].Add(t.data() + luma, f.p.data() + luma, 2 * outChroma);
        steady[fi]["interlaced"].Add(t.data() + luma, f.i.data() + luma, 2 * outChroma);
        steady[fi]["adaptive"].Add(t.data() + luma, f.a.data() + luma, 2 * outChroma);
      }
      for (const auto& [name, d0_] : rules) {
        const auto pfi = perFilter.find(name);
        const Decisions& d = pfi == perFilter.end() ? d0_ : pfi->second[fi];
        std::vector<uint8_t> out = f.p;
        for (int m = 0; m < g.ch; ++m)
          for (int b = 0; b < g.blocks; ++b) {
            if (!d[static_cast<size_t>(m) * g.blocks + b]) continue;
            for (int line = 2 * m; line <= std::min(2 * m + 1, g.h - 1); ++line)
              for (size_t plane = 0; plane < 2; ++plane) {
                const size_t at = luma + plane * outChroma + static_cast<size_t>(line) * g.cw;
                std::copy(f.i.begin() + at + g.ChromaBegin(b), f.i.begin() + at + g.ChromaEnd(b),
                          out.begin() + at + g.ChromaBegin(b));
              }
          }
        if (name == "shift" && out != f.a) f.shiftMatches = false;
        scores[fi][name].Add(t.data() + luma, out.data() + luma, 2 * outChroma);
        if (n > 0) steady[fi][name].Add(t.data() + luma, out.data() + luma, 2 * outChroma);
      }
    }
    previous = frame;
  }
  for (int fi = 0; fi < 2; ++fi)
    for (const auto& name : names)
      std::printf("%s %s %.3f\n", filters[fi].name.c_str(), name.c_str(), scores[fi][name].Psnr());
  for (int fi = 0; fi < 2; ++fi) {
    if (steady[fi]["progressive"].samples == 0) continue;
    for (const char* fixed : {"progressive", "interlaced", "adaptive"})
      std::printf("%s-steady %s %.3f\n", filters[fi].name.c_str(), fixed, steady[fi][fixed].Psnr());
    for (const auto& name : names)
      std::printf("%s-steady %s %.3f\n", filters[fi].name.c_str(), name.c_str(), steady[fi][name].Psnr());
  }
  for (const auto& f : filters)
    std::printf("info shift-rebuilds-%s %d\n", f.name.c_str(), f.shiftMatches ? 1 : 0);
  std::printf("info timing-mid-per-same %.4f\n",
              timingSame ? static_cast<double>(timingMid) / timingSame : 0.0);
  std::printf("info moved-mid-per-same %.4f\n",
              movedSame ? static_cast<double>(movedMid) / movedSame : 0.0);
  for (const auto& s : streams) {
    const int64_t all = s.votes.field + s.votes.frame;
    std::printf("info %s-field-share %.3f\n", streamName(s).c_str(),
                all ? static_cast<double>(s.votes.field) / all : 0.0);
  }
  return 0;
}
