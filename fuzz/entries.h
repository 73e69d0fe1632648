#pragma once

// The entry functions of the fuzz targets. Each takes one input as bytes, must never crash, hang
// or trip a sanitizer, and aborts with a message when a property it checks does not hold. The
// libFuzzer targets and the regression driver of the normal build call the same functions.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// .prt and .fr3: a file that loads is saved, loaded again and saved again: the same model both
// times, the same bytes both times. The settings of its charts are read.
void prtRoundTrip(const std::uint8_t* data, std::size_t size);
void fr3RoundTrip(const std::uint8_t* data, std::size_t size);

// A text with bracketed expressions, compiled and printed over a small data set; display
// formats and masks applied to its values.
void expression(const std::uint8_t* data, std::size_t size);

// A filter expression parsed and matched against a few rows of every field type.
void filter(const std::uint8_t* data, std::size_t size);

// The entry of a target by name ("prt", "fr3", "expression", "filter"); null when unknown.
using Entry = void (*)(const std::uint8_t*, std::size_t);
Entry entryNamed(const char* name);

} // namespace fuzz
