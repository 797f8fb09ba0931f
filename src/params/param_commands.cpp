#include "params/param_commands.h"

#include <string>

#include "model/reset.h"
#include "params/text_file.h"

namespace lumaq {

namespace {

constexpr int kFileRows = 4;
constexpr int kFileColumns = 16;

std::string TitleFor(const std::string& file_name) {
  return "Selkarn population growth (" + file_name + ")";
}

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
  ui.SetTitle(TitleFor(ui.DialogFileName(FileDialog::OpenLumaqFileDialog)));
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
  ui.SetTitle(TitleFor(ui.DialogFileName(FileDialog::SaveLumaqFileDialog)));
}

}  // namespace lumaq
