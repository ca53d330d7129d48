// Numbers as parameter files hold them.
//
// The writer's general format: at most 15 significant digits, trailing zeros dropped, no
// separator for whole numbers; plain notation when the rounded magnitude is at least 0.0001
// and below 1e15 (2, 0.05, 127, -1.75), otherwise one digit before the separator, the letter
// E, a minus for negative exponents only and no leading zeros (1E-20, 2.5E15); zero is "0".
// The decimal separator is the user's (LC_NUMERIC), or the one the window set.
//
// The parsers accept exactly these forms and nothing else: no blanks, no plus signs, no
// lower-case e, no nan, inf or hex; integers only within 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The separator numbers are written and read with: the one set by SetDecimalSeparator, or,
// when none is set, the C library's current LC_NUMERIC decimal point ('.' when that is not a
// single usable character).
char DecimalSeparator();
// Sets the separator; 0 goes back to following LC_NUMERIC.
void SetDecimalSeparator(char separator);

// `value` in the writer's general format with `separator` as decimal separator. Every text
// it gives reads back with ParseNumber: values whose 15 digits would round past the largest
// 64-bit value are written as 1.79769313486231E308 (with their sign), infinities too, and a
// NaN as 0.
std::string FormatNumber(double value, char separator);

// Optional minus, digits, optionally the separator and digits, optionally E, an optional
// minus and digits; the value must be finite. On false `value` is unchanged.
bool ParseNumber(std::string_view text, char separator, double& value);

// Optional minus and decimal digits, within the 32-bit range. On false `value` is unchanged.
bool ParseInteger(std::string_view text, int32_t& value);
