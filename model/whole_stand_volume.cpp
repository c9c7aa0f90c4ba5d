// Whole stand: KSK, SSK and HBK volumes and the form factor.
#include "model/frame.h"

namespace vovazed {

double GrowthModel::CalcV_KSK_ZP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

double GrowthModel::CalcV_SSK_ZP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

double GrowthModel::CalcV_HBK_ZP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

double GrowthModel::CalcF_HBK_ZP(SpeciesCode, SiteIndex, Age, StockingLevel) const { return 0; }

}  // namespace vovazed
