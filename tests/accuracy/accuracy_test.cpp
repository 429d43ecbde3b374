#include "accuracy/accuracy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "accuracy/fftbm.h"
#include "accuracy/resample.h"
#include "shell/error.h"

namespace telk {
namespace {

constexpr double kPi = std::numbers::pi;

TCurve Curve(const std::vector<double>& x, const std::vector<double>& y) {
  TCurve curve;
  for (size_t k = 0; k < x.size(); ++k) AddPoint(curve, x[k], y[k]);
  return curve;
}

// A history with a record at each of the N resampling points of [0, td] and one at td.
TCurve Sampled(double td, size_t n, double (*f)(double t, double td)) {
  TCurve curve;
  for (size_t k = 0; k <= n; ++k) {
    const double t = td * static_cast<double>(k) / static_cast<double>(n);
    AddPoint(curve, t, f(t, td));
  }
  return curve;
}

// The figures by their definition, with the transform summed term by term.
TSpectralFigures ByDefinition(const std::vector<double>& calc, const std::vector<double>& exp,
                              double duration) {
  const size_t n = calc.size();
  double error = 0, reference = 0, weighted = 0;
  for (size_t f = 0; f <= n / 2; ++f) {
    std::complex<double> d = 0, e = 0;
    for (size_t k = 0; k < n; ++k) {
      const std::complex<double> turn = std::polar(1.0, -2 * kPi * f * k / n);
      d += (calc[k] - exp[k]) * turn;
      e += exp[k] * turn;
    }
    error += std::abs(d);
    reference += std::abs(e);
    weighted += std::abs(d) * f / duration;
  }
  return {error / reference, error > 0 ? weighted / error : 0};
}

TEST(Accuracy, TheWorkedExamples) {
  TAccuracySettings settings;
  settings.points = 256;
  const TCurve exp = Sampled(100, 256, [](double, double) { return 1.0; });
  const TVariableAccuracy constant =
      VariableAccuracy("x 1", Sampled(100, 256, [](double, double) { return 1.1; }), exp, settings);
  EXPECT_NEAR(constant.figures.aa, 0.1, 1e-12);
  EXPECT_NEAR(constant.figures.wf, 0, 1e-12);
  EXPECT_EQ(constant.from, 0);
  EXPECT_EQ(constant.to, 100);
  const TVariableAccuracy sine = VariableAccuracy(
      "x 1",
      Sampled(100, 256,
              [](double t, double td) { return 1 + 0.2 * std::sin(2 * kPi * 4 * t / td); }),
      exp, settings);
  EXPECT_NEAR(sine.figures.aa, 0.1, 1e-12);
  EXPECT_NEAR(sine.figures.wf, 0.04, 1e-12);
  // The same calculation against itself: no error at all.
  const TVariableAccuracy same = VariableAccuracy("x 1", exp, exp, settings);
  EXPECT_EQ(same.figures.aa, 0);
  EXPECT_EQ(same.figures.wf, 0);
}

TEST(Accuracy, ARampWithAndWithoutTheMirror) {
  // ΔF_k = k/N: |ΔF̃_0| = (N−1)/2 and |ΔF̃_n| = 1/(2 sin(πn/N)); the measurement 1 gives N.
  const size_t n = 64;
  const double td = 32;
  TAccuracySettings settings;
  settings.points = n;
  settings.mirror = true;
  const TCurve exp = Sampled(td, n, [](double, double) { return 1.0; });
  const TCurve ramp = Sampled(td, n, [](double t, double span) { return 1 + t / span; });
  const TVariableAccuracy found = VariableAccuracy("x 1", ramp, exp, settings);
  double error = (n - 1) / 2.0, weighted = 0;
  for (size_t f = 1; f <= n / 2; ++f) {
    const double magnitude = 1 / (2 * std::sin(kPi * f / n));
    error += magnitude;
    weighted += magnitude * f / td;
  }
  EXPECT_NEAR(found.figures.aa, error / n, 1e-12);
  EXPECT_NEAR(found.figures.wf, weighted / error, 1e-12);
  // The mirror: the ramp and back, 2N points over 2·Td, against the sums term by term.
  std::vector<double> calc, one(2 * n, 1.0);
  for (size_t k = 0; k < n; ++k) calc.push_back(1 + static_cast<double>(k) / n);
  calc.insert(calc.end(), calc.rbegin(), calc.rend());
  const TSpectralFigures mirrored = ByDefinition(calc, one, 2 * td);
  ASSERT_TRUE(found.mirrored);
  EXPECT_NEAR(found.mirrored->aa, mirrored.aa, 1e-12);
  EXPECT_NEAR(found.mirrored->wf, mirrored.wf, 1e-12);
  EXPECT_LT(found.mirrored->wf, found.figures.wf);  // no jump at the edges to spread
}

TEST(Accuracy, ResamplingBetweenRecordsAndAcrossARestart) {
  // Between records: linear. The restart at 6 s holds from its time on.
  const TCurve written = Curve({0, 4, 8, 6, 7, 10}, {0, 40, 80, 100, 100, 100});
  const TCurve history = LatestHistory(written);
  EXPECT_EQ(history.x, (std::vector<double>{0, 4, 6, 7, 10}));
  EXPECT_EQ(Resample(history, 0, 10, 5), (std::vector<double>{0, 20, 40, 100, 100}));
  // A record at the same time as the one before: the later holds.
  EXPECT_EQ(LatestHistory(Curve({0, 1, 1}, {5, 6, 7})).y, (std::vector<double>{5, 7}));
  // The rows kept, found from the times alone, are the points the history keeps; a time
  // that is not a number is left out.
  const std::vector<float> times = {0, 4, 8, NAN, 6, 7, 7, 10, 2, 3};
  const std::vector<float> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const TCurve latest = LatestHistory(times, values);
  std::vector<double> x, y;
  for (const size_t row : LatestRows(times)) {
    x.push_back(times[row]);
    y.push_back(values[row]);
  }
  EXPECT_EQ(x, latest.x);
  EXPECT_EQ(y, latest.y);
  EXPECT_EQ(latest.x, (std::vector<double>{0, 2, 3}));
  EXPECT_TRUE(AllFinite(values));
  EXPECT_FALSE(AllFinite(times));
}

TEST(Accuracy, TheWindowAndTheCutOff) {
  TAccuracySettings settings;
  settings.points = 256;
  const TCurve exp = Sampled(200, 512, [](double, double) { return 1.0; });
  // A sine of 4 periods in 100 s, over 0…200 s; the window 50…150 s holds 4 periods too.
  const TCurve calc =
      Sampled(200, 512, [](double t, double) { return 1 + 0.2 * std::sin(2 * kPi * 4 * t / 100); });
  settings.from = 50;
  settings.to = 150;
  const TVariableAccuracy windowed = VariableAccuracy("x 1", calc, exp, settings);
  EXPECT_NEAR(windowed.figures.aa, 0.1, 1e-12);
  EXPECT_NEAR(windowed.figures.wf, 0.04, 1e-12);
  // Frequencies above 0.03 Hz left out: the difference is not seen (what is left is
  // rounding, and its weighted frequency is under the cut-off).
  settings.cutoff = 0.03;
  const TVariableAccuracy cut = VariableAccuracy("x 1", calc, exp, settings);
  EXPECT_NEAR(cut.figures.aa, 0, 1e-12);
  EXPECT_LE(cut.figures.wf, 0.03);
  // A cut-off above the sine's frequency keeps it.
  settings.cutoff = 0.04;
  EXPECT_NEAR(VariableAccuracy("x 1", calc, exp, settings).figures.aa, 0.1, 1e-12);
}

TEST(Accuracy, WhatCannotBeJudgedIsNamed) {
  TAccuracySettings settings;
  settings.points = 16;
  const TCurve calc = Curve({0, 100}, {1, 2});
  struct Case {
    TCurve measurement;
    std::optional<double> from, to;
    std::string words;
  } cases[] = {
      {Curve({0, 50}, {1, 1}), 0, 100, "p 1: измерение 0…50 s не охватывает окно 0…100 s"},
      {Curve({0, 100}, {0, 0}), {}, {}, "p 1: спектр измерения в окне - нули"},
      {Curve({200, 300}, {1, 1}), {}, {}, "p 1: окно 200…100 s пусто"},
      {Curve({0, 300}, {1, 1}), 50, 200, "p 1: расчёт 0…100 s не охватывает окно 50…200 s"},
  };
  for (const Case& c : cases) {
    settings.from = c.from;
    settings.to = c.to;
    try {
      VariableAccuracy("p 1", calc, c.measurement, settings);
      ADD_FAILURE() << c.words;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
    }
  }
}

TEST(Accuracy, WeightsAreNormalisedAndEveryVariableNeedsOne) {
  const auto weights = ReadWeights({"переменная,вес", "p 1,3", "p 2, 1", ""}, "w.csv");
  EXPECT_EQ(NormalisedWeights({"p 1", "p 2"}, &weights), (std::vector<double>{0.75, 0.25}));
  EXPECT_EQ(NormalisedWeights({"p 1", "p 2"}, nullptr), (std::vector<double>{0.5, 0.5}));
  EXPECT_DOUBLE_EQ(TotalAccuracy({0.75, 0.25}, {0.1, 0.5}), 0.2);
  EXPECT_THROW(NormalisedWeights({"p 3"}, &weights), Error);
  EXPECT_THROW(ReadWeights({"p 1,-1"}, "w.csv"), Error);
  EXPECT_THROW(ReadWeights({"v,w", "p 1,много"}, "w.csv"), Error);
}

TEST(Accuracy, PowersOfTwo) {
  EXPECT_TRUE(IsPowerOfTwo(2));
  EXPECT_TRUE(IsPowerOfTwo(1024));
  EXPECT_FALSE(IsPowerOfTwo(0));
  EXPECT_FALSE(IsPowerOfTwo(1));
  EXPECT_FALSE(IsPowerOfTwo(1000));
}

}  // namespace
}  // namespace telk
