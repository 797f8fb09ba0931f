// The kind of picture a file name asks for. No Qt: the command line is checked with it before
// anything is drawn.
#pragma once

#include <optional>
#include <string>

namespace lumaq {

enum class ChartFormat { kSvg, kPng, kPdf };

// The format a file name asks for by its extension, ".svg", ".png" or ".pdf" in any case;
// nullopt for any other name.
std::optional<ChartFormat> ChartFormatForPath(const std::string& path);

// Whether the name ends in ".html" or ".htm", in any case.
bool IsHtmlPath(const std::string& path);

}  // namespace lumaq
