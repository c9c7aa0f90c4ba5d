// What the result dialog reads of the characteristic selection while it is created: the chosen
// characteristics, the start age and the number of periods. The selection dialog offers it,
// so that the dialog it opens needs to know nothing else of it.
#pragma once

#include <string>
#include <vector>

namespace vovazed::ui {

class SeriesSelection {
  public:
    virtual std::vector<std::string> ChosenCharacteristics() const = 0;
    virtual int StartAge() const = 0;
    virtual int PeriodCount() const = 0;

  protected:
    ~SeriesSelection() = default;
};

}  // namespace vovazed::ui
