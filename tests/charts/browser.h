// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Headless Chromium for the report tests: the page as the browser built it, a screenshot, and
// the network requests it made.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumaq::testing {

struct BrowserResult {
  std::string dom;      // the DOM after loading, serialized (--dump-dom)
  std::string net_log;  // Chromium's network log of the same load (JSON)
  std::string error;    // why the browser could not be used; empty when it ran
};

// The URLs the page itself asked for (not the browser's own background requests), from a
// network log; the page's own file is not among them.
std::vector<std::string> PageRequests(const std::string& net_log);

// Where the browser is: /usr/bin/chromium unless LUMAQ_CHROMIUM names another.
std::string ChromiumPath();

// Opens `page` in headless Chromium with a new profile in `scratch`, every network request sent
// nowhere, and returns its DOM and network log; with `screenshot` also saves a PNG of the
// window at `width` x `height`.
BrowserResult OpenInChromium(const std::filesystem::path& page,
                             const std::filesystem::path& scratch,
                             const std::filesystem::path& screenshot = {}, int width = 1280,
                             int height = 2400);

// Prints `page` to PDF as Chromium prints it (A4, no header or footer) and returns the text of
// each printed page, laid out as printed (pdftotext -layout); `error` says why when it could not.
struct PrintedPages {
  std::vector<std::string> pages;
  std::string error;
};
PrintedPages PrintToPdf(const std::filesystem::path& page, const std::filesystem::path& scratch);

}  // namespace lumaq::testing
