// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/param_commands.h"

#include <string>

#include "model/reset.h"
#include "params/text_file.h"

namespace lumaq {

namespace {

// The file holds the value cells, row by row: rows 1 to 4, columns 1 to 16.
constexpr int kFileRows = kGridRows - 1;
constexpr int kFileColumns = kGridColumns - 1;

}  // namespace

void LoadBtnClick(ModelState& m, WindowSurface& ui) {
  if (!ui.RunDialog(FileDialog::OpenLumaqFileDialog)) return;
  TextFile ParamFile;  // closed again however the command ends
  ParamFile.Assign(ui.DialogFileName(FileDialog::OpenLumaqFileDialog));
  ParamFile.OpenForReading();
  ParamFile.Check();
  for (int r = 1; r <= kFileRows; ++r) {
    for (int c = 1; c <= kFileColumns; ++c) {
      std::string text = ParamFile.ReadText();
      ParamFile.NextLine();
      ParamFile.Check();
      ui.SetCell(c, r, text);
    }
  }
  ParamFile.Close();
  ParamFile.Check();
  ResetFromTable(m, ui);
  ui.SetTitleFile(ui.DialogFileName(FileDialog::OpenLumaqFileDialog));
}

void SaveBtnClick(WindowSurface& ui) {
  if (!ui.RunDialog(FileDialog::SaveLumaqFileDialog)) return;
  TextFile ParamFile;  // an unfinished write is dropped however the command ends
  ParamFile.Assign(ui.DialogFileName(FileDialog::SaveLumaqFileDialog));
  ParamFile.OpenForWriting();
  ParamFile.Check();
  for (int r = 1; r <= kFileRows; ++r) {
    for (int c = 1; c <= kFileColumns; ++c) {
      ParamFile.WriteText(ui.Cell(c, r));
      ParamFile.WriteLineEnd();
      ParamFile.Check();
    }
  }
  ParamFile.Close();
  ParamFile.Check();
  ui.SetTitleFile(ui.DialogFileName(FileDialog::SaveLumaqFileDialog));
}

std::string ParameterFileText(const TableTexts& table) {
  std::string text;
  for (const auto& row : table)
    for (const std::string& cell : row) text += cell + "\r\n";
  return text;
}

}  // namespace lumaq
