// SPDX-License-Identifier: MIT
// Blend formulas, weight tables, plane copies and line packing.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "kernels/row_primitives.h"
#include "kernels/weight_tables.h"
#include "tests/guarded_planes.h"

namespace velvane_test {
namespace {

// Holds the blends, their multiplication tables, plane copies and pair packing to arithmetic done
// here in plain form. The blend tests go through dispatchers keyed by a Blend value, so one case
// list drives both the free functions and the table methods. The copy and packing tests fill a
// GuardedPlane destination with 0xEE, run the routine, then compare the destination's bytes and
// check its sentinels. Random input comes from generators with fixed seeds, so a failing case can
// be repeated.
constexpr Placement kPlacements[] = {Placement::GuardAfter, Placement::GuardBefore};

enum class Blend { Mix31, Mix35, Mix71 };

const char* BlendName(Blend blend) {
  switch (blend) {
    case Blend::Mix31: return "Mix31";
    case Blend::Mix35: return "Mix35";
    case Blend::Mix71: return "Mix71";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler can warn
  // when a new Blend is missing from the switch.
  return "?";
}

// Works in int and adds half the divisor before the shift, so halves round up. The weights sum to
// the divisor, which keeps the result within 0 to 255. Mix35 of 99 and 20 is (297 + 100 + 4) >> 3
// = 401 >> 3 = 50.
int Formula(Blend blend, int a, int b) {
  switch (blend) {
    case Blend::Mix31: return (3 * a + b + 2) >> 2;
    case Blend::Mix35: return (3 * a + 5 * b + 4) >> 3;
    case Blend::Mix71: return (7 * a + b + 4) >> 3;
  }
  // Outside 0 to 255, so it cannot pass for a blend result.
  return -1;
}

int FreeBlend(Blend blend, uint8_t a, uint8_t b) {
  switch (blend) {
    case Blend::Mix31: return velvane::Mix31(a, b);
    case Blend::Mix35: return velvane::Mix35(a, b);
    case Blend::Mix71: return velvane::Mix71(a, b);
  }
  return -1;
}

int TableBlend(const velvane::WeightTables& tables, Blend blend, uint8_t a, uint8_t b) {
  switch (blend) {
    case Blend::Mix31: return tables.Mix31(a, b);
    case Blend::Mix35: return tables.Mix35(a, b);
    case Blend::Mix71: return tables.Mix71(a, b);
  }
  return -1;
}

velvane::WeightTables FilledTables() {
  velvane::WeightTables tables;
  // An entry that Fill left out would keep all its bits set, which equals none of the expected
  // products, so it fails the test instead of passing by chance. Writing over the object's bytes
  // is valid only while WeightTables stays trivially copyable.
  std::memset(&tables, 0xFF, sizeof(tables));
  tables.Fill();
  return tables;
}

// The weight tables live on only in the plug-in's instance layout, which its
// start fills and a copy carries over: these tests hold the table-form
// blends to the formulas that the routines compute, so the layout stays what
// it has always held.
TEST(WeightTables, FillWritesEveryEntry) {
  const velvane::WeightTables tables = FilledTables();
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tables.mul3[i], 3 * i);
    EXPECT_EQ(tables.mul5[i], 5 * i);
    EXPECT_EQ(tables.mul7[i], 7 * i);
  }
  // The largest entries as literals, apart from the loop's own arithmetic. They need more than 8
  // bits: 765 would wrap to 253 in a byte.
  EXPECT_EQ(tables.mul3[255], 765);
  EXPECT_EQ(tables.mul5[255], 1275);
  EXPECT_EQ(tables.mul7[255], 1785);
}

// The order of a and b matters, as the weights differ: Mix31 gives (60 + 61 + 2) >> 2 = 30 for
// (20, 61) but (183 + 20 + 2) >> 2 = 51 for (61, 20).
struct BlendCase {
  Blend blend;
  uint8_t a, b;
  int expected;
};

// Rounding edges, the extremes, and the values of the worked examples.
constexpr BlendCase kBlendCases[] = {
    {Blend::Mix31, 0, 1, 0},     {Blend::Mix31, 0, 2, 1},     {Blend::Mix31, 1, 0, 1},
    {Blend::Mix31, 255, 255, 255}, {Blend::Mix31, 0, 0, 0},   {Blend::Mix31, 20, 61, 30},
    {Blend::Mix31, 61, 20, 51},  {Blend::Mix31, 102, 60, 92}, {Blend::Mix31, 255, 0, 191},
    {Blend::Mix31, 0, 255, 64},  {Blend::Mix35, 1, 0, 0},     {Blend::Mix35, 0, 1, 1},
    {Blend::Mix35, 255, 255, 255}, {Blend::Mix35, 0, 0, 0},   {Blend::Mix35, 99, 20, 50},
    {Blend::Mix35, 61, 140, 110}, {Blend::Mix35, 102, 100, 101}, {Blend::Mix35, 255, 0, 96},
    {Blend::Mix35, 0, 255, 159}, {Blend::Mix71, 0, 3, 0},     {Blend::Mix71, 0, 4, 1},
    {Blend::Mix71, 1, 0, 1},     {Blend::Mix71, 255, 255, 255}, {Blend::Mix71, 0, 0, 0},
    {Blend::Mix71, 61, 140, 71}, {Blend::Mix71, 99, 20, 89},  {Blend::Mix71, 60, 104, 66},
    {Blend::Mix71, 255, 0, 223}, {Blend::Mix71, 0, 255, 32},
};

TEST(BlendFormulas, KnownValues) {
  const velvane::WeightTables tables = FilledTables();
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(std::string(BlendName(c.blend)) + "(" + std::to_string(c.a) + ", " +
                 std::to_string(c.b) + ")");
    // Both forms are held to literals, so this test does not lean on Formula. Mix31 of 0 and 1 is
    // 3 >> 2 = 0 and of 0 and 2 is 4 >> 2 = 1, the two sides of a rounding edge.
    EXPECT_EQ(FreeBlend(c.blend, c.a, c.b), c.expected);
    EXPECT_EQ(TableBlend(tables, c.blend, c.a, c.b), c.expected);
  }
}

