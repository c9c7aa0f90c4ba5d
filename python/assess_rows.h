// assess_rows() of the Python module: an inventory given as named columns, assessed by the
// batch engine of `assess --input`, so that it gives that command's figures and words.
#pragma once

#include <pybind11/pybind11.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "assessment/reference_grids.h"
#include "model/message_text.h"

namespace vovazed::python {

// What the module holds for every call: the coefficients installed for this process (as a
// snapshot) and the folders of the installed yield tables.
struct ModuleData {
    std::function<std::shared_ptr<const assessment::ReferenceGrids>()> grids;
    std::function<std::vector<std::filesystem::path>()> tableFolders;
};

// Adds assess_rows(), inventory_columns(), inventory_column() and the exception Cancelled to
// the module.
void RegisterAssessRows(pybind11::module_& m, ModuleData data);

// The language of the module's messages where a call names none: English until
// set_language("sk").
Language& ModuleLanguage();

}  // namespace vovazed::python
