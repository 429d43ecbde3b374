#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace telk {

// The accuracy of a calculation against a measurement by the spectrum of their difference
// (the FFT-based method): with ΔF = calc − exp and the discrete Fourier transforms of the
// resampled signals, over the frequencies f_n = n / duration, n = 0 … N/2 (those up to the
// cut-off when one is given),
//   AA = Σ |ΔF̃(f_n)| / Σ |F̃_exp(f_n)|    (the average amplitude)
//   WF = Σ |ΔF̃(f_n)|·f_n / Σ |ΔF̃(f_n)|   (the weighted frequency, Hz; 0 when ΔF is zero)
struct TSpectralFigures {
  double aa = 0;
  double wf = 0;
};

// The figures of two signals of the same N points (a power of two) over `duration` seconds.
// Nothing when the measurement's spectrum sums to zero (AA would be infinite). The transform
// is FFTW's.
std::optional<TSpectralFigures> SpectralFigures(const std::vector<double>& calculation,
                                                const std::vector<double>& measurement,
                                                double duration,
                                                std::optional<double> cutoff = std::nullopt);

// Whether n is a power of two of at least 2.
bool IsPowerOfTwo(size_t n);

}  // namespace telk
