#pragma once

#include "content/AssetSources.h"

namespace content {

/// The currency counter "CurrencyUI" (an icon, the amount and the clips "Earn", "Spend" and
/// "Empty" that pop or shake the amount) and the flying currency icon "Currency" (a pooled
/// image that starts inactive). Add them before the default pool templates, which keep a template
/// already registered under a pool kind's name.
void AddCurrencyTemplates(AssetSources& sources);

} // namespace content
