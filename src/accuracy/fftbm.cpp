#include "accuracy/fftbm.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <mutex>

namespace telk {
namespace {

// The plans of transforms of n points, made once for each n the program meets (FFTW's
// planner is not safe for threads and takes longer than the transform itself) and given back
// at the program's end; a plan is run on any arrays of FFTW's own alignment, from any thread.
class TPlans {
 public:
  TPlans() = default;
  TPlans(const TPlans&) = delete;
  TPlans& operator=(const TPlans&) = delete;
  ~TPlans() {
    for (const auto& [n, plan] : plans_) fftw_destroy_plan(plan);
  }

  fftw_plan For(size_t n) {
    const std::lock_guard held(lock_);
    fftw_plan& plan = plans_[n];
    if (plan == nullptr) {
      std::unique_ptr<double, decltype(&fftw_free)> in(fftw_alloc_real(n), &fftw_free);
      std::unique_ptr<fftw_complex, decltype(&fftw_free)> out(fftw_alloc_complex(n / 2 + 1),
                                                              &fftw_free);
      plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in.get(), out.get(), FFTW_ESTIMATE);
    }
    return plan;
  }

 private:
  std::mutex lock_;
  std::map<size_t, fftw_plan> plans_;
};

fftw_plan PlanFor(size_t n) {
  static TPlans plans;
  return plans.For(n);
}

// The magnitudes of the transform of a real signal, at n = 0 … N/2.
std::vector<double> Magnitudes(const std::vector<double>& signal) {
  const size_t n = signal.size();
  const size_t bins = n / 2 + 1;
  std::unique_ptr<double, decltype(&fftw_free)> in(fftw_alloc_real(n), &fftw_free);
  std::unique_ptr<fftw_complex, decltype(&fftw_free)> out(fftw_alloc_complex(bins), &fftw_free);
  std::copy(signal.begin(), signal.end(), in.get());
  fftw_execute_dft_r2c(PlanFor(n), in.get(), out.get());
  std::vector<double> magnitudes(bins);
  for (size_t k = 0; k < bins; ++k) magnitudes[k] = std::hypot(out.get()[k][0], out.get()[k][1]);
  return magnitudes;
}

}  // namespace

bool IsPowerOfTwo(size_t n) { return n >= 2 && (n & (n - 1)) == 0; }

std::optional<TSpectralFigures> SpectralFigures(const std::vector<double>& calculation,
                                                const std::vector<double>& measurement,
                                                double duration, std::optional<double> cutoff) {
  std::vector<double> difference(calculation.size());
  for (size_t k = 0; k < difference.size(); ++k) difference[k] = calculation[k] - measurement[k];
  std::vector<double> error = Magnitudes(difference);
  const std::vector<double> reference = Magnitudes(measurement);
  // A bin at the transform's rounding (a millionth of a millionth of the largest) is no part
  // of the difference: a constant difference has a WF of 0, not of its rounding.
  const double largest = *std::max_element(error.begin(), error.end());
  for (double& magnitude : error) {
    if (magnitude < 1e-12 * largest) magnitude = 0;
  }
  double errorSum = 0, referenceSum = 0, weighted = 0;
  for (size_t k = 0; k < error.size(); ++k) {
    const double frequency = static_cast<double>(k) / duration;
    if (cutoff && frequency > *cutoff) break;
    errorSum += error[k];
    referenceSum += reference[k];
    weighted += error[k] * frequency;
  }
  if (!(referenceSum > 0)) return std::nullopt;
  return TSpectralFigures{errorSum / referenceSum, errorSum > 0 ? weighted / errorSum : 0.0};
}

}  // namespace telk
