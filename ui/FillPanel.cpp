#include "ui/FillPanel.h"

namespace Kel::Utility {

void FillPanel::SetFill(float /*fillAmount*/) {}

} // namespace Kel::Utility
