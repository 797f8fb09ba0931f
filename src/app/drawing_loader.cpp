// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drawing_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "lumaq_version.h"
#include "model/decimal_separator.h"

namespace lumaq {

// The second candidate joins the program folder with LUMAQ_DRAWING_FROM_PROGRAM and normalises it
// lexically, so a relative step in it is resolved without touching the disk.
std::vector<std::string> DrawingModulePaths(const std::string& program_folder) {
  const std::filesystem::path folder(program_folder);
  return {(folder / kDrawingModuleName).string(),
          (folder / LUMAQ_DRAWING_FROM_PROGRAM / kDrawingModuleName).lexically_normal().string()};
}

// The unique_ptr calls this only for a handle that is not null, so a failed dlopen is never
// closed.
void DrawingModule::Closer::operator()(void* handle) const { dlclose(handle); }

DrawingModule::DrawingModule() {
  std::error_code error;
  // The running program's own path, so both candidate folders follow where the executable really
  // is rather than the current folder.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    throw EDrawingUnavailable("the drawing module " + std::string(kDrawingModuleName) +
                              " cannot be looked for: the program's own folder is unknown (" +
                              error.message() + ")");
  const std::vector<std::string> paths = DrawingModulePaths(program.parent_path().string());
  // Where none is found, the file named is where the installed program has it.
  std::string path = paths.back();
  for (const std::string& candidate : paths)
    if (std::filesystem::exists(candidate, error)) {
      path = candidate;
      break;
    }
  // RTLD_NODELETE: Qt, once started, cannot be unloaded; the handle is still given back.
  handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
  if (!handle_)
    throw EDrawingUnavailable("the drawing module " + path + " could not be loaded: " + dlerror());
  // The entry is looked up by its unmangled name in this module's handle only, since it is opened
  // RTLD_LOCAL.
  const auto entry = reinterpret_cast<DrawingEntry>(dlsym(handle_.get(), kDrawingEntry));
  if (!entry)
    throw EDrawingUnavailable("the drawing module " + path + " has no entry " + kDrawingEntry);
  // A null table from the entry is taken to mean a module of another version; drawing_ points into
  // the module, which stays loaded as long as handle_ lives.
  drawing_ = entry(kVersion, DecimalSeparator());
  if (!drawing_)
    throw EDrawingUnavailable("the drawing module " + path + " is not of lumaq-batch " + kVersion);
}

}  // namespace lumaq
