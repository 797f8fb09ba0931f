#include "model/window_surface.h"

namespace lumaq {

const char* ControlName(Control control) {
  switch (control) {
    case Control::Runsbox:
      return "Runsbox";
    case Control::NofTrialsBox:
      return "NofTrialsBox";
    case Control::StartBtn:
      return "StartBtn";
    case Control::OldPopBox:
      return "OldPopBox";
    case Control::NewPopBox:
      return "NewPopBox";
    case Control::YearGrowthBox:
      return "YearGrowthBox";
    case Control::OverallGrowthBox:
      return "OverallGrowthBox";
    case Control::MeanAnnGrowthBox:
      return "MeanAnnGrowthBox";
    case Control::Varbox:
      return "Varbox";
    case Control::ExtinctionsBox:
      return "ExtinctionsBox";
    case Control::TrialsRunLbl:
      return "TrialsRunLbl";
    case Control::BCfracLabel:
      return "BCfracLabel";
    case Control::ProgressBar1:
      return "ProgressBar1";
    case Control::ByLbl1:
      return "ByLbl1";
    case Control::ByLbl2:
      return "ByLbl2";
    case Control::Bylbl3:
      return "Bylbl3";
  }
  return "";
}

void CheckProgressMaximum(std::int32_t maximum) {
  if (maximum < 0) throw EPropertyError("TProgressBar property out of range");
}

}  // namespace lumaq
