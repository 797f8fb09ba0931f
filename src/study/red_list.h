// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The IUCN Red List's criterion E from a run: the probability of extinction within three
// horizons set by the generation length G, against the thresholds of the three categories of
// threat:
//   Critically Endangered  at least 50 % within max(10 years, 3 G), at most 100 years
//   Endangered             at least 20 % within max(20 years, 5 G), at most 100 years
//   Vulnerable             at least 10 % within 100 years
// otherwise not threatened under criterion E. One run of 100 years serves all three.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/run_recorder.h"
#include "study/run_summary.h"

namespace lumaq {

// The longest horizon, and so the years a run needs.
inline constexpr std::int32_t kRedListYears = 100;

// The three horizons for a generation length of `generation_length` years (> 0), their
// probabilities not yet filled in.
std::vector<RedListHorizon> RedListHorizons(double generation_length);

// The most severe category whose horizon's probability (probabilities[i] for horizons[i])
// reaches its threshold.
RedListCategory RedListCategoryOf(const std::vector<RedListHorizon>& horizons,
                                  const std::vector<double>& probabilities);

// Criterion E on the recorded press (press: its number from 1), whose trials must have run at
// least kRedListYears years; none when no trial ended.
std::optional<RedListAssessment> AssessRedList(const PressRecord& record, std::int32_t press,
                                               double generation_length, bool given);

// "Critically Endangered", ..., "not threatened under criterion E".
std::string RedListCategoryName(RedListCategory category);
// "CR", "EN", "VU" or "not threatened", as the summary JSON holds it.
std::string RedListCategoryCode(RedListCategory category);

// The assessment as the summary's "red_list" object:
// {"criterion": "E", "generation_length", "generation_length_from": "analysis" or "given",
//  "press", "trials", "horizons": [{"category", "threshold", "years", "whole_years",
//  "extinction_probability": {"estimate", "ci95_low", "ci95_high"}}, ...], "category",
//  "category_at_ci95_low", "category_at_ci95_high"}
std::string RedListJson(const RedListAssessment& assessment);

// The lines lumaq-batch prints after the results.
std::string RedListText(const RedListAssessment& assessment);

}  // namespace lumaq
