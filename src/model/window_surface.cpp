#include "model/window_surface.h"

namespace lumaq {

void CheckProgressMaximum(std::int32_t maximum) {
  if (maximum < 0) throw EPropertyError("TProgressBar property out of range");
}

}  // namespace lumaq
