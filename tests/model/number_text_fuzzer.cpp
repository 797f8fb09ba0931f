// libFuzzer target: any bytes into both parsers, and the first ten bytes as an 80-bit pattern
// into FormatGeneral3. Only EOverflow may leave ParseReal; every text must be well formed.
#include <cstdint>
#include <cstdlib>  // abort
#include <cstring>
#include <string>
#include <string_view>

#include "model/general3_text.h"
#include "model/long_double_bits.h"
#include "model/number_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumaq::InitFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lumaq::ParseInteger(text);
  try {
    lumaq::ParseReal(text);
  } catch (const lumaq::EOverflow&) {
  }
  if (size >= 10) {
    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&significand, data, sizeof significand);
    std::memcpy(&sign_exponent, data + 8, sizeof sign_exponent);
    const long double value = FromBits(sign_exponent, significand);
    for (const char separator : {'.', ','}) {
      lumaq::SetDecimalSeparator(separator);
      if (!IsGeneral3Text(lumaq::FormatGeneral3(value), separator)) std::abort();
    }
  }
  return 0;
}
