#pragma once
// Measures of recorded sound (interleaved stereo floats): levels in dBFS, the loudest
// sample, and the fundamental of a pitched stretch.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace gravelon::testing::sound {

// RMS of both channels over frames [from, to), in dBFS (a full-scale sine is -3).
inline float RmsDb(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = 2 * from; i < 2 * to && i < stereo.size(); ++i)
    sum += static_cast<double>(stereo[i]) * stereo[i];
  const double n = 2.0 * static_cast<double>(to > from ? to - from : 1);
  return static_cast<float>(10 * std::log10(sum / n + 1e-20));
}

// The same for one channel: 0 left, 1 right.
inline float ChannelRmsDb(const std::vector<float>& stereo, int channel, std::size_t from,
                          std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to && 2 * i + 1 < stereo.size(); ++i) {
    const double x = stereo[2 * i + static_cast<std::size_t>(channel)];
    sum += x * x;
  }
  return static_cast<float>(
      10 * std::log10(sum / static_cast<double>(to > from ? to - from : 1) + 1e-20));
}

inline float Peak(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = 2 * from; i < 2 * to && i < stereo.size(); ++i)
    peak = std::max(peak, std::abs(stereo[i]));
  return peak;
}

// The fundamental (Hz) of mono samples: the shortest period whose normalised
// autocorrelation comes near the strongest one, between 12 and 1000 Hz; 0 when
// nothing repeats. The top is taken off first (a one-pole at about 1.5 kHz): the
// pitch lives low, and noise up there only blurs it.
inline float Fundamental(const std::vector<float>& mono, int rate) {
  const std::size_t frames = mono.size();
  std::vector<double> x(frames, 0.0);
  double mean = 0, low = 0;
  const double a = 1 - std::exp(-2 * 3.14159265 * 1500 / rate);
  for (std::size_t i = 0; i < frames; ++i) {
    low += (mono[i] - low) * a;
    x[i] = low;
    mean += low;
  }
  mean /= static_cast<double>(std::max<std::size_t>(frames, 1));
  for (double& v : x) v -= mean;
  const auto shortest = static_cast<std::size_t>(rate / 1000);
  const auto longest = std::min(frames / 2, static_cast<std::size_t>(rate / 12));
  if (longest <= shortest + 2) return 0;
  std::vector<double> r(longest + 1, 0.0);
  double best = 0;
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i + lag < frames; ++i) {
      xy += x[i] * x[i + lag];
      xx += x[i] * x[i];
      yy += x[i + lag] * x[i + lag];
    }
    r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    best = std::max(best, r[lag]);
  }
  if (best < 0.3) return 0;
  for (std::size_t lag = shortest + 1; lag < longest; ++lag)
    if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      // Between samples: the peak of the parabola through the three.
      const double d = r[lag - 1] - 2 * r[lag] + r[lag + 1];
      const double shift = d < 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / d : 0;
      return static_cast<float>(rate / (static_cast<double>(lag) + shift));
    }
  return 0;
}

// The same of `frames` stereo frames from `from`, both channels together.
inline float Fundamental(const std::vector<float>& stereo, std::size_t from, std::size_t frames,
                         int rate) {
  std::vector<float> mono;
  for (std::size_t i = from; i < from + frames && 2 * i + 1 < stereo.size(); ++i)
    mono.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
  return Fundamental(mono, rate);
}

}  // namespace gravelon::testing::sound
