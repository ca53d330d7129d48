#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

char SetSeparator = 0;

// A separator must not be mistaken for a part of the number or of the line.
bool UsableSeparator(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u <= ' ' || u == 0x7f) return false;
  if (c >= '0' && c <= '9') return false;
  return c != '-' && c != '+' && c != 'E' && c != 'e';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i > start;
}

constexpr int KeptDigits = 15;
constexpr int ConvertedDigits = 18;

// The largest 15-digit value in the 64-bit range, 1.79769313486231E308: the largest value
// (1.7976931348623157E308) rounded to 15 digits would be 1.79769313486232E308, which is out
// of range and would not read back.
constexpr char TopDigits[] = "179769313486231";
constexpr int TopExponent = 308;

}  // namespace

char DecimalSeparator() {
  if (SetSeparator != 0) return SetSeparator;
  const std::lconv* conv = std::localeconv();
  if (conv != nullptr && conv->decimal_point != nullptr) {
    const char* point = conv->decimal_point;
    if (point[0] != '\0' && point[1] == '\0' && UsableSeparator(point[0])) return point[0];
  }
  return '.';
}

void SetDecimalSeparator(char separator) {
  SetSeparator = (separator != 0 && UsableSeparator(separator)) ? separator : 0;
}

std::string FormatNumber(double value, char separator) {
  // Whatever is written must read back: a NaN is written as 0, infinities as the largest
  // value.
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
  if (value == 0) return "0";

  // 18 significant digits first, then 15 of those with halves rounded up (a double rounding
  // the writer keeps on purpose): 2^-22 = 2.384185791015625E-7 gives 2.38418579101563E-7.
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, std::fabs(value),
                                               std::chars_format::scientific, ConvertedDigits - 1);
  char digits[ConvertedDigits];
  int count = 0;
  const char* p = text;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p) && count < ConvertedDigits) digits[count++] = *p;
  }
  int exponent = 0;
  if (p < r.ptr) {
    ++p;  // 'e'
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::from_chars(p, r.ptr, exponent);
    if (negative) exponent = -exponent;
  }

  if (digits[KeptDigits] >= '5') {
    int i = KeptDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {  // 999...9 became 1000...0
      digits[0] = '1';
      ++exponent;
    }
  }
  if (exponent > TopExponent ||
      (exponent == TopExponent && std::string_view(digits, KeptDigits) > TopDigits)) {
    std::copy(TopDigits, TopDigits + KeptDigits, digits);
    exponent = TopExponent;
  }
  int n = KeptDigits;
  while (n > 1 && digits[n - 1] == '0') --n;

  std::string out;
  if (value < 0) out += '-';
  if (exponent >= -4 && exponent < KeptDigits) {
    if (exponent >= 0) {
      const int whole = exponent + 1;
      for (int i = 0; i < whole; ++i) out += i < n ? digits[i] : '0';
      if (n > whole) {
        out += separator;
        out.append(digits + whole, digits + n);
      }
    } else {
      out += '0';
      out += separator;
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits, digits + n);
    }
  } else {
    out += digits[0];
    if (n > 1) {
      out += separator;
      out.append(digits + 1, digits + n);
    }
    out += 'E';
    if (exponent < 0) out += '-';
    out += std::to_string(std::abs(exponent));
  }
  return out;
}

bool ParseNumber(std::string_view text, char separator, double& value) {
  std::string plain;  // the same number with '.' and 'e', for from_chars
  plain.reserve(text.size());
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (!SkipDigits(text, i)) return false;
  if (i < text.size() && text[i] == separator) {
    ++i;
    if (!SkipDigits(text, i)) return false;
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    if (!SkipDigits(text, i)) return false;
  }
  if (i != text.size()) return false;

  for (const char c : text) plain += c == separator ? '.' : c == 'E' ? 'e' : c;
  double parsed = 0;
  const std::from_chars_result r =
      std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return false;
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseInteger(std::string_view text, int32_t& value) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (!SkipDigits(text, i) || i != text.size()) return false;
  int32_t parsed = 0;
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}