// The free form is what every routine computes; the table form is what the
// plug-in's instance layout holds.
TEST(BlendFormulas, TableAndFreeFormsEqualTheFormulaForEveryPair) {
  const velvane::WeightTables tables = FilledTables();
  for (Blend blend : {Blend::Mix31, Blend::Mix35, Blend::Mix71}) {
    int mismatches = 0;
    // The limit is tested once per value of a, so a row that has begun still finishes: one blend
    // can report up to 4 + 256 failures. The count restarts for the next blend.
    for (int a = 0; a < 256 && mismatches < 5; ++a) {
      for (int b = 0; b < 256; ++b) {
        const int expected = Formula(blend, a, b);
        // The counters stay int because a uint8_t would wrap from 255 to 0 and never end the loop.
        // Narrowing here loses nothing.
        const uint8_t ua = static_cast<uint8_t>(a), ub = static_cast<uint8_t>(b);
        if (TableBlend(tables, blend, ua, ub) == expected && FreeBlend(blend, ua, ub) == expected)
          continue;
        ++mismatches;
        ADD_FAILURE() << BlendName(blend) << "(" << a << ", " << b << "): expected " << expected
                      << ", table form " << TableBlend(tables, blend, ua, ub) << ", free form "
                      << FreeBlend(blend, ua, ub);
      }
    }
  }
}

