// What a series request reads of the characteristic selection: the chosen characteristics,
// the start age and the number of periods. The selection dialog offers it, so that what reads
// it needs to know nothing else of the dialog.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace vovazed::ui {

class SeriesSelection {
  public:
    virtual std::vector<std::string> ChosenCharacteristics() const = 0;
    virtual int StartAge() const = 0;
    virtual int PeriodCount() const = 0;
    // The fields' texts, as the request reader reads them.
    virtual QString StartAgeText() const = 0;
    virtual QString PeriodsText() const = 0;

  protected:
    ~SeriesSelection() = default;
};

}  // namespace vovazed::ui
