// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser.h"

#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // access

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lumaq::testing {

namespace {

// Each single quote inside becomes '\'' (close the quotes, an escaped quote, reopen them), so it's
// turns into 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<std::string> PageRequests(const std::string& net_log) {
  // Input that does not parse gives an empty object, and then an empty list.
  const QJsonObject log = QJsonDocument::fromJson(QByteArray::fromStdString(net_log)).object();
  // Events carry only type numbers, so the number of URL_REQUEST_START_JOB is looked up in the
  // log's own constants table. When the table lacks it, -1 is used, and that differs from the 0
  // that toInt gives an event with no type.
  const int start_job =
      log["constants"].toObject()["logEventTypes"].toObject()["URL_REQUEST_START_JOB"].toInt(-1);
  std::vector<std::string> urls;
  for (const QJsonValue& event : log["events"].toArray()) {
    const QJsonObject e = event.toObject();
    const QJsonObject params = e["params"].toObject();
    // The browser's own requests (time, updates, accounts) have no origin; a document's have.
    if (e["type"].toInt() == start_job && params.contains("url") &&
        params["initiator"].toString() != "not an origin")
      urls.push_back(params["url"].toString().toStdString());
  }
  return urls;
}

std::string ChromiumPath() {
  const char* path = std::getenv("LUMAQ_CHROMIUM");
  return path ? path : "/usr/bin/chromium";
}

BrowserResult OpenInChromium(const std::filesystem::path& page,
                             const std::filesystem::path& scratch,
                             const std::filesystem::path& screenshot, int width, int height) {
  BrowserResult result;
  const std::string chromium = ChromiumPath();
  // Checked before running, so a missing browser gives this message instead of a shell failure.
  if (access(chromium.c_str(), X_OK) != 0) {
    result.error = "Chromium is missing at " + chromium +
                   ": the report tests need it (tools/install-deps.sh --browser installs it)";
    return result;
  }
  std::filesystem::create_directories(scratch / "profile");
  const std::filesystem::path net_log = scratch / "net_log.json";
  const std::filesystem::path dom = scratch / "dom.html";
  const std::filesystem::path err = scratch / "chromium.err";
  // Every host resolves to nowhere and every connection would go to a closed port, so a page
  // that asked for anything outside itself could not get it, and the network log shows it.
  std::string common = Quote(chromium) +
                       " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                       " --disable-background-networking --disable-component-update"
                       " --disable-sync --disable-extensions --mute-audio"
                       " --host-resolver-rules='MAP * ~NOTFOUND' --proxy-server=127.0.0.1:9"
                       " --user-data-dir=" +
                       Quote((scratch / "profile").string());
  const std::string url = "file://" + std::filesystem::absolute(page).string();
  // timeout ends a browser that hangs, with status 124, which is then reported as a failure.
  std::string command = "timeout 120 " + common + " --log-net-log=" + Quote(net_log.string()) +
                        " --dump-dom " + Quote(url) + " >" + Quote(dom.string()) + " 2>" +
                        Quote(err.string());
  int status = std::system(command.c_str());
  // std::system returns -1 when no shell could be started; otherwise any nonzero exit status
  // counts as a failure.
  if (status == -1 || WEXITSTATUS(status) != 0) {
    result.error =
        "Chromium failed (status " + std::to_string(WEXITSTATUS(status)) + "): " + Slurp(err);
    return result;
  }
  result.dom = Slurp(dom);
  result.net_log = Slurp(net_log);
  // The profile is removed so the screenshot load starts from an empty profile, as the first load
  // did. This load writes no network log. If it fails, only the error is set, and the DOM and log
  // already read are kept.
  if (!screenshot.empty()) {
    std::filesystem::remove_all(scratch / "profile");
    command = "timeout 120 " + common +
              " --hide-scrollbars --window-size=" + std::to_string(width) + "," +
              std::to_string(height) + " --screenshot=" + Quote(screenshot.string()) + " " +
              Quote(url) + " >/dev/null 2>" + Quote(err.string());
    status = std::system(command.c_str());
    if (status == -1 || WEXITSTATUS(status) != 0)
      result.error = "Chromium's screenshot failed: " + Slurp(err);
  }
  return result;
}

PrintedPages PrintToPdf(const std::filesystem::path& page, const std::filesystem::path& scratch) {
  PrintedPages printed;
  const std::string chromium = ChromiumPath();
  // pdftotext is looked for at this fixed path only.
  if (access(chromium.c_str(), X_OK) != 0 || access("/usr/bin/pdftotext", X_OK) != 0) {
    printed.error =
        "Chromium or pdftotext is missing: the print test needs both "
        "(tools/install-deps.sh --browser installs them)";
    return printed;
  }
  std::filesystem::create_directories(scratch / "profile");
  const std::filesystem::path pdf = scratch / "printed.pdf";
  const std::filesystem::path text = scratch / "printed.txt";
  const std::filesystem::path err = scratch / "print.err";
  const std::string url = "file://" + std::filesystem::absolute(page).string();
  std::string command =
      "timeout 120 " + Quote(chromium) +
      " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --disable-extensions --host-resolver-rules='MAP * ~NOTFOUND' --user-data-dir=" +
      Quote((scratch / "profile").string()) +
      " --no-pdf-header-footer --print-to-pdf=" + Quote(pdf.string()) + " " + Quote(url) +
      " >/dev/null 2>" + Quote(err.string());
  int status = std::system(command.c_str());
  // Beyond a zero exit status, the PDF must also exist before its text is read.
  if (status == -1 || WEXITSTATUS(status) != 0 || !std::filesystem::exists(pdf)) {
    printed.error = "Chromium could not print: " + Slurp(err);
    return printed;
  }
  command = "timeout 60 pdftotext -layout " + Quote(pdf.string()) + " " + Quote(text.string()) +
            " 2>" + Quote(err.string());
  status = std::system(command.c_str());
  if (status == -1 || WEXITSTATUS(status) != 0) {
    printed.error = "pdftotext failed: " + Slurp(err);
    return printed;
  }
  // pdftotext ends each page with a form feed.
  std::string all = Slurp(text);
  // Each form feed ends a page, for example "A\fB\f\n" gives the pages "A" and "B".
  std::size_t from = 0;
  for (std::size_t feed = all.find('\f'); feed != std::string::npos;
       from = feed + 1, feed = all.find('\f', from))
    printed.pages.push_back(all.substr(from, feed - from));
  // Text after the last feed becomes a page only if it holds something other than spaces and
  // newlines, so the trailing "\n" above is not a page.
  if (from < all.size() && all.find_first_not_of(" \n", from) != std::string::npos)
    printed.pages.push_back(all.substr(from));
  return printed;
}

}  // namespace lumaq::testing
