// Whole stand: mean diameter, stem number, basal area.
#include "model/frame.h"

namespace vovazed {

double GrowthModel::CalcDS_ZP(SpeciesCode, SiteIndex, Age) const { return 0; }

std::int32_t GrowthModel::CalcN_ZP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

double GrowthModel::CalcG_ZP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

}  // namespace vovazed
