#include "merit/columnstep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "shell/bigendian.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The vectors below pass between helpers that are always inlined, never through a call
// between objects compiled for different processors, so the calling convention the
// compiler warns of for wide vectors never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace telk {
namespace {

// Vectors of four or eight columns, written with the compiler's vector types because its
// vectoriser does not turn a choice of two values under one condition into a blend. The
// step's helpers are always inlined, so that each copy of the step made for a kind of
// processor (below) is all of it compiled for that kind.
using TFourFloats = float __attribute__((vector_size(16)));
using TFourMasks = int __attribute__((vector_size(16)));
using TFourDoubles = double __attribute__((vector_size(32)));
using TEightFloats = float __attribute__((vector_size(32)));
using TEightMasks = int __attribute__((vector_size(32)));
using TEightDoubles = double __attribute__((vector_size(64)));

template <typename T>
[[gnu::always_inline]] inline T Load(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <typename T>
[[gnu::always_inline]] inline void Store(void* to, const T& value) {
  std::memcpy(to, &value, sizeof value);
}

// `yes` where the mask is set, `no` elsewhere.
[[gnu::always_inline]] inline TFourFloats Choose(TFourMasks mask, TFourFloats yes, TFourFloats no) {
  return reinterpret_cast<TFourFloats>((reinterpret_cast<TFourMasks>(yes) & mask) |
                                       (reinterpret_cast<TFourMasks>(no) & ~mask));
}

[[gnu::always_inline]] inline TEightFloats Choose(TEightMasks mask, TEightFloats yes,
                                                  TEightFloats no) {
  return reinterpret_cast<TEightFloats>((reinterpret_cast<TEightMasks>(yes) & mask) |
                                        (reinterpret_cast<TEightMasks>(no) & ~mask));
}

// Four values, eight or one where they lie, in the file's order or big-endian turned around,
// taken as a reader takes a value as it is (`raw + 0.0f`: a negative zero becomes a positive
// one, as a scan's rows have it).
template <bool bigEndian>
[[gnu::always_inline]] inline TFourFloats LoadFour(const unsigned char* at) {
  if constexpr (bigEndian) {
    using TSixteenBytes = unsigned char __attribute__((vector_size(16)));
    const TSixteenBytes bytes = Load<TSixteenBytes>(at);
    const TSixteenBytes turned =
        __builtin_shufflevector(bytes, bytes, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    return reinterpret_cast<TFourFloats>(turned) + 0.0f;
  } else {
    return Load<TFourFloats>(at) + 0.0f;
  }
}

template <bool bigEndian>
[[gnu::always_inline]] inline TEightFloats LoadEight(const unsigned char* at) {
  if constexpr (bigEndian) {
    using TBytes = unsigned char __attribute__((vector_size(32)));
    const TBytes bytes = Load<TBytes>(at);
    const TBytes turned =
        __builtin_shufflevector(bytes, bytes, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,
                                19, 18, 17, 16, 23, 22, 21, 20, 27, 26, 25, 24, 31, 30, 29, 28);
    return reinterpret_cast<TEightFloats>(turned) + 0.0f;
  } else {
    return Load<TEightFloats>(at) + 0.0f;
  }
}

template <bool bigEndian>
[[gnu::always_inline]] inline float LoadOne(const unsigned char* at) {
  if constexpr (bigEndian) {
    return std::bit_cast<float>(BigEndian32(at)) + 0.0f;
  } else {
    return Load<float>(at) + 0.0f;
  }
}

// The step is compiled three times: for any x86-64, for processors with AVX2 (blends in one
// instruction, three-operand forms, bytes turned around in one: `stats --all` 0.74 times
// the time), and eight columns at a time for those with AVX-512, whose 32 registers hold
// the eight columns' state in double precision (the others run out of registers and are
// slower eight at a time than four). Never FMA: a fused multiply-add rounds once where the
// step rounds twice, and the figures are bit for bit those of one history at a time (this
// file is compiled with -ffp-contract=off). Not under the thread sanitizer: the choice of copy
// is made before its runtime starts, which ends the program.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define TELK_WITH_AVX2_COPY __attribute__((target_clones("avx2", "default")))
#define TELK_FOR_AVX512 __attribute__((target("arch=x86-64-v4")))
#define TELK_HAS_AVX512_COPY 1
#else
#define TELK_WITH_AVX2_COPY
#define TELK_HAS_AVX512_COPY 0
#endif

// The least and the largest values so far with the times they first came, after `value` at
// `now`, lane by lane.
template <typename Floats, typename Masks>
[[gnu::always_inline]] inline void ChooseExtremes(Floats value, Floats now, Floats& low,
                                                  Floats& lowTime, Floats& high, Floats& highTime) {
  const Masks less = value<low, greater = value> high;
  low = Choose(less, value, low);
  lowTime = Choose(less, now, lowTime);
  high = Choose(greater, value, high);
  highTime = Choose(greater, now, highTime);
}

// Whether any lane goes from `last` to `value` through one of the values looked for (see
// CrossFour), asked of all the lanes at once; `any` tells whether a mask has a lane set.
template <typename Floats, typename Masks, typename Any>
[[gnu::always_inline]] inline bool ThroughAny(const TCrossingState& s, Floats last, Floats value,
                                              const Any& any) {
  for (size_t c = 0; c < s.count; ++c) {
    const Floats up = Floats{} + s.above[c], down = Floats{} + s.below[c];
    if (any(((last < up) & (value >= up)) | ((last > down) & (value <= down)))) return true;
  }
  return false;
}

// The columns a step takes at once, as vectors: four (16 bytes, every x86-64 has them) or
// eight (32 bytes; the doubles 64, a register of a processor with AVX-512).
template <size_t lanes>
struct TLanes;

// What the lanes of any width do alike, in the compiler's own vector code.
template <typename F, typename M, typename D>
struct TVectorLanes {
  using Floats = F;
  using Masks = M;
  using Doubles = D;
  // The least and the largest values so far with the times they first came, after `value`
  // at `now`; and the values in double precision.
  [[gnu::always_inline]] static void Extremes(Floats value, Floats now, Floats& low,
                                              Floats& lowTime, Floats& high, Floats& highTime) {
    ChooseExtremes<Floats, Masks>(value, now, low, lowTime, high, highTime);
  }
  [[gnu::always_inline]] static Doubles Wide(Floats value) {
    return __builtin_convertvector(value, Doubles);
  }
  [[gnu::always_inline]] static bool AnyThrough(const TCrossingState& s, Floats last,
                                                Floats value) {
    return ThroughAny<Floats, Masks>(s, last, value, [](Masks through) {
#if defined(__x86_64__)
      if constexpr (sizeof(Masks) == 16) {  // every x86-64 tells four lanes in one instruction
        return _mm_movemask_ps(reinterpret_cast<__m128>(through)) != 0;
      }
#endif
      int any = 0;
      for (size_t j = 0; j < sizeof(Masks) / sizeof(int); ++j) any |= through[j];
      return any != 0;
    });
  }
};

template <>
struct TLanes<4> : TVectorLanes<TFourFloats, TFourMasks, TFourDoubles> {
  template <bool bigEndian>
  [[gnu::always_inline]] static Floats LoadValues(const unsigned char* at) {
    return LoadFour<bigEndian>(at);
  }
  [[gnu::always_inline]] static TFourFloats Four(Floats all, size_t) { return all; }
};

template <>
struct TLanes<8> : TVectorLanes<TEightFloats, TEightMasks, TEightDoubles> {
  template <bool bigEndian>
  [[gnu::always_inline]] static Floats LoadValues(const unsigned char* at) {
    return LoadEight<bigEndian>(at);
  }
  [[gnu::always_inline]] static TFourFloats Four(Floats all, size_t quarter) {
    return quarter == 0 ? __builtin_shufflevector(all, all, 0, 1, 2, 3)
                        : __builtin_shufflevector(all, all, 4, 5, 6, 7);
  }
#if TELK_HAS_AVX512_COPY && !defined(__clang__)
  // The same as four columns' in the instructions of AVX-512, which this compiler does not
  // choose by itself (clang does, from the shared lanes' code above): compares into mask registers,
  // blends under them, and the least and largest by vminps and vmaxps, which give `value < low ?
  // value : low` and `value > high ? value : high` exactly as the comparisons do (a NaN or a tie
  // keeps what was there). About a third fewer instructions a row.
  TELK_FOR_AVX512 static void Extremes(Floats value, Floats now, Floats& low, Floats& lowTime,
                                       Floats& high, Floats& highTime) {
    const __mmask8 less = _mm256_cmp_ps_mask(value, low, _CMP_LT_OQ);
    const __mmask8 greater = _mm256_cmp_ps_mask(value, high, _CMP_GT_OQ);
    lowTime = _mm256_mask_blend_ps(less, lowTime, now);
    highTime = _mm256_mask_blend_ps(greater, highTime, now);
    low = _mm256_min_ps(value, low);
    high = _mm256_max_ps(value, high);
  }
  TELK_FOR_AVX512 static Doubles Wide(Floats value) {
    // In one instruction (the compiler's own conversion takes two halves and joins them); the
    // form with every lane kept, which the compiler does not call undefined.
    return _mm512_maskz_cvtps_pd(0xFF, value);
  }
  TELK_FOR_AVX512 static bool AnyThrough(const TCrossingState& s, Floats last, Floats value) {
    for (size_t c = 0; c < s.count; ++c) {
      const __m256 up = _mm256_set1_ps(s.above[c]), down = _mm256_set1_ps(s.below[c]);
      const __mmask8 through =
          (_mm256_cmp_ps_mask(last, up, _CMP_LT_OQ) & _mm256_cmp_ps_mask(value, up, _CMP_GE_OQ)) |
          (_mm256_cmp_ps_mask(last, down, _CMP_GT_OQ) &
           _mm256_cmp_ps_mask(value, down, _CMP_LE_OQ));
      if (through != 0) return true;
    }
    return false;
  }
#endif
};

// Column k from `last` at `lastTime` to `value` a step `dt` later (time going forward or
// standing), as one history would be looked at.
void Cross(const TCrossingState& s, size_t k, double last, double value, double lastTime,
           double dt) {
  for (size_t c = 0; c < s.count; ++c) {
    const double v = s.levels[c];
    std::optional<double>& upHere = s.up[c * s.columns + k];
    std::optional<double>& downHere = s.down[c * s.columns + k];
    // Where the straight line between the rows meets the value.
    if (!upHere && last < v && value >= v) {
      upHere = lastTime + (v - last) / (value - last) * dt;
    }
    if (!downHere && last > v && value <= v) {
      downHere = lastTime + (v - last) / (value - last) * dt;
    }
  }
}

// Columns k to k + 3: looked at one by one only where any goes through a value. Between
// single-precision values, going through the value v is going through the single bounds
// next to it: x < v exactly when x < above (the least single not below v) and x > v
// exactly when x > below (the largest single not above v).
[[gnu::always_inline]] inline void CrossFour(const TCrossingState& s, size_t k, TFourFloats last,
                                             TFourFloats value, double lastTime, double dt) {
  for (size_t c = 0; c < s.count; ++c) {
    const TFourFloats up = {s.above[c], s.above[c], s.above[c], s.above[c]};
    const TFourFloats down = {s.below[c], s.below[c], s.below[c], s.below[c]};
    const TFourMasks through = ((last < up) & (value >= up)) | ((last > down) & (value <= down));
    if ((through[0] | through[1] | through[2] | through[3]) != 0) {
      for (size_t j = 0; j < 4; ++j) Cross(s, k + j, last[j], value[j], lastTime, dt);
      return;
    }
  }
}

// How far ahead in each row its values are asked for: up to four lines, fewer where the batch
// has so many rows that the lines asked for would not all stay in the first-level cache
// (32 KB, say) until they are stepped. Four lines of a batch of 100 rows of 10 KB took 1.05
// times the time of two.
inline size_t PrefetchDistance(size_t rows) {
  constexpr size_t kLine = 64, kLinesInFlight = 256;
  return kLine * std::clamp<size_t>(kLinesInFlight / std::max<size_t>(rows, 1), 1, 4);
}

// The step of one column of a row after the first: the least and largest values with the
// first times they occur, with `integrate` the trapezoid since the last row, the last value
// and the sum. Values and times are single precision, so their least and largest are exact
// in it; the integral and the sum are kept in double precision.
template <bool integrate, bool crossing>
[[gnu::always_inline]] inline void StepOne(const TColumnState& s, size_t k, double lastTime,
                                           float time, double dt, float value) {
  if constexpr (crossing) {
    if (dt >= 0) Cross(s.crossings, k, s.last[k], value, lastTime, dt);
  }
  if (value < s.minimum[k]) {
    s.minimum[k] = value;
    s.minimumTime[k] = time;
  }
  if (value > s.maximum[k]) {
    s.maximum[k] = value;
    s.maximumTime[k] = time;
  }
  if constexpr (integrate) {
    s.integral[k] += (static_cast<double>(s.last[k]) + static_cast<double>(value)) / 2 * dt;
  }
  s.last[k] = value;
  s.sum[k] += value;
}

// The same step over the columns from `from` to `to`, `vectors` vectors of `lanes` side by
// side, for the batch's rows one after the other (each `stride` bytes on): the same
// operations in the same order on each column, so the figures do not depend on which columns
// went together. Each vector's state stays in registers through all the rows; only the values
// stream in. Two vectors of eight (AVX-512's 32 registers hold both states) look up each
// row's time, step and place once for sixteen columns: the step took 0.75 times the
// processor time of one vector. A row integrates only where time went forward: a batch where
// it went forward at every row integrates without asking, and keeps no sum.
template <bool bigEndian, size_t lanes, size_t vectors, bool forward, bool crossing>
[[gnu::always_inline]] inline void StepThrough(const TColumnState& s, size_t from, size_t to,
                                               const unsigned char* values, size_t stride,
                                               const TRowBatch& batch) {
  using TFloats = typename TLanes<lanes>::Floats;
  using TDoubles = typename TLanes<lanes>::Doubles;
  constexpr size_t width = lanes * vectors;
  const size_t rows = batch.count;
  const float* time = batch.times;
  const double* dt = batch.steps.data();
  const size_t ahead = PrefetchDistance(rows);
  size_t k = from;
  for (; k + width <= to; k += width) {
    TFloats low[vectors], lowTime[vectors], high[vectors], highTime[vectors], lastValues[vectors];
    TDoubles integral[vectors], sum[vectors], last[vectors];
#pragma GCC unroll 2
    for (size_t v = 0; v < vectors; ++v) {
      const size_t c = k + lanes * v;
      low[v] = Load<TFloats>(s.minimum + c);
      lowTime[v] = Load<TFloats>(s.minimumTime + c);
      high[v] = Load<TFloats>(s.maximum + c);
      highTime[v] = Load<TFloats>(s.maximumTime + c);
      integral[v] = Load<TDoubles>(s.integral + c);
      sum[v] = Load<TDoubles>(s.sum + c);
      lastValues[v] = Load<TFloats>(s.last + c);
      last[v] = __builtin_convertvector(lastValues[v], TDoubles);
    }
    double before = s.lastTime;  // the time of the row before
    const unsigned char* at = values + 4 * (k - from);
    for (size_t r = 0; r < rows; ++r, at += stride) {
      // Each row is a stream of its own: asking for its values a few lines ahead keeps the
      // rows' streams coming.
      __builtin_prefetch(at + ahead);
      const TFloats now = TFloats{} + time[r];
#pragma GCC unroll 2
      for (size_t v = 0; v < vectors; ++v) {
        const TFloats value = TLanes<lanes>::template LoadValues<bigEndian>(at + 4 * lanes * v);
        if constexpr (crossing) {
          if (dt[r] >= 0 && TLanes<lanes>::AnyThrough(s.crossings, lastValues[v], value)) {
            for (size_t q = 0; q < lanes / 4; ++q) {
              CrossFour(s.crossings, k + lanes * v + 4 * q, TLanes<lanes>::Four(lastValues[v], q),
                        TLanes<lanes>::Four(value, q), before, dt[r]);
            }
          }
        }
        lastValues[v] = value;
        TLanes<lanes>::Extremes(value, now, low[v], lowTime[v], high[v], highTime[v]);
        const TDoubles wide = TLanes<lanes>::Wide(value);
        if (forward || dt[r] > 0) integral[v] += (last[v] + wide) / 2 * dt[r];
        if constexpr (!forward) sum[v] += wide;
        last[v] = wide;
      }
      if constexpr (crossing) before = time[r];
    }
#pragma GCC unroll 2
    for (size_t v = 0; v < vectors; ++v) {
      const size_t c = k + lanes * v;
      Store(s.minimum + c, low[v]);
      Store(s.minimumTime + c, lowTime[v]);
      Store(s.maximum + c, high[v]);
      Store(s.maximumTime + c, highTime[v]);
      Store(s.integral + c, integral[v]);
      if constexpr (!forward) Store(s.sum + c, sum[v]);
      Store(s.last + c, lastValues[v]);
    }
  }
  const unsigned char* rest = values + 4 * (k - from);
  if constexpr (vectors > 1) {
    if (k + lanes <= to) {
      StepThrough<bigEndian, lanes, 1, forward, crossing>(s, k, to, rest, stride, batch);
      return;
    }
  }
  if constexpr (lanes == 8) {
    // Four more columns, of a place that ends there, by vectors of four: a list's runs of
    // items are often short (a variable dropped here and there), and one by one is slow.
    if (k + 4 <= to) {
      StepThrough<bigEndian, 4, 1, forward, crossing>(s, k, to, rest, stride, batch);
      return;
    }
  }
  for (; k < to; ++k) {
    double before = s.lastTime;
    for (size_t r = 0; r < rows; ++r) {
      const float value = LoadOne<bigEndian>(values + r * stride + 4 * (k - from));
      dt[r] > 0 ? StepOne<true, crossing>(s, k, before, time[r], dt[r], value)
                : StepOne<false, crossing>(s, k, before, time[r], dt[r], value);
      before = time[r];
    }
  }
}

template <bool bigEndian, size_t lanes>
[[gnu::always_inline]] inline void StepColumns(const TColumnState& state, size_t from, size_t to,
                                               const unsigned char* values, size_t stride,
                                               const TRowBatch& batch) {
  constexpr size_t v = lanes == 8 ? 2 : 1;
  const bool crossing = state.crossings.count > 0;
  if (batch.forward) {
    crossing
        ? StepThrough<bigEndian, lanes, v, true, true>(state, from, to, values, stride, batch)
        : StepThrough<bigEndian, lanes, v, true, false>(state, from, to, values, stride, batch);
  } else {
    crossing
        ? StepThrough<bigEndian, lanes, v, false, true>(state, from, to, values, stride, batch)
        : StepThrough<bigEndian, lanes, v, false, false>(state, from, to, values, stride, batch);
  }
}

TELK_WITH_AVX2_COPY void StepFourPlain(const TColumnState& state, size_t from, size_t to,
                                       const unsigned char* values, size_t stride,
                                       const TRowBatch& batch) {
  StepColumns<false, 4>(state, from, to, values, stride, batch);
}

TELK_WITH_AVX2_COPY void StepFourBigEndian(const TColumnState& state, size_t from, size_t to,
                                           const unsigned char* values, size_t stride,
                                           const TRowBatch& batch) {
  StepColumns<true, 4>(state, from, to, values, stride, batch);
}

#if TELK_HAS_AVX512_COPY
[[gnu::flatten]] TELK_FOR_AVX512 void StepEightPlain(const TColumnState& state, size_t from,
                                                     size_t to, const unsigned char* values,
                                                     size_t stride, const TRowBatch& batch) {
  StepColumns<false, 8>(state, from, to, values, stride, batch);
}

[[gnu::flatten]] TELK_FOR_AVX512 void StepEightBigEndian(const TColumnState& state, size_t from,
                                                         size_t to, const unsigned char* values,
                                                         size_t stride, const TRowBatch& batch) {
  StepColumns<true, 8>(state, from, to, values, stride, batch);
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512cd");
  return has;
}
#endif

std::atomic<size_t> mostAtOnce{8};

void Step(const TColumnState& state, size_t from, size_t to, const unsigned char* values,
          size_t stride, const TRowBatch& batch) {
#if TELK_HAS_AVX512_COPY
  if (mostAtOnce >= 8 && HasAvx512()) {
    return batch.bigEndian ? StepEightBigEndian(state, from, to, values, stride, batch)
                           : StepEightPlain(state, from, to, values, stride, batch);
  }
#endif
  batch.bigEndian ? StepFourBigEndian(state, from, to, values, stride, batch)
                  : StepFourPlain(state, from, to, values, stride, batch);
}

}  // namespace

void StepColumnsThrough(const TColumnState& state, size_t from, size_t to,
                        const unsigned char* values, size_t stride, const TRowBatch& batch) {
  Step(state, from, to, values, stride, batch);
}

float ValueAt(const unsigned char* at, bool bigEndian) {
  return bigEndian ? LoadOne<true>(at) : LoadOne<false>(at);
}

void LimitColumnsAtOnce(size_t most) { mostAtOnce = most; }

}  // namespace telk
