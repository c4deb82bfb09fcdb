/*
 * Computes the ideal response of text filters straight from their biquad transfer functions.
 * Design turns type, frequency, Q and gain into coefficients, and the response is the magnitude of
 * their polynomial ratio at one point of the unit circle, in dB. A list is treated as a series
 * chain, so its dB values add up. Coefficients are rebuilt at each call; no state is kept.
 */
#include "eq/cookbook.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "core/value_scales.h"

namespace kdsp::eq {
namespace {

// Not normalised to a0 = 1; the response divides the two polynomials, so a common factor cancels.
struct Coefficients {
    double b0, b1, b2, a0, a1, a2;
};

// The shelves' 2 sqrt(A) alpha term and the others, as the cookbook writes them.
Coefficients Design(const TextFilter& f) {
    const double w = 2.0 * std::numbers::pi * f.hz / kSampleRateHz;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * CookbookQ(f));
    // The divisor is 40 because a is the square root of the linear gain: a peak reaches a * a at
    // its centre. For +6 dB, a is about 1.413 and its square 1.995.
    const double a = std::pow(10.0, f.gainDb / 40.0);
    const double shelf = 2.0 * std::sqrt(a) * alpha;
    switch (f.type) {
        case TextType::Peak:
            return {1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a};
        case TextType::LowShelf:
            return {a * ((a + 1) - (a - 1) * c + shelf), 2 * a * ((a - 1) - (a + 1) * c),
                    a * ((a + 1) - (a - 1) * c - shelf), (a + 1) + (a - 1) * c + shelf,
                    -2 * ((a - 1) + (a + 1) * c),        (a + 1) + (a - 1) * c - shelf};
        case TextType::HighShelf:
            return {a * ((a + 1) + (a - 1) * c + shelf), -2 * a * ((a - 1) + (a + 1) * c),
                    a * ((a + 1) + (a - 1) * c - shelf), (a + 1) - (a - 1) * c + shelf,
                    2 * ((a - 1) - (a + 1) * c),         (a + 1) - (a - 1) * c - shelf};
        case TextType::LowPass:
            return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        case TextType::HighPass:
            return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        case TextType::Notch:
            return {1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha};
        case TextType::BandPass:
            return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
        case TextType::AllPass:
            return {1 - alpha, -2 * c, 1 + alpha, 1 + alpha, -2 * c, 1 - alpha};
    }
    return {1, 0, 0, 1, 0, 0};
}

}  // namespace

double CookbookResponseDb(const TextFilter& filter, double hz) {
    if (!filter.on) return 0.0;
    const Coefficients k = Design(filter);
    // One sample of delay at hz; at 12 kHz this is a turn of -90 degrees.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / kSampleRateHz);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> h = (k.b0 + k.b1 * z1 + k.b2 * z2) / (k.a0 + k.a1 * z1 + k.a2 * z2);
    // A zero exactly at hz, as at a notch's centre, can give minus infinity, which also carries
    // through the list's sum.
    return 20.0 * std::log10(std::abs(h));
}

double CookbookResponseDb(std::span<const TextFilter> filters, double hz) {
    double sum = 0.0;
    for (const TextFilter& f : filters) sum += CookbookResponseDb(f, hz);
    return sum;
}

}  // namespace kdsp::eq