// Both guard sides, so a read or write one byte before or after a buffer
// faults.
TEST(CopyPlane, ModulosStepFromTheEndOfTheCopiedBytes) {
  // 2 words per row, 3 rows, source modulo 4, destination modulo 8.
  for (Placement placement : kPlacements) {
    SCOPED_TRACE(PlacementName(placement));
    // Each buffer is one row that ends with the last copied byte: source rows start at 0, 12 and
    // 24 of 32 bytes, destination rows at 0, 16 and 32 of 40. The gaps between rows are thus
    // ordinary bytes that Read returns, and a write into them shows.
    GuardedPlane source(1, 32, placement, 1);
    GuardedPlane destination(1, 40, placement, 1);
    // The values 100 to 131 are distinct and none equals the fill 0xEE (238), so a wrong offset
    // and a missed byte both show.
    for (int i = 0; i < 32; ++i) source.base()[i] = static_cast<uint8_t>(100 + i);
    destination.Fill(0xEE);

    // A word is 4 bytes, so each row copies 8 and the row steps are 8 + 4 = 12 in the source and 8
    // + 8 = 16 in the destination.
    velvane::CopyPlane(source.base(), destination.base(), 2, 3, 4, 8);

    std::vector<uint8_t> expected(40, 0xEE);
    for (int i = 0; i < 8; ++i) {
      expected[i] = static_cast<uint8_t>(100 + i);        // source bytes 0-7
      expected[16 + i] = static_cast<uint8_t>(112 + i);   // source bytes 12-19
      expected[32 + i] = static_cast<uint8_t>(124 + i);   // source bytes 24-31
    }
    EXPECT_EQ(destination.Read(), expected);
    EXPECT_TRUE(destination.SentinelsIntact());
  }
}

TEST(CopyPlane, ZeroWordsPerRowCopiesNothing) {
  GuardedPlane source(3, 8, Placement::GuardAfter, 1);
  GuardedPlane destination(3, 8, Placement::GuardAfter, 1);
  source.Fill(1);
  destination.Fill(0xEE);
  // With no bytes copied the modulo is the whole pitch. A loop that tested its count only after
  // the first word would leave 1s among the 24 fill bytes.
  velvane::CopyPlane(source.base(), destination.base(), 0, 3, source.pitch(),
                     destination.pitch());
  EXPECT_EQ(destination.Read(), std::vector<uint8_t>(24, 0xEE));
  EXPECT_TRUE(destination.SentinelsIntact());
}

// Copies of several row widths between planes of every placement and pitch
// sign: each row arrives exactly, nothing beside it changes.
TEST(CopyPlane, CopiesEveryRowExactly) {
  struct Case {
    bool anyWidth;
    int32_t count;  // words (CopyPlane) or bytes (CopyPlaneAnyWidth) per row
  };
  // The byte widths cover every remainder modulo 4, both below and above one word.
  const Case cases[] = {{false, 1}, {false, 2}, {false, 3}, {false, 5}, {true, 1},
                        {true, 2},  {true, 3},  {true, 4},  {true, 5},  {true, 6},
                        {true, 7},  {true, 8},  {true, 9},  {true, 13}, {true, 16}};
  // One generator serves all cases in turn, so adding or moving a case changes the random data of
  // those after it.
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    const int32_t bytes = c.anyWidth ? c.count : 4 * c.count;
    for (Placement placement : kPlacements) {
      for (int sourceSign : {1, -1}) {
        for (int destinationSign : {1, -1}) {
          SCOPED_TRACE(std::string(c.anyWidth ? "CopyPlaneAnyWidth " : "CopyPlane ") +
                       std::to_string(c.count) + " per row, " + PlacementName(placement) +
                       ", pitches " + (sourceSign > 0 ? "+" : "-") +
                       (destinationSign > 0 ? "+" : "-"));
          const int32_t rows = 5;
          GuardedPlane source(rows, bytes, placement, sourceSign);
          GuardedPlane destination(rows, bytes, placement, destinationSign, 1);
          source.FillRandom(rng);
          destination.Fill(0xEE);
          // The modulo leads from the end of one row's bytes to the start of the next, so it must
          // take the sign of the pitch into account. With 8 bytes per row and a pitch of -12 it is
          // -20: from 8 past the row's start to 12 before it.
          const int32_t sourceModulo = source.pitch() - bytes;
          const int32_t destinationModulo = destination.pitch() - bytes;
          if (c.anyWidth) {
            velvane::CopyPlaneAnyWidth(source.base(), destination.base(), c.count, rows,
                                       sourceModulo, destinationModulo);
          } else {
            velvane::CopyPlane(source.base(), destination.base(), c.count, rows, sourceModulo,
                               destinationModulo);
          }
          EXPECT_EQ(destination.Read(), source.Read());
          EXPECT_TRUE(destination.SentinelsIntact());
          EXPECT_TRUE(source.SentinelsIntact());
        }
      }
    }
  }
}

