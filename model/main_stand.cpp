// Main stand: mean diameter, stem number, basal area, HBK volume.
#include "model/frame.h"

namespace vovazed {

double GrowthModel::CalcDS_HP(SpeciesCode, SiteIndex, Age) const { return 0; }

std::int32_t GrowthModel::CalcN_HP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

double GrowthModel::CalcG_HP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

double GrowthModel::CalcV_HBK_HP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

}  // namespace vovazed
