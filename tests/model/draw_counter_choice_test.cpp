// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_counter_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace lumaq {
namespace {

bool All(DrawCounter) { return true; }
bool NoAvx512(DrawCounter c) { return c != DrawCounter::Avx512; }
bool PortableOnly(DrawCounter c) { return c == DrawCounter::Portable; }

// What LUMAQ_COUNTER chooses on processors with every counter, without AVX-512, and with the
// portable loop only: the counter named where it runs, the fastest where none is named, and a
// refusal naming what the processor has where it lacks the one named or the name is not a
// counter's.
TEST(ChooseCounterTest, NamedCountersWhereTheyRunAndRefusalsElsewhere) {
  const struct {
    const char* value;
    bool (*available)(DrawCounter);
    DrawCounter counter;
    const char* refusal;  // empty: none
  } cases[] = {
      {nullptr, All, DrawCounter::Avx512, ""},
      {"", All, DrawCounter::Avx512, ""},
      {nullptr, NoAvx512, DrawCounter::Avx2, ""},
      {nullptr, PortableOnly, DrawCounter::Portable, ""},
      {"portable", All, DrawCounter::Portable, ""},
      {"avx2", All, DrawCounter::Avx2, ""},
      {"avx512", All, DrawCounter::Avx512, ""},
      {"portable", PortableOnly, DrawCounter::Portable, ""},
      {"avx2", NoAvx512, DrawCounter::Avx2, ""},
      {"avx512", NoAvx512, DrawCounter::Avx2,
       "LUMAQ_COUNTER=avx512: this processor (or this build) lacks the AVX-512 counter; it has "
       "portable, avx2"},
      {"avx2", PortableOnly, DrawCounter::Portable,
       "LUMAQ_COUNTER=avx2: this processor (or this build) lacks the AVX2 counter; it has "
       "portable"},
      {"AVX512", All, DrawCounter::Avx512,
       "LUMAQ_COUNTER=AVX512: no such counter; the counters are portable, avx2 and avx512"},
      {"sse", NoAvx512, DrawCounter::Avx2,
       "LUMAQ_COUNTER=sse: no such counter; the counters are portable, avx2 and avx512"},
      {" avx2", All, DrawCounter::Avx512,
       "LUMAQ_COUNTER= avx2: no such counter; the counters are portable, avx2 and avx512"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << (c.value ? c.value : "(unset)"));
    const CounterChoice choice = ChooseCounter(c.value, c.available);
    EXPECT_EQ(choice.Counter, c.counter);
    EXPECT_EQ(choice.Refusal, c.refusal);
  }
}

}  // namespace
}  // namespace lumaq
