// Mean heights of the main and the secondary stand.
#include "model/frame.h"

namespace vovazed {

double GrowthModel::CalcHS_HP(SpeciesCode, SiteIndex, Age) const { return 0; }

double GrowthModel::CalcHS_PP(SpeciesCode, SiteIndex, Age) const { return 0; }

}  // namespace vovazed
