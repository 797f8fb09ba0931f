// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chart_format.h"

#include <algorithm>
#include <cctype>

namespace lumaq {

namespace {

// The extension after the last "." of the file's own name, in lower case; "" when none.
std::string Extension(const std::string& path) {
  const auto dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

std::optional<ChartFormat> ChartFormatForPath(const std::string& path) {
  const std::string ext = Extension(path);
  if (ext == "svg") return ChartFormat::kSvg;
  if (ext == "png") return ChartFormat::kPng;
  if (ext == "pdf") return ChartFormat::kPdf;
  return std::nullopt;
}

namespace {

int Scaled(int side, std::optional<int> dpi) {
  const long long dots = dpi.value_or(96);
  return static_cast<int>((side * dots + 48) / 96);
}

}  // namespace

int ChartFileSize::PngWidth() const { return Scaled(width, dpi); }
int ChartFileSize::PngHeight() const { return Scaled(height, dpi); }

bool IsHtmlPath(const std::string& path) {
  const std::string ext = Extension(path);
  return ext == "html" || ext == "htm";
}

}  // namespace lumaq