using PackRow = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t);

// The four positions must be a permutation of 0 to 3, because TouchesExactlyItsPairs builds its
// expected row from them and a position left out would stay 0.
struct PackLayout {
  const char* name;
  PackRow pack;
  int lumaByte0, chromaU, lumaByte1, chromaV;  // byte positions within a pair
};

const PackLayout kPackLayouts[] = {
    {"PackRowYUY2", velvane::PackRowYUY2, 0, 1, 2, 3},
    {"PackRowUYVY", velvane::PackRowUYVY, 1, 0, 3, 2},
};

TEST(PackRow, WorkedExample) {
  // Written out by hand, so the byte order is checked without the positions in PackLayout. The
  // first pair joins luma 10 and 11 with U 100 and V 200.
  const std::vector<uint8_t> yuy2 = {10, 100, 11, 200, 12, 101, 13, 201};
  const std::vector<uint8_t> uyvy = {100, 10, 200, 11, 101, 12, 201, 13};
  for (const PackLayout& layout : kPackLayouts) {
    for (Placement placement : kPlacements) {
      SCOPED_TRACE(std::string(layout.name) + ", " + PlacementName(placement));
      GuardedPlane luma(1, 4, placement, 1), u(1, 2, placement, 1), v(1, 2, placement, 1);
      GuardedPlane destination(1, 8, placement, 1);
      luma.Write({10, 11, 12, 13});
      u.Write({100, 101});
      v.Write({200, 201});
      destination.Fill(0xEE);
      layout.pack(luma.base(), u.base(), v.base(), destination.base(), 2);
      // The choice goes by routine address: a third entry in kPackLayouts would be compared with
      // uyvy until this line is extended.
      EXPECT_EQ(destination.Read(), layout.pack == velvane::PackRowYUY2 ? yuy2 : uyvy);
      EXPECT_TRUE(destination.SentinelsIntact());
    }
  }
}

// Exactly 2 * pairs luma bytes, pairs bytes of each chroma line and
// 4 * pairs destination bytes: the buffers end (or start) at a guard page.
TEST(PackRow, TouchesExactlyItsPairs) {
  std::mt19937 rng(11);
  for (const PackLayout& layout : kPackLayouts) {
    for (Placement placement : kPlacements) {
      for (int32_t pairs = 1; pairs <= 9; ++pairs) {
        SCOPED_TRACE(std::string(layout.name) + ", " + PlacementName(placement) + ", " +
                     std::to_string(pairs) + " pairs");
        GuardedPlane luma(1, 2 * pairs, placement, 1), u(1, pairs, placement, 1),
            v(1, pairs, placement, 1), destination(1, 4 * pairs, placement, 1);
        luma.FillRandom(rng);
        u.FillRandom(rng);
        v.FillRandom(rng);
        destination.Fill(0xEE);
        layout.pack(luma.base(), u.base(), v.base(), destination.base(), pairs);
        std::vector<uint8_t> expected(4 * pairs);
        for (int32_t i = 0; i < pairs; ++i) {
          // For pair 2 of UYVY, luma samples 4 and 5 land in bytes 9 and 11, U sample 2 in byte 8
          // and V sample 2 in byte 10.
          expected[4 * i + layout.lumaByte0] = luma.base()[2 * i];
          expected[4 * i + layout.lumaByte1] = luma.base()[2 * i + 1];
          expected[4 * i + layout.chromaU] = u.base()[i];
          expected[4 * i + layout.chromaV] = v.base()[i];
        }
        EXPECT_EQ(destination.Read(), expected);
        EXPECT_TRUE(destination.SentinelsIntact());
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
