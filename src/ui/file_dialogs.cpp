#include "ui/file_dialogs.h"

#include <QFileDialog>

namespace lumaq {

std::optional<QString> RunLumaqFileDialog(QWidget* parent, FileDialog dialog,
                                          const QString& fileName) {
  const bool save = dialog == FileDialog::SaveLumaqFileDialog;
  QFileDialog box(parent);
  box.setObjectName(save ? "SaveLumaqFileDialog" : "OpenLumaqFileDialog");
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(QFileDialog::AnyFile);
  box.setNameFilter("Lumaq Files (*.lmq)");
  box.setOption(QFileDialog::DontConfirmOverwrite, true);
  box.setDefaultSuffix(QString());
  box.setWindowModality(Qt::ApplicationModal);
  if (!fileName.isEmpty()) box.selectFile(fileName);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = box.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace lumaq
