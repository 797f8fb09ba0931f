// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of picture a file name asks for. No Qt: the command line is checked with it before
// anything is drawn.
#pragma once

#include <optional>
#include <string>

namespace lumaq {

enum class ChartFormat { kSvg, kPng };

// The format a file name asks for by its extension, ".svg" or ".png" in any case; nullopt for
// any other name.
std::optional<ChartFormat> ChartFormatForPath(const std::string& path);

// Whether the name ends in ".html" or ".htm", in any case.
bool IsHtmlPath(const std::string& path);

}  // namespace lumaq
