// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/notes_text.h"

namespace lumaq {

// Builds the 56 lines once, on the first call, as a function-local static, and gives every caller
// a reference to that same array, so the pointers stay valid for the life of the program. A long
// line is written as two adjacent string literals, which the compiler joins into one element. A
// source line break inside an entry is therefore not a break in the text, and it is entries, not
// source lines, that add up to kNotesLines. The blanks left at the ends of lines are kept as
// written. The notes window joins the lines with newlines and lets its editor rewrap them.
const std::array<const char*, kNotesLines>& NotesLines() {
  // Blanks at the ends of lines are part of the text.
  static const std::array<const char*, kNotesLines> lines = {
      "",
      "                                                     Selkarn Population Growth Model",
      "",
      "AIM",
      "",
      "To provide an easy tool for examining the effects on population growth of selkarns ",
      "(Velmora velmora) of different values for various relevant parameters.",
      "",
      "",
      "STRUCTURE",
      "",
      "Only the population of females is modelled.",
      "A number in each age class is set, and in each year the simulation is run each individual "
      "survives or",
      "dies depending on the risks set for natural and additional mortality for the age class.",
      "Mortalities are combined (Probability of survival = (1-Natural prob of death)*(1-Added prob "
      "of death) so ",
      "70% natural and 30% added mortality gives a 79% combined mortality risk)",
      "The year classes are the same as common usage for humans.",
      "Births are assumed to occur on the mother's birthday. Mortality is 'allocated' before "
      "births, so offspring ",
      "that might have occurred to females that die, and have reached the age of 1, are also lost.",
      "",
      "",
      "INSTRUCTIONS",
      "",
      "Data can be loaded from file or entered directly into the table. Mortality and birth "
      "probabilities are as ",
      "percentages and are rounded to 1 decimal place before use.",
      "Simulations can be run one year at a time, by setting years and trials to 1 and clicking on "
      "RUN ",
      "repeatedly. You cannot then return to your starting values unless you saved them as an "
      "*.lmq file ",
      "using the Save button. ",
      "If you change your values along the way by editing numbers in the table, or even if you "
      "click on the table, ",
      "the year and growth counters will be reset to zero.",
      "If Trials is set to more than 1 you get your start data back at the end of the run, but you "
      "cannot change ",
      "them during the run.",
      "",
      "To get an accurate MEAN for the one year effect of a set of values, set trials to some "
      "large number and ",
      "set runs to 1, then click the Run button.",
      "",
      "To get an estimate of likely change over N years, or of extinction risk, set years to N and "
      "try setting trials ",
      "to 2 to see how fast it runs. Then choose a large number of trials to get higher accuracy.",
      "",
      "VARIANCE is meaningful when many trials of 1 year are run. Over a sequence of years the "
      "variance ",
      "changes as the population size and structure changes.",
      "",
      "EXTINCTIONS . . . are underestimated because it is assumed that there will always be males "
      "available, ",
      "when in fact the male population might go extinct first. Various other effects, outside the "
      "scope of this ",
      "model, contribute to extinctions.",
      "",
      "DENSITY DEPENDENCE . . . has not been included in this model, although it is the major "
      "regulator of ",
      "population size in many circumstances. The reason for this omission is that almost nothing "
      "is known ",
      "about its operation in selkarns, and it is not relevant to the survival of very depleted "
      "populations. ",
      "Long runs of growth are unrealistic and life tables from studies of other species that are "
      "at levels where ",
      "density constraints are operating will differ greatly from those of depleted populations.",
      "",
      "UNINSTALL    Delete LUMAQ.EXE and any *.lmq files. Nothing else is generated or modified on "
      "your ",
      "computer!",
      "",
      "COMMENTS ... are very welcome. Email to lumaq@example.org",
  };
  // An entry added or removed here means changing kNotesLines in the header too. More initialisers
  // than that count fail to compile, and fewer leave the last elements of the array as null
  // pointers. The combined-mortality example in the text follows from its formula: (1-0.7)*(1-0.3)
  // = 0.21 survival, so a 79% risk of death.
  return lines;
}

}  // namespace lumaq
