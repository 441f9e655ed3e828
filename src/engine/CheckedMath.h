#pragma once
// Arithmetic of the sizing equations that reports its faults as failures instead of carrying
// an infinity or a NaN into a result: each step checks its own outcome, so nothing depends on
// the state of the processor's floating-point traps.
#include <cmath>

#include "platform/model/AppError.h"

namespace engine {

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// The value of an operation on finite operands, or the failure it stands for: a NaN comes only
// from an invalid operation, an infinity from finite operands is an overflow.
inline double Checked(double r) {
  if (std::isnan(r)) throw platform::AppError(kInvalidOperation);
  if (std::isinf(r)) throw platform::AppError(kOverflow);
  return r;
}

inline double CheckedMul(double a, double b) {
  return Checked(a * b);
}

// 0 / 0 has no value at all, so it is an invalid operation rather than a division by zero.
inline double CheckedDiv(double a, double b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) throw platform::AppError(kInvalidOperation);
    throw platform::AppError(kDivisionByZero);
  }
  return Checked(a / b);
}

inline double CheckedSqrt(double x) {
  if (std::isnan(x) || x < 0) throw platform::AppError(kInvalidOperation);
  return Checked(std::sqrt(x));
}

}  // namespace engine
